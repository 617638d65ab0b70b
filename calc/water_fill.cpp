#include "calc/water_fill.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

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

// "60 ℃" or "333.15 K（60 ℃）".
std::string TemperatureText(double typed, double kelvin, bool si) {
  const std::string celsius = PropertyText(kelvin - kCelsiusZero).substr(1) + " ℃";
  if (!si) return PropertyText(typed).substr(1) + " ℃";
  return PropertyText(typed).substr(1) + " K（" + celsius + "）";
}

// "0.01～373.946 ℃、臨界点を除く" or "0～350 ℃".
std::string RangeText(const props::TypedRange& range, bool si) {
  const double low = si ? range.lowKelvin : range.lowCelsius;
  const double high = si ? range.highKelvin : range.highCelsius;
  return PropertyText(low).substr(1) + "～" + PropertyText(high).substr(1) + (si ? " K" : " ℃") +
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
         "臨界温度 " + PropertyText(si ? tc : tc - kCelsiusZero).substr(1) + (si ? " K" : " ℃") +
         " 未満）";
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
      !fluid.Mixture() ? std::string(boiling || !sensible ? "の飽和液・飽和蒸気" : "の飽和液")
      : boiling        ? std::string("の沸点（泡点）の液と蒸気")
                       : std::string("の液");
  named.fill.line = std::string(boiling ? "★ 蒸発側" : "★ 加熱側") + "の物性値を " +
                    TemperatureText(*typed, set.kelvin, si) + state + "の" + named.name +
                    "として物性ライブラリから入れました" +
                    (fluid.Mixture() ? std::string("（混合則、ラウールの法則）") : std::string()) +
                    "：" + keys.substr(keys.empty() ? 0 : 1);
  return named;
}

}  // namespace kettle
