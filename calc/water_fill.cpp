#include "calc/water_fill.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "calc/check_inputs.h"
#include "calc/fluid_key.h"
#include "calc/input_fields.h"
#include "calc/inputs.h"
#include "calc/units.h"
#include "props/components.h"
#include "props/if97.h"
#include "props/mixture.h"
#include "props/peng_robinson.h"
#include "props/pure_component.h"
#include "props/water.h"
#include "text/field_texts.h"
#include "text/numtext.h"

namespace kettle {
namespace {

// What a field is filled with, in SI units.
enum class Quantity {
  Pressure,            // saturation pressure, MPa absolute
  LiquidDensity,       // kg/m3
  VapourDensity,       // kg/m3
  LiquidCp,            // kJ/(kg K)
  LiquidConductivity,  // W/(m K)
  Tension,             // N/m
  LiquidKinematic,     // m2/s
  LiquidExpansion,     // 1/K
  Latent,              // kJ/kg
};

struct FillRow {
  std::size_t field;  // in kInputFields
  Quantity quantity;
};

// The row of a key in kInputFields, found when the tables are built (by
// position: a sanitizer build cannot compare the row's address in a
// constant expression).
consteval std::size_t Field(std::string_view key) {
  for (std::size_t i = 0; i < kInputFieldCount; ++i) {
    if (kInputFields[i].key == key) return i;
  }
  throw "no such input field";
}

// clang-format off
constexpr FillRow kBoiling[] = {
    {Field("Ps"), Quantity::Pressure},        {Field("Cs"), Quantity::LiquidCp},
    {Field("Ks"), Quantity::LiquidConductivity}, {Field("Be"), Quantity::Tension},
    {Field("Ds"), Quantity::LiquidDensity},   {Field("Dvs"), Quantity::VapourDensity},
    {Field("Hfs"), Quantity::Latent},         {Field("Vs"), Quantity::LiquidKinematic},
    {Field("Bv"), Quantity::LiquidExpansion},
};
constexpr FillRow kSteam[] = {
    {Field("Ct"), Quantity::LiquidCp},        {Field("Kt"), Quantity::LiquidConductivity},
    {Field("Dt"), Quantity::LiquidDensity},   {Field("Dvt"), Quantity::VapourDensity},
    {Field("Hft"), Quantity::Latent},         {Field("Vt"), Quantity::LiquidKinematic},
};
constexpr FillRow kSensible[] = {
    {Field("Ct"), Quantity::LiquidCp},        {Field("Kt"), Quantity::LiquidConductivity},
    {Field("Dt"), Quantity::LiquidDensity},   {Field("Vt"), Quantity::LiquidKinematic},
};

// The true factors from the SI value to the engineering unit of a field, by
// its unit: kgf/cm2, kcal, kcal/(m h K), m2/h. Tension is in kgf/m in both
// systems; the other units are the same in both.
struct TrueFactor {
  const InputUnit* unit;
  double engineeringPerSi;
  double siPerSi;
};
// 1 kgf/cm2 = 9.80665 N / 1e-4 m2 = 0.0980665 MPa; 1 kcal/(m h K) =
// 4186.8 J / 3600 s = 1.163 W/(m K); 1 kgf = 9.80665 N.
constexpr double kMpaPerKgfPerCm2 = units::kStandardGravity / 100.0;
constexpr double kWattsPerKcalPerHourIT = units::kKilojoulesPerKcalIT * 1000.0 / units::kSecondsPerHour;
constexpr TrueFactor kTrueFactors[] = {
    {&typed::kPressure,     1.0 / kMpaPerKgfPerCm2,             1.0},
    {&typed::kSpecificHeat, 1.0 / units::kKilojoulesPerKcalIT,  1.0},
    {&typed::kLatentHeat,   1.0 / units::kKilojoulesPerKcalIT,  1.0},
    {&typed::kConductivity, 1.0 / kWattsPerKcalPerHourIT,       1.0},
    {&typed::kViscosity,    units::kSecondsPerHour,             1.0},
    {&typed::kTension,      1.0 / units::kStandardGravity,      1.0 / units::kStandardGravity},
};
// clang-format on

constexpr double kAtmosphereMpa = 0.101325;
constexpr double kCelsiusZero = props::kIcePointKelvin;

double ValueOf(Quantity q, double mpa, const props::Phase& liquid, const props::Phase* vapour,
               const props::Saturation* sat) {
  switch (q) {
    case Quantity::Pressure:
      return mpa;
    case Quantity::LiquidDensity:
      return liquid.density;
    case Quantity::VapourDensity:
      return vapour->density;
    case Quantity::LiquidCp:
      return liquid.cp;
    case Quantity::LiquidConductivity:
      return liquid.conductivity;
    case Quantity::Tension:
      return sat->tension;
    case Quantity::LiquidKinematic:
      return liquid.kinematic;
    case Quantity::LiquidExpansion:
      return liquid.expansion;
    case Quantity::Latent:
      return sat->latent;
  }
  return 0.0;
}

// A value's text without the blank a field's text starts with (a negative
// one has none).
//   60 -> "60"   -94.97 -> "-94.97"
std::string Unblanked(double value) {
  std::string text = PropertyText(value);
  return text.starts_with(' ') ? text.substr(1) : text;
}

// "60 ℃" or "333.15 K（60 ℃）".
std::string TemperatureText(double typed, double kelvin, bool si) {
  const std::string celsius = Unblanked(kelvin - kCelsiusZero) + " ℃";
  if (!si) return Unblanked(typed) + " ℃";
  return Unblanked(typed) + " K（" + celsius + "）";
}

// "0.01～373.946 ℃、臨界点を除く" or "0～350 ℃".
std::string RangeText(const props::TypedRange& range, bool si) {
  const double low = si ? range.lowKelvin : range.lowCelsius;
  const double high = si ? range.highKelvin : range.highCelsius;
  return Unblanked(low) + "～" + Unblanked(high) + (si ? " K" : " ℃") +
         (range.highIncluded ? "" : "、臨界点を除く");
}

constexpr const char* kTables = "水の蒸気表（IAPWS-IF97、R12-08、R15-11、R1-76）";

}  // namespace

double TrueFieldValue(const InputUnit& unit, double si, bool siUnits) {
  for (const TrueFactor& f : kTrueFactors) {
    if (f.unit == &unit) return si * (siUnits ? f.siPerSi : f.engineeringPerSi);
  }
  return si;
}

std::string PropertyText(double value) {
  char buffer[32];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return value < 0 ? text : " " + text;
}

WaterFill FillWater(const FormTexts& texts, WaterSide side) {
  const bool si = ReadNumber(texts.edit[kUnitSysEdit]).value == 2.0f;
  const bool sensible = ReadNumber(texts.edit[kHeatModeEdit]).value == 2.0f;
  const bool boiling = side == WaterSide::Boiling;
  static constexpr std::size_t kTso = Field("Tso");
  static constexpr std::size_t kTti = Field("Tti");
  const InputField& temperature = kInputFields[boiling ? kTso : kTti];
  const auto at = static_cast<std::size_t>(temperature.edit);
  const props::TypedRange& range =
      boiling || !sensible ? props::kSaturationRange : props::kLiquidRange;

  WaterFill fill;
  const std::optional<double> typed = WholeNumber(texts.edit[at]);
  const std::optional<double> inside = typed ? props::TypedKelvin(*typed, si, range) : std::nullopt;
  const double kelvin = inside.value_or(0.0);
  std::optional<props::Saturation> sat;
  std::optional<props::Phase> liquid;
  double mpa = 0;
  if (inside) {
    if (boiling || !sensible) {
      sat = props::SaturatedWater(kelvin);
      if (sat) mpa = sat->mpa;
    } else {
      const std::optional<double> ps = props::SaturationPressure(kelvin);
      mpa = ps && *ps > kAtmosphereMpa ? *ps : kAtmosphereMpa;
      liquid = props::CompressedWater(kelvin, mpa);
    }
  }
  if (!sat && !liquid) {
    const std::string_view caption = TrimmedBlanks(texts.caption[at]);
    fill.line = "★ " + std::string(caption.empty() ? temperature.key : caption) + "の「" +
                std::string(TrimmedBlanks(texts.edit[at])) + "」では水の物性値を入れられません（" +
                RangeText(range, si) + "）";
    return fill;
  }
  const props::Phase& water = sat ? sat->liquid : *liquid;
  const props::Phase* steam = sat ? &sat->vapour : nullptr;
  const std::span<const FillRow> rows = boiling    ? std::span<const FillRow>(kBoiling)
                                        : sensible ? std::span<const FillRow>(kSensible)
                                                   : std::span<const FillRow>(kSteam);
  std::string keys;
  for (const FillRow& row : rows) {
    const InputField& f = kInputFields[row.field];
    const double value = ValueOf(row.quantity, mpa, water, steam, sat ? &*sat : nullptr);
    fill.texts.push_back({f.edit, PropertyText(TrueFieldValue(*f.unit, value, si))});
    keys += " " + std::string(f.key);
  }
  const std::string at_ = TemperatureText(*typed, kelvin, si);
  if (boiling) {
    fill.line = "★ 蒸発側の物性値を " + at_ + " の飽和水・飽和蒸気として";
  } else if (!sensible) {
    fill.line = "★ 加熱側の物性値を " + at_ + " の飽和蒸気とその凝縮水として";
  } else {
    fill.line =
        "★ 加熱側の物性値を " + at_ + "、" + PropertyText(mpa).substr(1) + " MPa の水として";
  }
  fill.line += std::string(kTables) + "から入れました：";
  fill.line += keys.substr(1);
  return fill;
}

namespace {

// Pressure, densities, heat capacity and latent heat are known closely;
// the transport properties and the expansion to a quarter.
double Tolerance(Quantity q) {
  switch (q) {
    case Quantity::Pressure:
    case Quantity::LiquidDensity:
    case Quantity::VapourDensity:
    case Quantity::LiquidCp:
    case Quantity::Latent:
      return 0.05;
    default:
      return 0.25;
  }
}

const props::RangedValue& ComponentValue(Quantity q, const props::ComponentSaturation& s) {
  switch (q) {
    case Quantity::Pressure:
      return s.mpa;
    case Quantity::LiquidDensity:
      return s.liquidDensity;
    case Quantity::VapourDensity:
      return s.vapourDensity;
    case Quantity::LiquidCp:
      return s.liquidCp;
    case Quantity::LiquidConductivity:
      return s.conductivity;
    case Quantity::Tension:
      return s.tension;
    case Quantity::LiquidKinematic:
      return s.kinematic;
    case Quantity::LiquidExpansion:
      return s.expansion;
    case Quantity::Latent:
      break;
  }
  return s.latent;
}

// The fluid of a side: the case key (TubeFluid, ShellFluid, then the older
// ShellMixture) where given, else the name field.
struct SideFluid {
  KeyFluid fluid;
  std::string name;  // as the key or field holds it
  bool named = false;
};

SideFluid FluidOfSide(const FormTexts& texts, bool boiling) {
  const std::size_t keys[] = {boiling ? kShellFluidKeyIndex : kTubeFluidKeyIndex,
                              boiling ? kShellMixtureKeyIndex : kTubeFluidKeyIndex};
  for (const std::size_t key : keys) {
    const std::string_view text = TrimmedBlanks(texts.check[key]);
    if (text.empty()) continue;
    SideFluid side{ParseKeyFluid(text), std::string(text), true};
    side.named = static_cast<bool>(side.fluid);
    return side;
  }
  const std::string_view name = TrimmedBlanks(
      texts.edit[static_cast<std::size_t>(boiling ? kShellFluidNameEdit : kTubeFluidNameEdit)]);
  // Most cases name no fluid: nothing to look up (the warnings ask for
  // every case of a study).
  if (name.empty()) return {};
  SideFluid side{ParseKeyFluid(name), std::string(name), false};
  // A name field names one fluid, never a mixture.
  side.named = side.fluid && !side.fluid.Mixture() && !side.fluid.massTyped;
  return side;
}

// "…の「400」では NAMEの物性値を入れられません（臨界温度 318.6 ℃ 未満）", a
// mixture's naming the member that ends it.
std::string CriticalRefusal(const FormTexts& texts, const InputField& temperature,
                            const std::string& name, const props::PureComponent* member,
                            const props::PureComponent& row, bool si) {
  const auto at = static_cast<std::size_t>(temperature.edit);
  const std::string_view caption = TrimmedBlanks(texts.caption[at]);
  const double tc = row.constants.criticalKelvin;
  return "★ " + std::string(caption.empty() ? temperature.key : caption) + "の「" +
         std::string(TrimmedBlanks(texts.edit[at])) + "」では" + name +
         "の物性値を入れられません（" +
         (member != nullptr ? std::string(props::DisplayName(member->english)) + " の" : "") +
         "臨界温度 " + Unblanked(si ? tc : tc - kCelsiusZero) + (si ? " K" : " ℃") + " 未満）";
}

// A mixture's values at T: the liquid by the mixing rules of
// props/mixture.h, Raoult's bubble pressure sum xi psat_i, the vapour of
// that bubble (yi = xi psat_i / p) by Peng-Robinson with Kay's
// pseudo-critical constants of the vapour, and the liquid's expansion from
// Amagat's volumes, beta = rho sum wi beta_i / rho_i. A value is refused
// where one member's is.
props::ComponentSaturation MixtureSet(const KeyFluid& fluid,
                                      const std::vector<props::ComponentSaturation>& sets) {
  using S = props::ComponentSaturation;
  const auto all = [&](props::RangedValue S::*part) {
    return std::all_of(sets.begin(), sets.end(), [&](const S& s) { return (s.*part).inRange; });
  };
  const auto ranged = [](double v, bool in) {
    props::RangedValue r;
    r.value = v;
    r.inRange = in;
    return r;
  };
  std::vector<props::LiquidProperties> liquids;
  std::vector<double> masses;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const S& s = sets[i];
    liquids.push_back({s.liquidDensity.value, s.liquidCp.value * 1e3, s.latent.value * 1e3,
                       s.viscosity.value, s.conductivity.value, s.tension.value});
    masses.push_back(fluid.rows[i]->constants.molarMass);
  }
  const props::LiquidProperties mix = props::MixLiquid(liquids, masses, fluid.composition);
  S m;
  m.kelvin = sets[0].kelvin;
  const std::vector<double>& x = fluid.composition.mole;
  const std::vector<double>& w = fluid.composition.mass;
  double pascal = 0;
  for (std::size_t i = 0; i < sets.size(); ++i) pascal += x[i] * sets[i].mpa.value * 1e6;
  m.mpa = ranged(pascal / 1e6, all(&S::mpa));
  m.liquidDensity = ranged(mix.density, all(&S::liquidDensity));
  m.liquidCp = ranged(mix.cp / 1e3, all(&S::liquidCp));
  m.latent = ranged(mix.latent / 1e3, all(&S::latent));
  m.viscosity = ranged(mix.viscosity, all(&S::viscosity));
  m.kinematic = ranged(mix.viscosity / mix.density, m.viscosity.inRange && m.liquidDensity.inRange);
  // Li's rule reads the members' molar volumes.
  m.conductivity = ranged(mix.conductivity, all(&S::conductivity) && m.liquidDensity.inRange);
  m.tension = ranged(mix.tension, all(&S::tension));
  double expansion = 0;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    expansion += w[i] * sets[i].expansion.value / sets[i].liquidDensity.value;
  }
  m.expansion = ranged(mix.density * expansion, all(&S::expansion) && m.liquidDensity.inRange);
  std::vector<props::ComponentConstants> constants;
  std::vector<double> y;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    constants.push_back(fluid.rows[i]->constants);
    y.push_back(pascal > 0 ? x[i] * sets[i].mpa.value * 1e6 / pascal : 0.0);
  }
  const props::PseudoCritical k = props::KayPseudoCritical(constants, y);
  props::ComponentConstants vapour;
  vapour.molarMass = k.molarMass;
  vapour.criticalKelvin = k.kelvin;
  vapour.criticalPascal = k.pascal;
  vapour.acentric = k.acentric;
  const bool vapourIn = m.mpa.inRange && pascal > 0 && std::isfinite(pascal);
  m.vapourDensity = ranged(
      vapourIn ? props::PengRobinsonDensity(vapour, m.kelvin, pascal, props::CubicRoot::kVapour)
               : 0.0,
      vapourIn);
  return m;
}

}  // namespace

std::optional<NamedFluidFill> FillNamedFluid(const FormTexts& texts, WaterSide side) {
  const bool boiling = side == WaterSide::Boiling;
  const bool sensible = ReadNumber(texts.edit[kHeatModeEdit]).value == 2.0f;
  const std::span<const FillRow> rows = boiling    ? std::span<const FillRow>(kBoiling)
                                        : sensible ? std::span<const FillRow>(kSensible)
                                                   : std::span<const FillRow>(kSteam);
  const SideFluid named_ = FluidOfSide(texts, boiling);
  if (!named_.named) return std::nullopt;
  const KeyFluid& fluid = named_.fluid;
  NamedFluidFill named;
  named.name = named_.name;
  if (fluid.water) {
    named.fill = FillWater(texts, side);
    for (const FilledText& t : named.fill.texts) {
      for (const FillRow& row : rows) {
        if (kInputFields[row.field].edit == t.edit)
          named.tolerance.push_back(Tolerance(row.quantity));
      }
    }
    return named;
  }
  const bool si = ReadNumber(texts.edit[kUnitSysEdit]).value == 2.0f;
  const InputField& temperature = kInputFields[boiling ? Field("Tso") : Field("Tti")];
  const auto at = static_cast<std::size_t>(temperature.edit);
  if (fluid.Mixture() && !boiling && !sensible) {
    named.fill.line = "★ 加熱側の" + named.name +
                      "は混合物です：凝縮する蒸気としては入れられません（顕熱流体でのみ入れます）";
    return named;
  }
  const std::optional<double> typed = WholeNumber(texts.edit[at]);
  std::vector<props::ComponentSaturation> sets;
  for (const props::PureComponent* row : fluid.rows) {
    std::optional<props::ComponentSaturation> set =
        typed ? props::SaturatedComponent(*row, si ? *typed : *typed + kCelsiusZero) : std::nullopt;
    if (!set) {
      named.fill.line = CriticalRefusal(texts, temperature, named.name,
                                        fluid.Mixture() ? row : nullptr, *row, si);
      return named;
    }
    sets.push_back(*set);
  }
  const props::ComponentSaturation set = fluid.Mixture() ? MixtureSet(fluid, sets) : sets[0];
  std::string keys;
  for (const FillRow& row : rows) {
    const props::RangedValue& v = ComponentValue(row.quantity, set);
    if (!v.inRange) continue;
    const InputField& f = kInputFields[row.field];
    named.fill.texts.push_back({f.edit, PropertyText(TrueFieldValue(*f.unit, v.value, si))});
    named.tolerance.push_back(Tolerance(row.quantity));
    keys += " " + std::string(f.key);
  }
  const std::string state =
      !fluid.Mixture() ? std::string(boiling || !sensible ? " の飽和液・飽和蒸気" : " の飽和液")
      : boiling ? std::string(" の沸点（泡点）の液と蒸気")
                : std::string(" の液");
  named.fill.line = std::string(boiling ? "★ 蒸発側" : "★ 加熱側") + "の物性値を " +
                    TemperatureText(*typed, set.kelvin, si) + state + "の" + named.name +
                    "として物性ライブラリから入れました" +
                    (fluid.Mixture() ? std::string("（混合則、ラウールの法則）") : std::string()) +
                    "：" + keys.substr(keys.empty() ? 0 : 1);
  return named;
}

namespace {

// The properties by the names a refusal gives them.
struct QuantityName {
  Quantity quantity;
  std::string_view japanese;
};
// clang-format off
constexpr QuantityName kQuantityNames[] = {
    {Quantity::Pressure,           "蒸気圧"},     {Quantity::LiquidDensity,   "液密度"},
    {Quantity::VapourDensity,      "蒸気密度"},   {Quantity::LiquidCp,        "液比熱"},
    {Quantity::LiquidConductivity, "液熱伝導率"}, {Quantity::Tension,         "表面張力"},
    {Quantity::LiquidKinematic,    "液動粘度"},   {Quantity::LiquidExpansion, "液膨張係数"},
    {Quantity::Latent,             "蒸発潜熱"},
};
// clang-format on

std::string_view JapaneseName(Quantity q) {
  for (const QuantityName& n : kQuantityNames) {
    if (n.quantity == q) return n.japanese;
  }
  return {};
}

// A temperature in the unit the form types it in: "110.63 ℃" or "383.78 K".
std::string FormTemperature(double kelvin, bool si) {
  return Unblanked(si ? kelvin : kelvin - kCelsiusZero) + (si ? " K" : " ℃");
}

// A pressure in the unit of Ps: "1.01342 kg/cm2" or "0.099382 MPa".
std::string FormPressure(double pascal, bool si) {
  return Unblanked(TrueFieldValue(typed::kPressure, pascal / 1e6, si)) + " " +
         std::string(si ? typed::kPressure.si : typed::kPressure.engineering);
}

// The shortest text that reads back as the same double.
std::string ExactText(double value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

consteval std::size_t CheckKeyIndex(std::string_view key) {
  for (std::size_t i = 0; i < kCheckKeys.size(); ++i) {
    if (kCheckKeys[i].key == key) return i;
  }
  throw "no such check key";
}

// The caption of a field as the form shows it, or its key.
std::string FieldName(const FormTexts& texts, std::size_t field) {
  const InputField& f = kInputFields[field];
  const std::string_view caption = TrimmedBlanks(texts.caption[static_cast<std::size_t>(f.edit)]);
  return std::string(caption.empty() ? f.key : caption);
}

std::string TypedText(const FormTexts& texts, std::size_t field) {
  return std::string(TrimmedBlanks(texts.edit[static_cast<std::size_t>(kInputFields[field].edit)]));
}

ChosenFill Refused(std::string line) {
  ChosenFill refused;
  refused.fill.line = std::move(line);
  return refused;
}

// The chosen components with their composition, or the line that refuses
// the fractions.
struct Members {
  std::vector<const props::PureComponent*> rows;
  std::vector<std::string> names;  // Japanese display names
  props::Composition composition;
  std::string refusal;
};

Members ReadMembers(const ChosenFluid& fluid) {
  Members m;
  if (fluid.parts.empty()) {
    m.refusal = "★ 成分が選ばれていません：一覧から選んでください";
    return m;
  }
  std::vector<double> fractions, masses;
  for (std::size_t i = 0; i < fluid.parts.size(); ++i) {
    const ChosenPart& part = fluid.parts[i];
    const std::string name(props::DisplayName(part.component->japanese));
    if (std::find(m.rows.begin(), m.rows.end(), part.component) != m.rows.end()) {
      m.refusal = "★ " + name + "が二度選ばれています：一度にしてください";
      return m;
    }
    const std::string member = "成分 " + std::to_string(i + 1) + "（" + name + "）の分率";
    const std::optional<double> x =
        fluid.parts.size() == 1 ? std::optional<double>(1.0) : WholeNumber(part.fraction);
    if (!x) {
      m.refusal = "★ " + member + "「" + std::string(TrimmedBlanks(part.fraction)) +
                  "」を数値として読めません";
      return m;
    }
    if (*x < 0) {
      m.refusal = "★ " + member + "が負です（" + PropertyText(*x) + "）";
      return m;
    }
    m.rows.push_back(part.component);
    m.names.push_back(name);
    fractions.push_back(*x);
    masses.push_back(part.component->constants.molarMass);
  }
  double sum = 0;
  for (const double x : fractions) sum += x;
  if (!(std::fabs(sum - 1.0) <= props::kFractionSumTolerance)) {
    m.refusal = "★ 分率の和が " + Unblanked(sum) +
                " です：和が 1 になるように直してください（許容差 " +
                Unblanked(props::kFractionSumTolerance) + "）";
    return m;
  }
  m.composition = props::Compose(fractions, fluid.basis, masses, false);
  if (!m.composition) m.refusal = "★ " + m.composition.refusal;
  return m;
}

// The mixture's value of one property from the components' sets at T (SI
// units of the sets), by the mixing rules of props/mixture.h.
struct MixtureState {
  props::LiquidProperties liquid;
  double pascal = 0;
  double vapourDensity = 0;
  double expansion = 0;
};

MixtureState MixAt(const Members& m, const std::vector<props::ComponentSaturation>& sets,
                   double kelvin, double pascal, const std::vector<double>& vapour) {
  std::vector<props::LiquidProperties> liquids;
  std::vector<props::ComponentConstants> constants;
  std::vector<double> masses;
  double volume = 0, expanding = 0;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const props::ComponentSaturation& s = sets[i];
    liquids.push_back({s.liquidDensity.value, s.liquidCp.value * 1e3, s.latent.value * 1e3,
                       s.viscosity.value, s.conductivity.value, s.tension.value});
    constants.push_back(m.rows[i]->constants);
    masses.push_back(m.rows[i]->constants.molarMass);
    // Amagat's volumes add, so each expands with its share of the volume.
    const double v = m.composition.mass[i] / s.liquidDensity.value;
    volume += v;
    expanding += v * s.expansion.value;
  }
  MixtureState state;
  state.liquid = props::MixLiquid(liquids, masses, m.composition);
  state.pascal = pascal;
  state.expansion = expanding / volume;
  if (!vapour.empty()) {
    state.vapourDensity = props::PengRobinsonMixtureDensity(constants, vapour, kelvin, pascal,
                                                            props::CubicRoot::kVapour);
  }
  return state;
}

double MixtureValue(Quantity q, const MixtureState& s) {
  switch (q) {
    case Quantity::Pressure:
      return s.pascal / 1e6;
    case Quantity::LiquidDensity:
      return s.liquid.density;
    case Quantity::VapourDensity:
      return s.vapourDensity;
    case Quantity::LiquidCp:
      return s.liquid.cp / 1e3;
    case Quantity::LiquidConductivity:
      return s.liquid.conductivity;
    case Quantity::Tension:
      return s.liquid.tension;
    case Quantity::LiquidKinematic:
      return s.liquid.viscosity / s.liquid.density;
    case Quantity::LiquidExpansion:
      return s.expansion;
    case Quantity::Latent:
      return s.liquid.latent / 1e3;
  }
  return 0.0;
}

}  // namespace

std::vector<ComponentChoice> SearchComponents(std::string_view typed) {
  const std::string wanted = props::NormalizedName(typed);
  std::vector<ComponentChoice> found;
  for (const props::PureComponent& c : props::ComponentLibrary()) {
    bool holds = wanted.empty();
    for (const std::string_view list : {c.english, c.japanese}) {
      std::string_view rest = list;
      while (!holds) {
        const std::size_t bar = rest.find('|');
        holds = props::NormalizedName(rest.substr(0, bar)).find(wanted) != std::string::npos;
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
      }
    }
    if (holds) found.push_back({&c, props::DisplayName(c.english), props::DisplayName(c.japanese)});
  }
  return found;
}

std::string ChosenFluidName(const ChosenFluid& fluid) {
  if (fluid.parts.size() == 1)
    return std::string(props::DisplayName(fluid.parts[0].component->japanese));
  std::string name = fluid.basis == props::FractionBasis::mass ? "mass: " : "";
  for (std::size_t i = 0; i < fluid.parts.size(); ++i) {
    name += (i == 0 ? "" : ", ") +
            std::string(props::DisplayName(fluid.parts[i].component->japanese)) + " " +
            std::string(TrimmedBlanks(fluid.parts[i].fraction));
  }
  return name;
}

// The text of ShellFluid or TubeFluid for chosen members: a component's
// English name, a mixture's items in the fractions the user typed them in
// ("mass: " before mass ones), each fraction as it was read (the shortest
// text that reads back to the same double, so that the key's reader
// composes the very mole fractions the fill used).
std::string ChosenFluidKey(const Members& m, props::FractionBasis basis) {
  if (m.rows.size() == 1) return std::string(props::DisplayName(m.rows[0]->english));
  const bool mass = basis == props::FractionBasis::mass;
  const std::vector<double>& x = mass ? m.composition.mass : m.composition.mole;
  std::string text = mass ? "mass: " : "";
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    text += (i == 0 ? "" : ", ") + std::string(props::DisplayName(m.rows[i]->english)) + " " +
            ExactText(x[i]);
  }
  return text;
}

ChosenFill FillChosenFluid(const FormTexts& texts, WaterSide side, const ChosenFluid& fluid,
                           FillPoint point) {
  const bool si = ReadNumber(texts.edit[kUnitSysEdit]).value == 2.0f;
  const bool sensible = ReadNumber(texts.edit[kHeatModeEdit]).value == 2.0f;
  const bool boiling = side == WaterSide::Boiling;
  const bool atPs = boiling && point == FillPoint::kAtPs;
  const Members m = ReadMembers(fluid);
  if (!m.refusal.empty()) return Refused(m.refusal);
  const bool mixture = m.rows.size() > 1;
  if (mixture && !boiling && !sensible) {
    return Refused(
        "★ "
        "混合物は一つの温度で凝縮しないので、加熱側の飽和蒸気にできません：純成分を選ぶか、顕熱流体"
        "にしてください");
  }
  static constexpr std::size_t kTso = Field("Tso");
  static constexpr std::size_t kTti = Field("Tti");
  static constexpr std::size_t kPs = Field("Ps");
  const std::size_t at = atPs ? kPs : boiling ? kTso : kTti;
  const std::string fluidName = mixture ? "この混合液" : m.names[0];
  const std::string typed = TypedText(texts, at);
  const std::optional<double> number = WholeNumber(typed);
  const std::string cannot = "★ " + FieldName(texts, at) + "の「" + typed + "」では" + fluidName;
  std::vector<props::VapourPressureCurve> curves;
  for (const props::PureComponent* row : m.rows) curves.push_back(props::LibraryCurve(*row));

  double kelvin = 0, pascal = 0;
  std::vector<double> vapour;
  if (atPs) {
    if (!number || !(*number > 0))
      return Refused(cannot + "の沸点を求められません（正の数値を入れてください）");
    pascal = *number * 1e6 / TrueFieldValue(typed::kPressure, 1.0, si);
    const props::PhasePoint bubble = props::BubbleTemperature(curves, m.composition.mole, pascal);
    if (!bubble) {
      double low = 0, high = 1e300;
      for (const props::VapourPressureCurve& c : curves) {
        low = std::max(low, c.lowKelvin);
        high = std::min(high, c.highKelvin);
      }
      const auto pressureAt = [&](double t) {
        double p = 0;
        for (std::size_t i = 0; i < curves.size(); ++i)
          p += m.composition.mole[i] * curves[i].pascal(t).value;
        return p;
      };
      return Refused(cannot + "の沸点を求められません（沸点の求まる圧力 " +
                     Unblanked(TrueFieldValue(typed::kPressure, pressureAt(low) / 1e6, si)) + "～" +
                     FormPressure(pressureAt(high), si) + " 未満）");
    }
    kelvin = bubble.kelvin;
    vapour = bubble.other;
  } else {
    if (!number) return Refused(cannot + "の物性値を入れられません（温度を数値で入れてください）");
    kelvin = si ? *number : *number + kCelsiusZero;
  }
  // The refusals name the temperature the properties are taken at.
  const std::string where = atPs ? cannot + "（沸点 " + FormTemperature(kelvin, si) + "）" : cannot;
  std::vector<props::ComponentSaturation> sets;
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    const std::optional<props::ComponentSaturation> set =
        props::SaturatedComponent(*m.rows[i], kelvin);
    if (!set) {
      return Refused(where + "の物性値を入れられません（" + (mixture ? m.names[i] + "の" : "") +
                     "臨界温度 " + FormTemperature(m.rows[i]->constants.criticalKelvin, si) +
                     " 未満）");
    }
    sets.push_back(*set);
  }
  const std::span<const FillRow> rows = boiling    ? std::span<const FillRow>(kBoiling)
                                        : sensible ? std::span<const FillRow>(kSensible)
                                                   : std::span<const FillRow>(kSteam);
  for (const FillRow& row : rows) {
    for (std::size_t i = 0; i < sets.size(); ++i) {
      const props::RangedValue& v = ComponentValue(row.quantity, sets[i]);
      if (v.inRange) continue;
      return Refused(where + "の物性値を入れられません（" + (mixture ? m.names[i] + "の" : "") +
                     std::string(JapaneseName(row.quantity)) + "の相関式の範囲 " +
                     Unblanked(si ? v.lowKelvin : v.lowKelvin - kCelsiusZero) + "～" +
                     FormTemperature(v.highKelvin, si) + "）");
    }
  }
  MixtureState mixed;
  if (mixture) {
    if (!atPs) {
      for (std::size_t i = 0; i < sets.size(); ++i)
        pascal += m.composition.mole[i] * sets[i].mpa.value * 1e6;
      if (boiling) {
        for (std::size_t i = 0; i < sets.size(); ++i)
          vapour.push_back(m.composition.mole[i] * sets[i].mpa.value * 1e6 / pascal);
      }
    }
    mixed = MixAt(m, sets, kelvin, pascal, vapour);
  }

  ChosenFill chosen;
  WaterFill& fill = chosen.fill;
  std::string keys;
  if (atPs) {
    fill.texts.push_back(
        {kInputFields[kTso].edit, PropertyText(si ? kelvin : kelvin - kCelsiusZero)});
    keys += " Tso";
  }
  for (const FillRow& row : rows) {
    if (atPs && row.quantity == Quantity::Pressure) continue;
    const InputField& f = kInputFields[row.field];
    const double value =
        mixture ? MixtureValue(row.quantity, mixed) : ComponentValue(row.quantity, sets[0]).value;
    fill.texts.push_back({f.edit, PropertyText(TrueFieldValue(*f.unit, value, si))});
    keys += " " + std::string(f.key);
  }
  const int nameEdit = boiling ? kShellFluidNameEdit : kTubeFluidNameEdit;
  const std::string name = ChosenFluidName(fluid);
  if (TrimmedBlanks(texts.edit[static_cast<std::size_t>(nameEdit)]).empty()) {
    fill.texts.push_back({nameEdit, name});
    keys += boiling ? " ShellFluidName" : " TubeFluidName";
  }

  const std::string state =
      atPs ? FormPressure(pascal, si) + " の沸点 " +
                 TemperatureText(si ? kelvin : kelvin - kCelsiusZero, kelvin, si)
           : TemperatureText(*number, kelvin, si);
  std::string line = std::string(boiling ? "★ 蒸発側" : "★ 加熱側") + "の物性値を " + state;
  if (!mixture) {
    line += std::string(" の飽和液") + (boiling || !sensible ? "・飽和蒸気" : "") + "の" +
            m.names[0] + "として物性ライブラリから入れました";
  } else {
    const std::string basis = fluid.basis == props::FractionBasis::mass ? "質量分率" : "モル分率";
    const std::string items = name.starts_with("mass: ") ? name.substr(6) : name;
    line += std::string(boiling ? " の沸点にある混合液（" : " の混合液（") + items + "、" + basis +
            "）として物性ライブラリから入れました（";
    if (boiling) {
      // The library's rows hold no polarity: the line says the figures are
      // Raoult's ideal-solution limit.
      const std::unique_ptr<bool[]> flags = std::make_unique<bool[]>(m.rows.size());
      const props::BoilingRange range = props::MixtureBoilingRange(
          curves, std::span<const bool>(flags.get(), m.rows.size()), m.composition, pascal);
      line += "沸点圧 " + FormPressure(pascal, si);
      if (range) {
        line += "・露点 " + FormTemperature(range.dew.kelvin, si) + "・沸騰範囲 " +
                Unblanked(range.range) + " K";
      }
      line += "、";
    }
    line += boiling ? "ラウールの法則と理想溶液の混合則による）" : "理想溶液の混合則による）";
  }
  fill.line = line + "：" + keys.substr(1);

  // The case key names the fluid as its reader reads it back, so that the
  // checks beside the results and kettle-calc take the library's constants
  // from it; Pc, M and ShellMixture of a fluid chosen before would stand
  // in their place.
  const std::string key = ChosenFluidKey(m, fluid.basis);
  if (boiling) {
    chosen.checks = {
        {kShellFluidKeyIndex, key},
        {CheckKeyIndex("Pc"), ""},
        {CheckKeyIndex("M"), ""},
        {kShellMixtureKeyIndex, ""},
    };
  } else {
    chosen.checks = {{kTubeFluidKeyIndex, key}};
  }
  return chosen;
}

}  // namespace kettle
