// Texts of the results: the display conversion, the Result form's field
// texts and the screen result table. Pure functions; no windows.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/design_case.h"

namespace kettle {

// Display copies of the results in the unit system of dc.UnitSys (2 SI,
// anything else engineering units), each rounded to binary32.
struct DisplayCopy {
  float Tti, Tto, Tsi, Tso, Tw, Tav;  // degC or K
  float TL, TB, Rh;                   // mm
  float Win;                          // kg/h or kg/s
  float Wt, Ws;                       // kg/h or kg/s
  float Qk, Qt, Qs;                   // kcal/h or kW
  float Ht, Hs, KI, KO;               // kcal/(m2 h C) or W/(m2 K)
  float DPt;                          // mm or Pa
  float At, As;                       // m2
};
DisplayCopy MakeDisplayCopy(const DesignCase& dc);

// (control name, text) for every result field of FORM2, in the order of the
// Result form's table.
std::vector<std::pair<std::string, std::string>> ResultFormTexts(const DesignCase& dc);

// The lines ShowScreenTable writes, in order (empty strings for empty
// lines). With `withNames` the fluid-name lines come first.
std::vector<std::string> ScreenTableLines(const DesignCase& dc, bool withNames,
                                          std::string_view tubeFluidName,
                                          std::string_view shellFluidName);

}  // namespace kettle
