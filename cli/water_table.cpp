#include "cli/water_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "calc/fluid_key.h"
#include "calc/input_fields.h"
#include "calc/shell_checks.h"
#include "calc/units.h"
#include "calc/water_fill.h"
#include "props/components.h"
#include "props/mixture.h"
#include "props/pure_component.h"
#include "props/water.h"
#include "studies/study.h"
#include "text/json_text.h"
#include "text/numtext.h"

namespace kettle {
namespace {

constexpr double kCelsiusZero = props::kIcePointKelvin;

// The dynamic viscosity has no field of its own: kg/(m h) and Pa s.
constexpr InputUnit kDynamicViscosity{"kg/mh", "Pa s", TypedAs::Held};

struct TableRow {
  std::string_view key;  // the form's key where a fill writes it, else the symbol
  Phrase meaning;        // csv and json: the English, which they keep as their data
  const InputUnit* unit;
  double (*value)(const props::Saturation&);
};

// clang-format off
constexpr TableRow kRows[] = {
    {"Ps",     {"飽和圧力（絶対圧）", "saturation pressure (absolute)"},     &typed::kPressure,     [](const props::Saturation& s) { return s.mpa; }},
    {"Ds",     {"飽和液の密度", "saturated liquid density"},           &typed::kDensity,      [](const props::Saturation& s) { return s.liquid.density; }},
    {"Dvs",    {"飽和蒸気の密度", "saturated vapour density"},           &typed::kDensity,      [](const props::Saturation& s) { return s.vapour.density; }},
    {"Cs",     {"液の比熱 cp'", "liquid specific heat cp'"},           &typed::kSpecificHeat, [](const props::Saturation& s) { return s.liquid.cp; }},
    {"cp''",   {"蒸気の比熱 cp''", "vapour specific heat cp''"},          &typed::kSpecificHeat, [](const props::Saturation& s) { return s.vapour.cp; }},
    {"Ks",     {"液の熱伝導率", "liquid thermal conductivity"},        &typed::kConductivity, [](const props::Saturation& s) { return s.liquid.conductivity; }},
    {"k''",    {"蒸気の熱伝導率", "vapour thermal conductivity"},        &typed::kConductivity, [](const props::Saturation& s) { return s.vapour.conductivity; }},
    {"mu'",    {"液の粘度", "liquid viscosity"},                   &kDynamicViscosity,    [](const props::Saturation& s) { return s.liquid.viscosity; }},
    {"mu''",   {"蒸気の粘度", "vapour viscosity"},                   &kDynamicViscosity,    [](const props::Saturation& s) { return s.vapour.viscosity; }},
    {"Vs",     {"液の動粘性係数", "liquid kinematic viscosity"},         &typed::kViscosity,    [](const props::Saturation& s) { return s.liquid.kinematic; }},
    {"nu''",   {"蒸気の動粘性係数", "vapour kinematic viscosity"},         &typed::kViscosity,    [](const props::Saturation& s) { return s.vapour.kinematic; }},
    {"Bv",     {"液の体積膨張率", "liquid volume expansion coefficient"}, &typed::kExpansion,   [](const props::Saturation& s) { return s.liquid.expansion; }},
    {"h'",     {"液のエンタルピー", "liquid enthalpy"},                    &typed::kLatentHeat,   [](const props::Saturation& s) { return s.liquid.enthalpy; }},
    {"h''",    {"蒸気のエンタルピー", "vapour enthalpy"},                    &typed::kLatentHeat,   [](const props::Saturation& s) { return s.vapour.enthalpy; }},
    {"Hfs",    {"蒸発潜熱 h'' - h'", "latent heat h'' - h'"},               &typed::kLatentHeat,   [](const props::Saturation& s) { return s.latent; }},
    {"Be",     {"表面張力", "surface tension"},                    &typed::kTension,      [](const props::Saturation& s) { return s.tension; }},
};
// clang-format on

// The sources of a set: regions 1 and 2 to 350 degC, region 3 above.
constexpr std::string_view kSource =
    "IAPWS-IF97 (regions 1, 2, 4), viscosity IAPWS R12-08, thermal conductivity IAPWS R15-11, "
    "surface tension IAPWS R1-76(2014)";
constexpr std::string_view kSourceRegion3 =
    "IAPWS-IF97 (regions 3, 4), viscosity IAPWS R12-08, thermal conductivity IAPWS R15-11, "
    "surface tension IAPWS R1-76(2014)";

// The value in the row's unit of one unit system (from its SI value).
double InUnits(const TableRow& row, double si, bool siUnits) {
  if (row.unit == &kDynamicViscosity) return siUnits ? si : si * units::kSecondsPerHour;
  return TrueFieldValue(*row.unit, si, siUnits);
}

std::string Number(double v) { return ShortestText(static_cast<float>(v)); }

// A number of the json set: as Number, null where it is not finite.
std::string JsonNumber(double v) {
  std::string out;
  AppendJsonNumber(out, v, true);
  return out;
}

std::string Padded(std::string s, std::size_t width) {
  s.resize(std::max(s.size(), width), ' ');
  return s;
}

// The exact decimal of `value` + `offset` (273.15 or -273.15): the sum of
// the shortest texts, to the places of the longer fraction.
std::string DecimalSum(double value, double offset) {
  const std::string text = ShortestText(value);
  const std::size_t point = text.find('.');
  if (text.find('e') != std::string::npos) return ShortestText(value + offset);
  const int places =
      std::max(2, point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1));
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value + offset,
                                       std::chars_format::fixed, places);
  std::string sum(buffer, ec == std::errc() ? end : buffer);
  while (sum.ends_with('0')) sum.pop_back();
  if (sum.ends_with('.')) sum.pop_back();
  return sum == "-0" ? "0" : sum;
}

// A saturation temperature of --at-pressure: 9 significant digits, a tenth
// of a millikelvin just below Tc.
std::string Significant(double v) {
  char buffer[32];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 9);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

// Region 3 gives both saturated phases at region 4's pressure up to these
// (props::Region3Saturation): within 0.04 mK of Tc it does not.
constexpr std::string_view kTwoPhases[2][2] = {{"373.94596 ℃", "647.09596 K"},
                                               {"224.99007 kg/cm2", "22.063989 MPa"}};

std::string NearCritical(std::string_view option, std::string_view at, bool si, bool pressure) {
  return std::string(option) + " " + std::string(at) +
         ": too near the critical point for the water tables (two phases up to " +
         std::string(kTwoPhases[pressure ? 1 : 0][si ? 1 : 0]) + ")";
}

}  // namespace

std::variant<WaterTableState, std::string> WaterTableAt(std::string_view at, bool si) {
  const std::string option = "--at " + std::string(at);
  const std::optional<double> typed = WholeNumber(at);
  if (!typed) {
    return option + ": not a number (the temperature in " + (si ? "K" : "℃") +
           ", without its unit)";
  }
  const std::optional<double> kelvin = props::TypedKelvin(*typed, si, props::kSaturationRange);
  if (!kelvin) {
    const props::TypedRange& range = props::kSaturationRange;
    return option + ": outside the water tables (" +
           ShortestText(si ? range.lowKelvin : range.lowCelsius) + " to " +
           ShortestText(si ? range.highKelvin : range.highCelsius) + (si ? " K" : " ℃") +
           ", the critical point excluded)";
  }
  if (!props::SaturatedWater(*kelvin)) return NearCritical("--at", at, si, false);
  WaterTableState state;
  state.kelvin = *kelvin;
  state.celsius = si ? DecimalSum(*typed, -kCelsiusZero) : ShortestText(*typed);
  state.kelvins = si ? ShortestText(*typed) : DecimalSum(*typed, kCelsiusZero);
  return state;
}

std::variant<WaterTableState, std::string> WaterTableAtPressure(std::string_view at, bool si) {
  const std::string option = "--at-pressure " + std::string(at);
  const InputUnit& unit = typed::kPressure;
  const std::optional<double> typed = WholeNumber(at);
  if (!typed) {
    return option + ": not a number (the pressure in " +
           std::string(si ? unit.si : unit.engineering) + ", without its unit)";
  }
  // Ps's unit: MPa, or kgf/cm2 of 0.0980665 MPa.
  const double mpa = si ? *typed : *typed * units::kStandardGravity / 100.0;
  if (!(mpa >= props::kSaturationLowestMpa && mpa < props::kCriticalMpa)) {
    const auto typedUnit = [si](double bound) {
      return Significant(si ? bound : bound * 100.0 / units::kStandardGravity);
    };
    return option + ": outside the water tables (" + typedUnit(props::kSaturationLowestMpa) +
           " to " + typedUnit(props::kCriticalMpa) + " " +
           std::string(si ? unit.si : unit.engineering) + ", the critical point excluded)";
  }
  const double kelvin =
      std::clamp(*props::SaturationTemperature(mpa), props::kSaturationLowestKelvin,
                 std::nextafter(props::kSaturationHighestKelvin, 0.0));
  if (!props::SaturatedWater(kelvin)) return NearCritical("--at-pressure", at, si, true);
  WaterTableState state;
  state.kelvin = kelvin;
  state.celsius = Significant(kelvin - kCelsiusZero);
  state.kelvins = Significant(kelvin);
  state.pressure = ShortestText(*typed) + " " + std::string(si ? unit.si : unit.engineering);
  return state;
}

namespace {

// One printed quantity: its row and its SI value, or the refusal of a
// correlation outside its range (`by` names the component of a mixture).
struct PrintedRow {
  const TableRow* row;
  props::RangedValue si;
  std::string by;
};

// The texts of the text output's headings, one row a message (csv and json
// keep the English as their data).
enum class Text : std::uint8_t {
  Water,
  Fluid,
  State,
  PressureState,
  Units,
  Refused,
  Refusal,
  RefusalOf,
  MoleFractions,
};
// clang-format off
constexpr Phrase kTexts[] = {
    {"{1}の飽和水・飽和蒸気", "Saturated water and steam at {1}"},
    {"{2}の飽和状態：{1}", "Saturated {1} at {2}"},
    {"{1} ℃（{2} K）", "{1} ℃ ({2} K)"},
    {"{1}：{2} ℃（{3} K）", "{1}: {2} ℃ ({3} K)"},
    {"1 kgf/cm2 = 0.0980665 MPa、1 kcal = 4.1868 kJ、表面張力は両単位系とも kgf/m",
     "1 kgf/cm2 = 0.0980665 MPa, 1 kcal = 4.1868 kJ; surface tension in kgf/m in both systems"},
    {"範囲外", "refused"},
    {"相関式の範囲外（{2} ～ {3} K）", "outside its correlation's range ({2} to {3} K)"},
    {"{1}の相関式の範囲外（{2} ～ {3} K）", "outside {1}'s correlation's range ({2} to {3} K)"},
    {"（モル分率）", " (mole fractions)"},
};
// clang-format on
static_assert(std::size(kTexts) == static_cast<std::size_t>(Text::MoleFractions) + 1);

std::string Say(Language lang, Text t, std::initializer_list<std::string_view> args = {}) {
  return Phrased(kTexts[static_cast<std::size_t>(t)], lang, args);
}

// The range of a refused value, as the set prints it.
std::string Refusal(const PrintedRow& p, Language lang = Language::En) {
  return Say(lang, p.by.empty() ? Text::Refusal : Text::RefusalOf,
             {p.by, ShortestText(p.si.lowKelvin), ShortestText(p.si.highKelvin)});
}

// `s` and blanks after it up to `columns` columns of a terminal.
std::string PaddedColumns(std::string s, int columns) {
  const int taken = TextColumns(s);
  if (taken < columns) s.append(static_cast<std::size_t>(columns - taken), ' ');
  return s;
}

double InRowUnits(const PrintedRow& p, bool siUnits) {
  if (p.row->unit == &typed::kTemperature) return siUnits ? p.si.value : p.si.value - kCelsiusZero;
  return InUnits(*p.row, p.si.value, siUnits);
}

// The set's heading lines (text) or fields before "quantities" (json).
struct SetHeading {
  std::string text;  // its first line, without the newline
  std::string json;  // "fluid": ... and the like, each with its ", "
  std::string_view source;
  std::string_view warning;  // a line of its own where not empty
  std::string csvSource;     // csv: a row of its own where not empty
};

std::string PrintedSet(const WaterTableState& state, const SetHeading& heading,
                       const std::vector<PrintedRow>& rows, std::string_view format,
                       Language lang) {
  std::string out;
  if (format == "csv") {
    out = "key,quantity,engineering,engineering unit,si,si unit\n";
    for (const PrintedRow& p : rows) {
      const TableRow& row = *p.row;
      const std::string refused = p.si.inRange ? "" : "refused: " + Refusal(p);
      out += std::string(row.key) + "," + std::string(row.meaning.en) + "," +
             (p.si.inRange ? Number(InRowUnits(p, false)) : refused) + "," +
             std::string(row.unit->engineering) + "," +
             (p.si.inRange ? Number(InRowUnits(p, true)) : refused) + "," +
             std::string(row.unit->si) + "\n";
    }
    // A mixture's figures rest on Raoult's law and the mixing rules: a row
    // says so as the text's and json's source does, in one cell without a
    // comma as the warning's (readers split the rows at commas). A pure
    // fluid's csv has never had one, and keeps its rows.
    if (!heading.csvSource.empty()) out += "source," + heading.csvSource + ",,,,\n";
    if (!heading.warning.empty()) out += "warning," + std::string(heading.warning) + ",,,,\n";
    return out;
  }
  if (format == "json") {
    out = "{" + heading.json + "\"kelvin\": " + state.kelvins + ", \"celsius\": " + state.celsius +
          ", \"source\": " + JsonString(heading.source) + ", \"quantities\": [\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const PrintedRow& p = rows[i];
      const TableRow& row = *p.row;
      const double nan = std::numeric_limits<double>::quiet_NaN();
      out += "  {\"key\": " + JsonString(row.key) +
             ", \"quantity\": " + JsonString(row.meaning.en) +
             ", \"engineering\": " + JsonNumber(p.si.inRange ? InRowUnits(p, false) : nan) +
             ", \"engineering_unit\": " + JsonString(row.unit->engineering) +
             ", \"si\": " + JsonNumber(p.si.inRange ? InRowUnits(p, true) : nan) +
             ", \"si_unit\": " + JsonString(row.unit->si) +
             (p.si.inRange ? "" : ", \"refused\": " + JsonString(Refusal(p))) + "}" +
             (i + 1 < rows.size() ? ",\n" : "\n");
    }
    return out + "]" +
           (heading.warning.empty() ? "" : ", \"warning\": " + JsonString(heading.warning)) + "}\n";
  }
  // The text's warning in the run's language; csv and json keep their
  // English data.
  const std::string warning = heading.warning.empty() ? std::string()
                              : lang == Language::Ja  ? std::string(kPolarMixtureWarning.ja)
                                                      : std::string(heading.warning);
  out = heading.text + "\n" + std::string(heading.source) + "\n" +
        (warning.empty() ? "" : warning + "\n") + Say(lang, Text::Units) + "\n\n";
  for (const PrintedRow& p : rows) {
    const TableRow& row = *p.row;
    out += Padded(std::string(row.key), 6) + PaddedColumns(std::string(row.meaning.In(lang)), 37) +
           (p.si.inRange
                ? Padded(Number(InRowUnits(p, false)) + " " + std::string(row.unit->engineering),
                         // a column each for the degree sign's three bytes
                         row.unit == &typed::kTemperature ? 26 : 24) +
                      Number(InRowUnits(p, true)) + " " + std::string(row.unit->si)
                : PaddedColumns(Say(lang, Text::Refused), 24) + Refusal(p, lang)) +
           "\n";
  }
  return out;
}

// The heading's state: "60 ℃ (333.15 K)" or "1 kg/cm2: 99.06 ℃ (372.2 K)".
std::string StateText(const WaterTableState& state, Language lang) {
  if (state.pressure.empty()) return Say(lang, Text::State, {state.celsius, state.kelvins});
  return Say(lang, Text::PressureState, {state.pressure, state.celsius, state.kelvins});
}

props::RangedValue Held(double value) { return {value, true, 0, 0}; }

}  // namespace

std::string WaterTable(const WaterTableState& state, std::string_view format, Language lang) {
  const props::Saturation s = *props::SaturatedWater(state.kelvin);
  std::vector<PrintedRow> rows;
  for (const TableRow& row : kRows) rows.push_back({&row, Held(row.value(s)), ""});
  const SetHeading heading{Say(lang, Text::Water, {StateText(state, lang)}), "",
                           state.kelvin > props::kRegion3Kelvin ? kSourceRegion3 : kSource, "", ""};
  return PrintedSet(state, heading, rows, format, lang);
}

namespace {

// The fluid's rows, in the order of the water set's (the quantities the
// library gives; a mixture's set has no vapour density and no expansion).
// clang-format off
constexpr TableRow kPs   {"Ps",   {"飽和圧力（絶対圧）", "saturation pressure (absolute)"},      &typed::kPressure,     nullptr};
constexpr TableRow kDs   {"Ds",   {"飽和液の密度", "saturated liquid density"},            &typed::kDensity,      nullptr};
constexpr TableRow kDvs  {"Dvs",  {"飽和蒸気の密度", "saturated vapour density"},            &typed::kDensity,      nullptr};
constexpr TableRow kCs   {"Cs",   {"液の比熱 cp'", "liquid specific heat cp'"},            &typed::kSpecificHeat, nullptr};
constexpr TableRow kKs   {"Ks",   {"液の熱伝導率", "liquid thermal conductivity"},         &typed::kConductivity, nullptr};
constexpr TableRow kMu   {"mu'",  {"液の粘度", "liquid viscosity"},                    &kDynamicViscosity,    nullptr};
constexpr TableRow kVs   {"Vs",   {"液の動粘性係数", "liquid kinematic viscosity"},          &typed::kViscosity,    nullptr};
constexpr TableRow kBv   {"Bv",   {"液の体積膨張率", "liquid volume expansion coefficient"}, &typed::kExpansion,    nullptr};
constexpr TableRow kHfs  {"Hfs",  {"蒸発潜熱", "latent heat"},                         &typed::kLatentHeat,   nullptr};
constexpr TableRow kBe   {"Be",   {"表面張力", "surface tension"},                     &typed::kTension,      nullptr};
constexpr TableRow kBubble{"Tbub", {"泡点温度", "bubble temperature"},                 &typed::kTemperature,  nullptr};
constexpr TableRow kDew  {"Tdew", {"露点温度", "dew temperature"},                     &typed::kTemperature,  nullptr};
// clang-format on

constexpr std::string_view kMixingRules =
    "Raoult's law (the ideal-solution limit: far off for a polar component with a non-polar one); "
    "density Amagat, cp and latent heat mass averages, viscosity Grunberg-Nissan, conductivity "
    "Li, surface tension mole average; ";

// A note for one csv cell: "a, b; c" -> "a; b; c".
std::string CommasAsSemicolons(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = c == ',' ? ';' : c;
  return out;
}

// Where the mixture holds a polar component with a non-polar one (no comma:
// csv carries it in one cell).
constexpr std::string_view kPolarWarning =
    "warning: polar with non-polar components: the bubble and dew temperatures of Raoult's law "
    "(the ideal-solution limit) can be far off for this mixture";

// A fluid as typed: its components and their composition.
struct Fluid {
  std::vector<const props::PureComponent*> rows;
  props::Composition composition;
  bool mass = false;
};

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Water has its own set (--properties water), never a component's.
std::variant<Fluid, std::string> ParseFluid(std::string_view typed) {
  const std::string option = "--properties " + std::string(typed);
  KeyFluid key = ParseKeyFluid(typed);
  if (key.water) {
    return option + ": \"" + std::string(Trimmed(typed)) +
           "\" is not a component of the library (kettle-calc --properties --list names them)";
  }
  if (!key) return option + ": " + key.refusal;
  return Fluid{std::move(key.rows), std::move(key.composition), key.massTyped};
}

// The mixed value of one quantity, or the first component's refusal.
PrintedRow Mixed(const TableRow& row, double value,
                 const std::vector<props::ComponentSaturation>& sets, const Fluid& fluid,
                 props::RangedValue props::ComponentSaturation::*part) {
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (!(sets[i].*part).inRange) {
      return {&row, sets[i].*part, std::string(props::DisplayName(fluid.rows[i]->english))};
    }
  }
  return {&row, Held(value), ""};
}

std::vector<PrintedRow> MixtureRows(const Fluid& fluid,
                                    const std::vector<props::ComponentSaturation>& sets,
                                    double pascal, const props::BoilingRange& boiling) {
  std::vector<props::LiquidProperties> liquids;
  std::vector<double> masses;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const props::ComponentSaturation& s = sets[i];
    liquids.push_back({s.liquidDensity.value, s.liquidCp.value * 1e3, s.latent.value * 1e3,
                       s.viscosity.value, s.conductivity.value, s.tension.value});
    masses.push_back(fluid.rows[i]->constants.molarMass);
  }
  const props::LiquidProperties mix = props::MixLiquid(liquids, masses, fluid.composition);
  using S = props::ComponentSaturation;
  std::vector<PrintedRow> rows{
      {&kPs, Held(pascal / 1e6), ""},
      Mixed(kDs, mix.density, sets, fluid, &S::liquidDensity),
      Mixed(kCs, mix.cp / 1e3, sets, fluid, &S::liquidCp),
      Mixed(kKs, mix.conductivity, sets, fluid, &S::conductivity),
      Mixed(kMu, mix.viscosity, sets, fluid, &S::viscosity),
      Mixed(kVs, mix.viscosity / mix.density, sets, fluid, &S::kinematic),
      Mixed(kHfs, mix.latent / 1e3, sets, fluid, &S::latent),
      Mixed(kBe, mix.tension, sets, fluid, &S::tension),
      {&kBubble, Held(boiling.bubble.kelvin), ""},
      {&kDew, Held(boiling.dew.kelvin), ""},
  };
  // Li's conductivity reads the densities too.
  if (rows[3].si.inRange && !rows[1].si.inRange) rows[3] = {&kKs, rows[1].si, rows[1].by};
  return rows;
}

std::vector<PrintedRow> PureRows(const props::ComponentSaturation& s) {
  return {{&kPs, s.mpa, ""},       {&kDs, s.liquidDensity, ""}, {&kDvs, s.vapourDensity, ""},
          {&kCs, s.liquidCp, ""},  {&kKs, s.conductivity, ""},  {&kMu, s.viscosity, ""},
          {&kVs, s.kinematic, ""}, {&kBv, s.expansion, ""},     {&kHfs, s.latent, ""},
          {&kBe, s.tension, ""}};
}

std::string FluidName(std::string_view typed, const Fluid& fluid, Language lang) {
  if (fluid.rows.size() == 1 && !fluid.mass) {
    const std::string english(props::DisplayName(fluid.rows[0]->english));
    const std::string japanese(props::DisplayName(fluid.rows[0]->japanese));
    return lang == Language::Ja ? japanese + "（" + english + "）"
                                : english + " (" + japanese + ")";
  }
  return std::string(Trimmed(typed)) + (fluid.mass ? "" : Say(lang, Text::MoleFractions));
}

}  // namespace

FluidTableText FluidTable(std::string_view typed, const std::optional<std::string>& at,
                          const std::optional<std::string>& atPressure, bool si,
                          std::string_view format, Language lang) {
  const std::variant<Fluid, std::string> parsed = ParseFluid(typed);
  if (const auto* error = std::get_if<std::string>(&parsed)) return {"", *error};
  const Fluid& fluid = std::get<Fluid>(parsed);
  const std::string option = at ? "--at " + *at : "--at-pressure " + *atPressure;
  const std::optional<double> number = WholeNumber(at ? *at : *atPressure);
  if (!number) {
    return {"", option + ": not a number (the " +
                    (at ? std::string("temperature in ") + (si ? "K" : "℃")
                        : "pressure in " + std::string(si ? typed::kPressure.si
                                                          : typed::kPressure.engineering)) +
                    ", without its unit)"};
  }
  std::vector<props::VapourPressureCurve> curves;
  for (const props::PureComponent* row : fluid.rows) curves.push_back(props::LibraryCurve(*row));
  WaterTableState state;
  double pascal = 0;
  if (at) {
    state.kelvin = si ? *number : *number + kCelsiusZero;
    state.celsius = si ? DecimalSum(*number, -kCelsiusZero) : ShortestText(*number);
    state.kelvins = si ? ShortestText(*number) : DecimalSum(*number, kCelsiusZero);
  } else {
    pascal = (si ? *number : *number * units::kStandardGravity / 100.0) * 1e6;
    const props::PhasePoint bubble =
        props::BubbleTemperature(curves, fluid.composition.mole, pascal);
    if (!bubble) return {"", option + ": " + bubble.refusal};
    state.kelvin = bubble.kelvin;
    state.celsius = Significant(bubble.kelvin - kCelsiusZero);
    state.kelvins = Significant(bubble.kelvin);
    state.pressure = ShortestText(*number) + " " +
                     std::string(si ? typed::kPressure.si : typed::kPressure.engineering);
  }
  std::vector<props::ComponentSaturation> sets;
  for (const props::PureComponent* row : fluid.rows) {
    const std::optional<props::ComponentSaturation> set =
        props::SaturatedComponent(*row, state.kelvin);
    if (!set) {
      return {"", option + ": no saturated liquid of " +
                      std::string(props::DisplayName(row->english)) + " (the temperature lies " +
                      "outside 0 K to its critical " +
                      ShortestText(si ? row->constants.criticalKelvin
                                      : row->constants.criticalKelvin - kCelsiusZero) +
                      (si ? " K)" : " ℃)")};
    }
    sets.push_back(*set);
  }
  SetHeading heading;
  heading.text = Say(lang, Text::Fluid, {FluidName(typed, fluid, lang), StateText(state, lang)});
  heading.json = "\"fluid\": " + JsonString(FluidName(typed, fluid, Language::En)) + ", ";
  std::string source;
  std::vector<PrintedRow> rows;
  if (fluid.rows.size() == 1) {
    source = std::string(fluid.rows[0]->source) + "; " +
             std::string(props::VapourDensitySource(fluid.rows[0]->vapour));
    rows = PureRows(sets[0]);
  } else {
    if (at) {
      for (std::size_t i = 0; i < sets.size(); ++i) {
        if (!sets[i].mpa.inRange) {
          return {"", option + ": the vapour pressure of " +
                          std::string(props::DisplayName(fluid.rows[i]->english)) +
                          " is refused there (its correlation's range " +
                          ShortestText(sets[i].mpa.lowKelvin) + " to " +
                          ShortestText(sets[i].mpa.highKelvin) + " K)"};
        }
        pascal += fluid.composition.mole[i] * sets[i].mpa.value * 1e6;
      }
    }
    const props::BoilingRange boiling =
        props::LibraryBoilingRange(fluid.rows, fluid.composition, pascal);
    if (!boiling) return {"", option + ": " + boiling.refusal};
    if (boiling.polarWithNonPolar) heading.warning = kPolarWarning;
    heading.csvSource = CommasAsSemicolons(kMixingRules.substr(0, kMixingRules.rfind(';')));
    source = std::string(kMixingRules);
    for (std::size_t i = 0; i < fluid.rows.size(); ++i) {
      source += std::string(i == 0 ? "" : "; ") +
                std::string(props::DisplayName(fluid.rows[i]->english)) + ": " +
                std::string(fluid.rows[i]->source);
    }
    rows = MixtureRows(fluid, sets, pascal, boiling);
  }
  heading.source = source;
  return {PrintedSet(state, heading, rows, format, lang), ""};
}

std::string ComponentList(std::string_view format) {
  std::string out;
  const std::span<const props::PureComponent> library = props::ComponentLibrary();
  if (format == "csv") out = "english,japanese,cas\n";
  if (format == "json") out = "[\n";
  for (std::size_t i = 0; i < library.size(); ++i) {
    const props::PureComponent& c = library[i];
    const std::string_view english = props::DisplayName(c.english);
    const std::string_view japanese = props::DisplayName(c.japanese);
    if (format == "csv") {
      out += std::string(english) + "," + std::string(japanese) + "," + std::string(c.cas) + "\n";
    } else if (format == "json") {
      out += "  {\"english\": " + JsonString(english) + ", \"japanese\": " + JsonString(japanese) +
             ", \"cas\": " + JsonString(c.cas) + "}" + (i + 1 < library.size() ? ",\n" : "\n");
    } else {
      out += Padded(std::string(english), 24) + Padded(std::string(c.cas), 12) +
             std::string(japanese) + "\n";
    }
  }
  return format == "json" ? out + "]\n" : out;
}

}  // namespace kettle
