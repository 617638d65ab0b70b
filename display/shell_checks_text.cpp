#include "display/shell_checks_text.h"

#include "calc/heat_flux.h"
#include "calc/units.h"
#include "display/heat_flux_text.h"
#include "text/numtext.h"

namespace kettle {
namespace {

std::string Millimetres(double metres) { return FixedText(metres * 1000, 0) + " mm"; }

// A factor h / Hs as "×1.34".
std::string Factor(double f) { return "×" + FixedText(f, 2); }

bool FarOff(double f) { return f > kOpinionFactorLimit || f < 1 / kOpinionFactorLimit; }

// A result as the Result form shows it (FreeFormat of the single value)
// without its leading blank.
std::string Shown(double v) {
  std::string t = FreeFormat(static_cast<double>(static_cast<float>(v)), ValueKind::Single);
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
  return t;
}

// A coefficient of the model (internal units) as the Result form shows it.
std::string ShownModel(const DesignCase& dc, float internal) {
  const double v = internal;
  return Shown(UsesSiUnits(dc) ? units::Watts(v) : v);
}

std::string VapourSpaceVerdict(const VapourSpace& v) {
  if (v.state == CheckState::Pass) return "（基準を満たしています）";
  // The criteria in the state of the whole, each worded as what it is.
  const bool freeboard = v.freeboardState == v.state;
  const bool velocity = v.velocityState == v.state;
  if (v.state == CheckState::Near) {
    const std::string which = freeboard && velocity ? "フリーボードと液面の蒸気速度"
                              : freeboard           ? "フリーボード"
                                                    : "液面の蒸気速度";
    return "（基準は満たしていますが、" + which + "が限界に近い）";
  }
  std::string why;
  if (freeboard) why = "フリーボードが " + Millimetres(kMinFreeboard) + " に足りません";
  if (velocity) why += std::string(why.empty() ? "" : "、") + "液面の蒸気速度が許容を超えています";
  return "（基準を満たしません：" + why + "）";
}

}  // namespace

double CoefficientShown(const DesignCase& dc, double wattsPerM2K) {
  return UsesSiUnits(dc) ? wattsPerM2K : wattsPerM2K / units::kWattsPerKcalPerHour;
}

const char* CoefficientUnit(const DesignCase& dc) {
  return UsesSiUnits(dc) ? "W/m2K" : "kcal/m2hC";
}

std::vector<CheckLine> VapourSpaceLines(const DesignCase& dc, const CheckInputs& in) {
  const std::optional<VapourSpace> v = VapourSpaceOf(dc, in.shell);
  if (!v) return {};
  const CheckLine assumptions{"　液面は管束下 " + Millimetres(kBundleClearance) + "＋管束＋液深 " +
                                  Millimetres(kBundleSubmergence) +
                                  "、許容速度 0.2·((ρL−ρv)/ρv)^0.5 m/s、フリーボード " +
                                  Millimetres(kMinFreeboard) + " 以上",
                              false};
  if (v->governs == VapourSpaceCriterion::LiquidLevel) {
    // No liquid surface inside the shell: no velocity to tell.
    return {{"蒸気空間：胴内径 " + Millimetres(v->shell) + " は液面 " + Millimetres(v->level) +
                 " 以下（蒸気空間がなく、基準を満たしません）",
             true},
            assumptions};
  }
  std::vector<CheckLine> lines;
  if (in.shell) {
    lines.push_back({"蒸気空間：胴内径 " + Millimetres(v->shell) + "、液面 " +
                         Millimetres(v->level) + "、フリーボード " + Millimetres(v->freeboard) +
                         VapourSpaceVerdict(*v),
                     !v->meets});
  } else {
    const char* criterion =
        v->governs == VapourSpaceCriterion::Freeboard ? "フリーボード" : "液面の蒸気速度";
    lines.push_back({"蒸気空間：最小胴内径 " + Millimetres(v->shell) + "（" + criterion +
                         "で決まる）、液面 " + Millimetres(v->level) + "、フリーボード " +
                         Millimetres(v->freeboard),
                     false});
  }
  const bool fast = v->velocityState == CheckState::Fail;
  lines.push_back({"　液面の蒸気速度 " + FixedText(v->velocity, 2) + " m/s（許容 " +
                       FixedText(v->limit, 2) + " m/s の " + FixedText(v->ratio * 100, 1) + " %" +
                       (fast ? "、超えています" : "") + "）",
                   fast});
  lines.push_back(assumptions);
  return lines;
}

std::vector<CheckLine> BoilingOpinionLines(const DesignCase& dc, const CheckInputs& in) {
  const std::optional<BoilingOpinion> o = BoilingOpinionOf(dc, in.fluid, in.mixture);
  if (!o) return {};
  const std::string unit = CoefficientUnit(dc);
  std::vector<CheckLine> lines;
  // Every correlation given, in the order of their rows.
  std::string opinions;
  bool far = false;
  for (std::size_t i = 0; i < kBoilingCorrelationCount; ++i) {
    const std::optional<double>& h = o->correlations[i];
    if (!h) continue;
    const double f = *h / o->hsModel;
    opinions += (opinions.empty() ? "" : "、") + std::string(kBoilingCorrelations[i].name) + " " +
                FixedText(CoefficientShown(dc, *h), 1) + "（" + Factor(f) + "）";
    far = far || FarOff(f);
  }
  if (!opinions.empty()) {
    lines.push_back({"沸騰係数 Hs " + ShownModel(dc, dc.Hs) + " " + unit + "：" + opinions +
                         (far ? "、×2 を超えて違います" : ""),
                     far});
  }
  if (o->boiling && o->mixtureFactor && o->hsMixture) {
    const auto celsius = [](double kelvin) { return FixedText(kelvin - 273.15, 1) + " ℃"; };
    lines.push_back({"混合物の沸騰範囲 " + FixedText(o->boiling->range, 1) + " K（Ps で泡点 " +
                         celsius(o->boiling->bubble) + "、露点 " + celsius(o->boiling->dew) +
                         "、ラウールの法則による理想溶液の値）：Palen–Small の混合係数 fm " +
                         FixedText(*o->mixtureFactor, 3) + "、fm·Hs " +
                         FixedText(CoefficientShown(dc, *o->hsMixture), 1) + " " + unit,
                     false});
    if (o->boiling->polarWithNonPolar) lines.push_back({std::string(kPolarMixtureWarning), true});
  }
  if (o->koWithWall) {
    lines.push_back({"管壁込みの熱通過率 KO " + FixedText(CoefficientShown(dc, *o->koWithWall), 1) +
                         " " + unit + "（管壁なし " + ShownModel(dc, dc.KO) + " の " +
                         FixedText(*o->koWithWall / o->koModel * 100, 1) + " %）",
                     false});
  }
  return lines;
}

std::vector<CheckLine> ShellCheckLines(const DesignCase& dc, const CheckInputs& in) {
  std::vector<CheckLine> lines = VapourSpaceLines(dc, in);
  for (CheckLine& l : BoilingOpinionLines(dc, in)) lines.push_back(std::move(l));
  return lines;
}

std::vector<std::string> FailedChecks(const DesignCase& dc, const CheckInputs& in) {
  std::vector<std::string> failed;
  if (in.shell) {
    const std::optional<VapourSpace> v = VapourSpaceOf(dc, in.shell);
    if (v && !v->meets) failed.push_back("蒸気空間（胴内径 " + Millimetres(v->shell) + "）");
  }
  const std::optional<HeatFluxMargin> margin = BundleHeatFluxMargin(dc);
  if (margin && margin->ratio > kHeatFluxRatioLimit) {
    failed.push_back("熱流束（最大熱流束の " + FixedText(margin->ratio * 100.0, 1) + " %）");
  }
  return failed;
}

std::vector<std::string> FailedChecksNote(const std::vector<std::string>& failed) {
  if (failed.empty()) return {};
  std::string note = "　　※ 基準外：";
  for (std::size_t i = 0; i < failed.size(); ++i) note += (i ? "、" : "") + failed[i];
  return {note};
}

}  // namespace kettle
