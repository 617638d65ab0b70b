// The detailed calculation report as lines of text, engineering or SI layout
// by dc.UnitSys. Pure function; the printer path is separate.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/design_case.h"

namespace kettle {

// `date` is "YY/MM/DD". Empty strings are empty lines.
std::vector<std::string> DetailedReportLines(const DesignCase& dc, std::string_view date,
                                             std::string_view tubeFluidName,
                                             std::string_view shellFluidName);

}  // namespace kettle
