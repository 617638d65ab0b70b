#include "display/shell_checks_text.h"

#include <cstdint>
#include <iterator>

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

// The lines' texts, one row a message; "{n}" is the n-th figure.
enum class Text : std::uint8_t {
  Passes,
  NearLimit,
  Fails,
  ShortFreeboard,
  FastSurface,
  Freeboard,
  SurfaceVelocity,
  BothCriteria,
  Assumptions,
  BelowLevel,
  Checked,
  Smallest,
  Velocity,
  VelocityOver,
  Boiling,
  Opinion,
  FarApart,
  Mixture,
  PolarMixture,
  WithWall,
  Comma,
};

// clang-format off
constexpr Phrase kTexts[] = {
    {"（基準を満たしています）", " (meets the rules)"},
    {"（基準は満たしていますが、{1}が限界に近い）", " (meets the rules, but close to the limit: {1})"},
    {"（基準を満たしません：{1}）", " (does not meet the rules: {1})"},
    {"フリーボードが {1} に足りません", "freeboard under {1}"},
    {"液面の蒸気速度が許容を超えています", "vapour velocity at the liquid surface above the allowed"},
    {"フリーボード", "freeboard"},
    {"液面の蒸気速度", "vapour velocity at the liquid surface"},
    {"フリーボードと液面の蒸気速度", "freeboard and vapour velocity at the liquid surface"},
    {"　液面は管束下 {1}＋管束＋液深 {2}、許容速度 0.2·((ρL−ρv)/ρv)^0.5 m/s、フリーボード {3} 以上",
     "  liquid level: {1} below the bundle + the bundle + {2} of liquid above it; allowed velocity 0.2·((ρL−ρv)/ρv)^0.5 m/s; freeboard at least {3}"},
    {"蒸気空間：胴内径 {1} は液面 {2} 以下（蒸気空間がなく、基準を満たしません）",
     "vapour space: shell inside diameter {1} at or below the liquid level {2} (no vapour space: does not meet the rules)"},
    {"蒸気空間：胴内径 {1}、液面 {2}、フリーボード {3}{4}",
     "vapour space: shell inside diameter {1}, liquid level {2}, freeboard {3}{4}"},
    {"蒸気空間：最小胴内径 {1}（{2}で決まる）、液面 {3}、フリーボード {4}",
     "vapour space: smallest shell inside diameter {1} (set by the {2}), liquid level {3}, freeboard {4}"},
    {"　液面の蒸気速度 {1} m/s（許容 {2} m/s の {3} %）",
     "  vapour velocity at the liquid surface {1} m/s ({3} % of the allowed {2} m/s)"},
    {"　液面の蒸気速度 {1} m/s（許容 {2} m/s の {3} %、超えています）",
     "  vapour velocity at the liquid surface {1} m/s ({3} % of the allowed {2} m/s, above it)"},
    {"沸騰係数 Hs {1} {2}：{3}", "boiling coefficient Hs {1} {2}: {3}"},
    {"{1} {2}（{3}）", "{1} {2} ({3})"},
    {"、×2 を超えて違います", ", more than ×2 apart"},
    {"混合物の沸騰範囲 {1} K（Ps で泡点 {2}、露点 {3}、ラウールの法則による理想溶液の値）：Palen–Small の混合係数 fm {4}、fm·Hs {5} {6}",
     "mixture's boiling range {1} K (at Ps: bubble point {2}, dew point {3}, Raoult's law for an ideal solution): Palen–Small mixture factor fm {4}, fm·Hs {5} {6}"},
    kPolarMixtureWarning,
    {"管壁込みの熱通過率 KO {1} {2}（管壁なし {3} の {4} %）",
     "overall coefficient with the tube wall KO {1} {2} ({4} % of {3} without the wall)"},
    {"、", ", "},
};
// clang-format on
static_assert(std::size(kTexts) == static_cast<std::size_t>(Text::Comma) + 1);

std::string Say(Language lang, Text t, std::initializer_list<std::string_view> args = {}) {
  return Phrased(kTexts[static_cast<std::size_t>(t)], lang, args);
}

std::string VapourSpaceVerdict(const VapourSpace& v, Language lang) {
  if (v.state == CheckState::Pass) return Say(lang, Text::Passes);
  // The criteria in the state of the whole, each worded as what it is.
  const bool freeboard = v.freeboardState == v.state;
  const bool velocity = v.velocityState == v.state;
  if (v.state == CheckState::Near) {
    const Text which = freeboard && velocity ? Text::BothCriteria
                       : freeboard           ? Text::Freeboard
                                             : Text::SurfaceVelocity;
    return Say(lang, Text::NearLimit, {Say(lang, which)});
  }
  std::string why;
  if (freeboard) why = Say(lang, Text::ShortFreeboard, {Millimetres(kMinFreeboard)});
  if (velocity) {
    why += (why.empty() ? "" : Say(lang, Text::Comma)) + Say(lang, Text::FastSurface);
  }
  return Say(lang, Text::Fails, {why});
}

}  // namespace

double CoefficientShown(const DesignCase& dc, double wattsPerM2K) {
  return UsesSiUnits(dc) ? wattsPerM2K : wattsPerM2K / units::kWattsPerKcalPerHour;
}

const char* CoefficientUnit(const DesignCase& dc) {
  return UsesSiUnits(dc) ? "W/m2K" : "kcal/m2hC";
}

std::vector<CheckLine> VapourSpaceLines(const DesignCase& dc, const CheckInputs& in,
                                        Language lang) {
  const std::optional<VapourSpace> v = VapourSpaceOf(dc, in.shell);
  if (!v) return {};
  const CheckLine assumptions{Say(lang, Text::Assumptions,
                                  {Millimetres(kBundleClearance), Millimetres(kBundleSubmergence),
                                   Millimetres(kMinFreeboard)}),
                              false};
  if (v->governs == VapourSpaceCriterion::LiquidLevel) {
    // No liquid surface inside the shell: no velocity to tell.
    return {{Say(lang, Text::BelowLevel, {Millimetres(v->shell), Millimetres(v->level)}), true},
            assumptions};
  }
  std::vector<CheckLine> lines;
  if (in.shell) {
    lines.push_back({Say(lang, Text::Checked,
                         {Millimetres(v->shell), Millimetres(v->level), Millimetres(v->freeboard),
                          VapourSpaceVerdict(*v, lang)}),
                     !v->meets});
  } else {
    const Text criterion =
        v->governs == VapourSpaceCriterion::Freeboard ? Text::Freeboard : Text::SurfaceVelocity;
    lines.push_back({Say(lang, Text::Smallest,
                         {Millimetres(v->shell), Say(lang, criterion), Millimetres(v->level),
                          Millimetres(v->freeboard)}),
                     false});
  }
  const bool fast = v->velocityState == CheckState::Fail;
  lines.push_back(
      {Say(lang, fast ? Text::VelocityOver : Text::Velocity,
           {FixedText(v->velocity, 2), FixedText(v->limit, 2), FixedText(v->ratio * 100, 1)}),
       fast});
  lines.push_back(assumptions);
  return lines;
}

std::vector<CheckLine> BoilingOpinionLines(const DesignCase& dc, const CheckInputs& in,
                                           Language lang) {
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
    opinions +=
        (opinions.empty() ? "" : Say(lang, Text::Comma)) +
        Say(lang, Text::Opinion,
            {kBoilingCorrelations[i].name, FixedText(CoefficientShown(dc, *h), 1), Factor(f)});
    far = far || FarOff(f);
  }
  if (!opinions.empty()) {
    lines.push_back({Say(lang, Text::Boiling, {ShownModel(dc, dc.Hs), unit, opinions}) +
                         (far ? Say(lang, Text::FarApart) : ""),
                     far});
  }
  if (o->boiling && o->mixtureFactor && o->hsMixture) {
    const auto celsius = [](double kelvin) { return FixedText(kelvin - 273.15, 1) + " ℃"; };
    lines.push_back({Say(lang, Text::Mixture,
                         {FixedText(o->boiling->range, 1), celsius(o->boiling->bubble),
                          celsius(o->boiling->dew), FixedText(*o->mixtureFactor, 3),
                          FixedText(CoefficientShown(dc, *o->hsMixture), 1), unit}),
                     false});
    if (o->boiling->polarWithNonPolar) lines.push_back({Say(lang, Text::PolarMixture), true});
  }
  if (o->koWithWall) {
    lines.push_back({Say(lang, Text::WithWall,
                         {FixedText(CoefficientShown(dc, *o->koWithWall), 1), unit,
                          ShownModel(dc, dc.KO), FixedText(*o->koWithWall / o->koModel * 100, 1)}),
                     false});
  }
  return lines;
}

std::vector<CheckLine> ShellCheckLines(const DesignCase& dc, const CheckInputs& in, Language lang) {
  std::vector<CheckLine> lines = VapourSpaceLines(dc, in, lang);
  for (CheckLine& l : BoilingOpinionLines(dc, in, lang)) lines.push_back(std::move(l));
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
