// The heat-flux margin as the program and kettle-calc show it, in the unit
// system of the case: one line of the program's own, beside the results.
//
//   sensible sample, SI          -> "熱流束 16.4 kW/m2（最大熱流束の 4.7 %）"
//   sensible sample, engineering -> "熱流束 14065 kcal/m2h（最大熱流束の 4.7 %）"
//   above 70 %                   -> "熱流束 306.5 kW/m2（最大熱流束の 79.2 %、70 %
//   を超えています）"
// In English (kettle-calc's default):
//   sensible sample, SI          -> "heat flux 16.4 kW/m2 (4.7 % of the maximum heat flux)"
#pragma once

#include <optional>
#include <string>

#include "calc/design_case.h"
#include "calc/heat_flux.h"
#include "text/phrases.h"

namespace kettle {

struct HeatFluxText {
  std::string text;
  bool overLimit;  // the ratio is above kHeatFluxRatioLimit: shown in red
};

// std::nullopt when the case gives no margin (see BundleHeatFluxMargin).
std::optional<HeatFluxText> MakeHeatFluxText(const DesignCase& dc, Language lang = Language::Ja);

// The mean heat flux in the display unit of dc.UnitSys: kW/m2 in SI,
// kcal/(m2 h) otherwise; and that unit's name.
// Fixed-point text with `decimals` digits whatever the locale (the window
// program sets it from the environment); "?" where it does not fit.
//   (16.3577, 1) -> "16.4"   (14065.2, 0) -> "14065"
std::string FixedText(double v, int decimals);

double HeatFluxShown(const DesignCase& dc, double wattsPerM2);
const char* HeatFluxUnit(const DesignCase& dc);
// The same in the unit system `si` names, for a table of cases of both.
//   (true, 16357.7) -> 16.3577 "kW/m2"   (false, 1163) -> 1000 "kcal/m2h"
double HeatFluxShown(bool si, double wattsPerM2);
const char* HeatFluxUnit(bool si);

}  // namespace kettle
