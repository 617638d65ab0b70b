// The progress rows of a sensible-heat calculation: rows 6, 7 and 8 of the
// Report window, rewritten at every outer step. Pure function; no windows.
#pragma once

#include <array>
#include <string>

#include "calc/model.h"

namespace kettle {

// Qk and Qs as single values, the ratio as a double value:
//   {150158.922f, 150159.031f, 0.99999928} -> {"    QK   = 150158.922",
//                                              "    QO   = 150159.031",
//                                              "    QK/QO= 1.00000"}
//   {1e8f, 5e7f, 2.0}                       -> {"    QK   =% 1E+08",
//                                              "    QO   =% 5E+07",
//                                              "    QK/QO= 2.00000"}
//   {1e6f, 1e-11f, 1e17}                    -> {"    QK   =1000000.000",
//                                              "    QO   =      0.000",
//                                              "    QK/QO=% 1D+017"}
std::array<std::string, 3> ProgressLines(const ProgressStep& step);

}  // namespace kettle
