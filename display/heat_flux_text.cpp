#include "display/heat_flux_text.h"

#include <charconv>

#include "calc/units.h"

namespace kettle {
namespace {

// clang-format off
constexpr Phrase kFluxLine{"熱流束 {1} {2}（最大熱流束の {3} %）",
                           "heat flux {1} {2} ({3} % of the maximum heat flux)"};
constexpr Phrase kFluxOverLine{"熱流束 {1} {2}（最大熱流束の {3} %、70 % を超えています）",
                               "heat flux {1} {2} ({3} % of the maximum heat flux, above 70 %)"};
// clang-format on

}  // namespace

std::string FixedText(double v, int decimals) {
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "?";
  return std::string(buffer, end);
}

double HeatFluxShown(bool si, double wattsPerM2) {
  return si ? wattsPerM2 / units::kWattsPerKilowatt : wattsPerM2 / units::kWattsPerKcalPerHour;
}

const char* HeatFluxUnit(bool si) { return si ? "kW/m2" : "kcal/m2h"; }

double HeatFluxShown(const DesignCase& dc, double wattsPerM2) {
  return HeatFluxShown(UsesSiUnits(dc), wattsPerM2);
}

const char* HeatFluxUnit(const DesignCase& dc) { return HeatFluxUnit(UsesSiUnits(dc)); }

std::optional<HeatFluxText> MakeHeatFluxText(const DesignCase& dc, Language lang) {
  const std::optional<HeatFluxMargin> margin = BundleHeatFluxMargin(dc);
  if (!margin) return std::nullopt;
  const bool over = margin->ratio > kHeatFluxRatioLimit;
  return HeatFluxText{Phrased(over ? kFluxOverLine : kFluxLine, lang,
                              {FixedText(HeatFluxShown(dc, margin->q), UsesSiUnits(dc) ? 1 : 0),
                               HeatFluxUnit(dc), FixedText(margin->ratio * 100.0, 1)}),
                      over};
}

}  // namespace kettle
