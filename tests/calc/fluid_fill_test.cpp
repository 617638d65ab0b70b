// The fluid chooser's fill: the search of the library, the texts of a
// component or a mixture for each side against kettle-calc --properties and
// against the balances they claim (Raoult's bubble point, Amagat's
// expansion), the name field and the check keys, and the refusals that
// fill nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calc/check_inputs.h"
#include "calc/input_fields.h"
#include "calc/water_fill.h"
#include "cli/water_table.h"
#include "props/components.h"
#include "props/mixture.h"
#include "props/pure_component.h"
#include "text/numtext.h"

namespace kettle {
namespace {

FormTexts Form(const char* unitSys, const char* heatMode, const char* tso, const char* tti,
               const char* ps = " 1") {
  FormTexts t;
  t.edit[kUnitSysEdit] = unitSys;
  t.edit[kHeatModeEdit] = heatMode;
  t.edit[9] = tso;
  t.edit[11] = ps;
  t.edit[19] = tti;
  t.caption[9] = "蒸発側蒸気温度（℃）";
  t.caption[11] = "蒸発側蒸気圧力（kg/cm2）";
  t.caption[19] = "加熱側入側温度（℃）";
  return t;
}

const props::PureComponent* Row(const char* name) { return props::FindComponent(name); }

ChosenFluid Pure(const char* name) { return {{{Row(name), ""}}, props::FractionBasis::mole}; }

ChosenFluid Mixed(std::vector<std::pair<const char*, const char*>> parts,
                  props::FractionBasis basis = props::FractionBasis::mole) {
  ChosenFluid fluid;
  fluid.basis = basis;
  for (const auto& [name, x] : parts) fluid.parts.push_back({Row(name), x});
  return fluid;
}

const ChosenFluid kPropaneButane = Mixed({{"propane", "0.3"}, {"n-butane", "0.7"}});

// The key of a filled control (the name fields by their case keys; EDIT23
// is Win in sensible heating, Dvt in steam heating).
std::string KeyOf(int edit, bool steam) {
  if (edit == kShellFluidNameEdit) return "ShellFluidName";
  if (edit == kTubeFluidNameEdit) return "TubeFluidName";
  if (edit == 23) return steam ? "Dvt" : "Win";
  for (const InputField& f : kInputFields) {
    if (f.edit == edit) return std::string(f.key);
  }
  return "EDIT" + std::to_string(edit);
}

std::map<std::string, std::string> ByKey(const WaterFill& fill, bool steam) {
  std::map<std::string, std::string> texts;
  for (const FilledText& t : fill.texts) texts[KeyOf(t.edit, steam)] = t.text;
  return texts;
}

double Number(const std::string& text) { return *WholeNumber(text); }

// kettle-calc --properties's csv: key -> {engineering, si}.
std::map<std::string, std::pair<double, double>> PropertiesTable(const char* fluid, const char* at,
                                                                 bool si) {
  const FluidTableText table = FluidTable(fluid, std::string(at), std::nullopt, si, "csv");
  EXPECT_EQ(table.error, "");
  std::map<std::string, std::pair<double, double>> rows;
  std::istringstream lines(table.out);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream cellStream(line);
    for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
    // A mixture's note rows (source, warning) hold no figures.
    if (cells[0] == "source" || cells[0] == "warning") continue;
    rows[cells[0]] = {std::stod(cells[2]), std::stod(cells[4])};
  }
  return rows;
}

// The fill at Tso (boiling) or Tti (heating) against kettle-calc
// --properties at the same temperature: every key both give, in the
// field's unit of the unit system, to the fill's six digits.
TEST(FluidFill, TextsAreThoseOfPropertiesAtTheSameTemperature) {
  struct Case {
    const char* what;
    ChosenFluid fluid;
    const char* fluidText;
    FormTexts form;
    WaterSide side;
    const char* at;
    std::vector<const char*> keys;  // the fill's keys, in its order
  };
  const std::vector<const char*> boiling = {"Ps", "Cs", "Ks", "Be", "Ds", "Dvs", "Hfs", "Vs", "Bv"};
  const std::vector<const char*> steam = {"Ct", "Kt", "Dt", "Dvt", "Hft", "Vt"};
  const std::vector<const char*> liquid = {"Ct", "Kt", "Dt", "Vt"};
  const ChosenFluid hotLiquid =
      Mixed({{"toluene", "0.4"}, {"p-xylene", "0.6"}}, props::FractionBasis::mass);
  // clang-format off
  const Case cases[] = {
      {"toluene at Tso",     Pure("toluene"),  "toluene", Form("1", "2", " 110", " 150"),
       WaterSide::Boiling, "110", boiling},
      {"toluene at Tso, SI", Pure("トルエン"), "toluene", Form("2", "2", " 383.15", " 423.15"),
       WaterSide::Boiling, "383.15", boiling},
      {"propane/n-butane at Tso", kPropaneButane, "propane 0.3, n-butane 0.7",
       Form("1", "2", " 20", " 80"), WaterSide::Boiling, "20", boiling},
      {"toluene condensing at Tti", Pure("toluene"), "toluene", Form("1", "1", " 60", " 100"),
       WaterSide::Heating, "100", steam},
      {"mixture as a hot liquid at Tti, mass fractions", hotLiquid,
       "mass: toluene 0.4, p-xylene 0.6", Form("1", "2", " 60", " 100"), WaterSide::Heating,
       "100", liquid},
  };
  // clang-format on

  // kettle-calc's keys (the boiling side's) for the heating side's.
  const std::map<std::string, std::string> kCliKey = {{"Ct", "Cs"},   {"Kt", "Ks"},   {"Dt", "Ds"},
                                                      {"Dvt", "Dvs"}, {"Hft", "Hfs"}, {"Vt", "Vs"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool si = c.form.edit[kUnitSysEdit] == "2";
    const ChosenFill chosen = FillChosenFluid(c.form, c.side, c.fluid, FillPoint::kAtTso);
    ASSERT_TRUE(chosen.fill.filled()) << chosen.fill.line;
    const auto table = PropertiesTable(c.fluidText, c.at, si);
    const auto texts = ByKey(chosen.fill, c.form.edit[kHeatModeEdit] == "1");
    std::vector<std::string> keys;
    for (const FilledText& t : chosen.fill.texts) {
      if (!OnUnitDialog(t.edit)) keys.push_back(KeyOf(t.edit, c.form.edit[kHeatModeEdit] == "1"));
    }
    EXPECT_EQ(keys, std::vector<std::string>(c.keys.begin(), c.keys.end()));
    for (const auto& [key, text] : texts) {
      const std::string cli = kCliKey.contains(key) ? kCliKey.at(key) : key;
      if (!table.contains(cli)) continue;  // a mixture's Dvs and Bv: below
      const double expected = si ? table.at(cli).second : table.at(cli).first;
      EXPECT_NEAR(Number(text), expected, 5e-6 * std::fabs(expected)) << key << " " << text;
    }
  }
}

// What the mixture's fill claims, against the balance it rests on: Ps is
// the pressure where Raoult's law holds at Tso (sum xi psat_i = P), Bv is
// -(1/rho) drho/dT of the fill's own density at a fixed composition, and
// Dvs is a real vapour's at the bubble point (a little above the ideal gas
// of the vapour's mean molar mass, Z < 1).
TEST(FluidFill, AMixtureAtTsoHoldsItsBalances) {
  const auto fillAt = [](const char* tso) {
    return FillChosenFluid(Form("2", "2", tso, " 353.15"), WaterSide::Boiling, kPropaneButane,
                           FillPoint::kAtTso);
  };
  const ChosenFill at = fillAt(" 293.15");
  ASSERT_TRUE(at.fill.filled()) << at.fill.line;
  const auto texts = ByKey(at.fill, false);
  const double kelvin = 293.15;
  const auto ps = [](const char* name, double t) {
    return props::SaturatedComponent(*Row(name), t)->mpa.value;
  };
  const double raoult = 0.3 * ps("propane", kelvin) + 0.7 * ps("n-butane", kelvin);
  EXPECT_NEAR(Number(texts.at("Ps")), raoult, 5e-6 * raoult);
  // The density's slope by central differences of the fill itself.
  const double up = Number(ByKey(fillAt(" 293.65").fill, false).at("Ds"));
  const double down = Number(ByKey(fillAt(" 292.65").fill, false).at("Ds"));
  const double rho = Number(texts.at("Ds"));
  EXPECT_NEAR(Number(texts.at("Bv")), -(up - down) / 1.0 / rho, 2e-3 * Number(texts.at("Bv")));
  // The vapour: y = x psat / P, its molar mass; Z between 0.8 and 1.
  const double y1 = 0.3 * ps("propane", kelvin) / raoult;
  const double molar =
      y1 * Row("propane")->constants.molarMass + (1 - y1) * Row("n-butane")->constants.molarMass;
  const double ideal = raoult * 1e6 * molar / (props::kMolarGasConstant * kelvin);
  const double z = ideal / Number(texts.at("Dvs"));
  EXPECT_GT(z, 0.8);
  EXPECT_LT(z, 1.0);
}

// At the typed Ps the boiling side is filled at its bubble point: Tso is
// written, Ps kept, and Raoult's law holds at the written Tso; the texts are
// those of the fill at that Tso.
TEST(FluidFill, AtTheTypedPsTsoBecomesTheBubblePoint) {
  struct Case {
    const char* what;
    ChosenFluid fluid;
    const char* unitSys;
    const char* ps;
  };
  const Case cases[] = {
      {"toluene at 0.5 kg/cm2", Pure("toluene"), "1", " 0.5"},
      {"propane/n-butane at 10 kg/cm2", kPropaneButane, "1", " 10"},
      {"propane/n-butane at 1 MPa", kPropaneButane, "2", " 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool si = std::string(c.unitSys) == "2";
    const ChosenFill chosen = FillChosenFluid(Form(c.unitSys, "2", " 60", " 100", c.ps),
                                              WaterSide::Boiling, c.fluid, FillPoint::kAtPs);
    ASSERT_TRUE(chosen.fill.filled()) << chosen.fill.line;
    const auto texts = ByKey(chosen.fill, false);
    EXPECT_FALSE(texts.contains("Ps"));
    const double tso = Number(texts.at("Tso"));
    const double kelvin = si ? tso : tso + 273.15;
    double p = 0;
    for (const ChosenPart& part : c.fluid.parts) {
      const double x = c.fluid.parts.size() == 1 ? 1.0 : std::stod(part.fraction);
      p += x * props::SaturatedComponent(*part.component, kelvin)->mpa.value;
    }
    const double typed = si ? std::stod(c.ps) : std::stod(c.ps) * 0.0980665;
    // Tso's six digits hold the bubble point to about 1e-5 K.
    EXPECT_NEAR(p, typed, 2e-5 * typed);
    const ChosenFill atTso =
        FillChosenFluid(Form(c.unitSys, "2", texts.at("Tso").c_str(), " 100", c.ps),
                        WaterSide::Boiling, c.fluid, FillPoint::kAtTso);
    auto same = ByKey(atTso.fill, false);
    for (const auto& [key, text] : texts) {
      if (key == "Tso" || key == "ShellFluidName") continue;
      EXPECT_NEAR(Number(text), Number(same.at(key)), 1e-4 * std::fabs(Number(text))) << key;
    }
  }
}

// The name field gets the chosen name where it is empty; the case key of
// the side names the fluid as its reader reads it back (ShellFluid for the
// boiling side, with Pc, M and ShellMixture emptied; TubeFluid for the
// heating side), and the checks read from it the very constants the older
// keys Pc and M (a component's, to the 6 digits they were written with) or
// ShellMixture (a mixture's) gave them.
TEST(FluidFill, TheNameFieldAndTheCaseKeyNamingTheFluid) {
  using Keys = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    ChosenFluid fluid;
    WaterSide side;
    const char* nameBefore;
    std::optional<std::string> name;  // written, or not
    Keys checks;                      // by key
    Keys older;                       // the keys that gave the checks the fluid before
  };
  const Keys emptied = {{"Pc", ""}, {"M", ""}, {"ShellMixture", ""}};
  const auto boiling = [&](const char* fluid) {
    Keys keys = emptied;
    keys["ShellFluid"] = fluid;
    return keys;
  };
  const Case cases[] = {
      {"toluene",
       Pure("tol"
            "uene"),
       WaterSide::Boiling,
       "",
       "トルエン",
       boiling("toluene"),
       {{"Pc", "41.6013"}, {"M", "92.141"}}},
      {"a typed name stays",
       Pure("toluene"),
       WaterSide::Boiling,
       "溶剤",
       std::nullopt,
       boiling("toluene"),
       {{"Pc", "41.6013"}, {"M", "92.141"}}},
      {"propane/n-butane",
       kPropaneButane,
       WaterSide::Boiling,
       "\u3000",
       "プロパン 0.3, ノルマルブタン 0.7",
       boiling("propane 0.3, n-butane 0.7"),
       {{"ShellMixture", "propane 0.3, n-butane 0.7"}}},
      {"mass fractions",
       Mixed({{"propane", "0.5"}, {"n-butane", "0.5"}}, props::FractionBasis::mass),
       WaterSide::Boiling,
       "",
       "mass: プロパン 0.5, ノルマルブタン 0.5",
       boiling("mass: propane 0.5, n-butane 0.5"),
       {{"ShellMixture", "propane 0.5686111464376205, n-butane 0.4313888535623795"}}},
      {"the heating side",
       Pure("toluene"),
       WaterSide::Heating,
       "",
       "トルエン",
       {{"TubeFluid", "toluene"}},
       {}},
      {"a hot liquid mixture",
       Mixed({{"toluene", "0.4"}, {"p-xylene", "0.6"}}, props::FractionBasis::mass),
       WaterSide::Heating,
       "",
       "mass: トルエン 0.4, パラキシレン 0.6",
       {{"TubeFluid", "mass: toluene 0.4, p-xylene 0.6"}},
       {}},
  };
  const auto checkTexts = [](const Keys& keys) {
    CheckTexts texts{};
    for (const auto& [key, text] : keys) texts[*FindCheckKey(key)] = text;
    return texts;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormTexts form = Form("1", "2", " 60", " 100");
    form.edit[c.side == WaterSide::Boiling ? kShellFluidNameEdit : kTubeFluidNameEdit] =
        c.nameBefore;
    const ChosenFill chosen = FillChosenFluid(form, c.side, c.fluid, FillPoint::kAtTso);
    ASSERT_TRUE(chosen.fill.filled()) << chosen.fill.line;
    const auto texts = ByKey(chosen.fill, false);
    const std::string nameKey = c.side == WaterSide::Boiling ? "ShellFluidName" : "TubeFluidName";
    EXPECT_EQ(texts.contains(nameKey) ? std::optional(texts.at(nameKey)) : std::nullopt, c.name);
    EXPECT_EQ(chosen.fill.line.ends_with(nameKey), c.name.has_value()) << chosen.fill.line;
    Keys checks;
    for (const auto& [index, text] : chosen.checks)
      checks[std::string(kCheckKeys[index].key)] = text;
    EXPECT_EQ(checks, c.checks);
    // Each a text the case keys take (an empty one is no key).
    for (const auto& [index, text] : chosen.checks) {
      if (!text.empty()) {
        EXPECT_EQ(CheckKeyTextError(index, text), std::nullopt) << text;
      }
    }
    if (c.older.empty()) continue;
    const CheckInputs now = ReadCheckInputs(checkTexts(c.checks), false);
    const CheckInputs before = ReadCheckInputs(checkTexts(c.older), false);
    ASSERT_TRUE(now.fluid.Pc && before.fluid.Pc && now.fluid.M && before.fluid.M);
    EXPECT_NEAR(*now.fluid.Pc / *before.fluid.Pc, 1, 5e-6);
    EXPECT_NEAR(*now.fluid.M / *before.fluid.M, 1, 5e-6);
    ASSERT_EQ(now.mixture.size(), before.mixture.size());
    for (std::size_t i = 0; i < now.mixture.size(); ++i) {
      EXPECT_EQ(now.mixture[i].name, before.mixture[i].name);
      EXPECT_NEAR(now.mixture[i].moleFraction, before.mixture[i].moleFraction, 1e-15);
    }
  }
}

TEST(FluidFill, TheSearchNarrowsAsTheUserTypes) {
  struct Case {
    const char* typed;
    std::vector<std::string> english;
  };
  const Case cases[] = {
      {"tol", {"toluene"}},
      {"トルエン", {"toluene"}},
      {"ＴＯＬ", {"toluene"}},
      {"xylene", {"o-xylene", "m-xylene", "p-xylene"}},
      {"ブタン", {"n-butane", "isobutane", "isopentane"}},  // 2-メチルブタン
      {"n-but", {"n-butane", "1-butanol"}},
      {"kerosene", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const ComponentChoice& choice : SearchComponents(c.typed))
      found.emplace_back(choice.english);
    EXPECT_EQ(found, c.english) << c.typed;
  }
  EXPECT_EQ(SearchComponents("").size(), props::ComponentLibrary().size());
  EXPECT_EQ(SearchComponents("トルエン")[0].japanese, "トルエン");
}

// A fill of a fluid on a form, and the line it says.
struct LineCase {
  const char* what;
  ChosenFluid fluid;
  FormTexts form;
  WaterSide side;
  FillPoint point;
  const char* line;
};

// A refused fill writes no text and no check key; its line says why.
TEST(FluidFill, RefusalsFillNothingAndSayWhy) {
  // clang-format off
  const LineCase cases[] = {
      {"no number", Pure("toluene"), Form("1", "2", " abc", " 100"), WaterSide::Boiling,
       FillPoint::kAtTso,
       "★ 蒸発側蒸気温度（℃）の「abc」ではトルエンの物性値を入れられません"
       "（温度を数値で入れてください）"},
      {"above Tc", Pure("toluene"), Form("1", "2", " 320", " 100"), WaterSide::Boiling,
       FillPoint::kAtTso,
       "★ 蒸発側蒸気温度（℃）の「320」ではトルエンの物性値を入れられません（臨界温度 318.6 ℃ "
       "未満）"},
      {"outside a correlation", Pure("toluene"), Form("1", "2", " 120", " 100"), WaterSide::Boiling,
       FillPoint::kAtTso,
       "★ 蒸発側蒸気温度（℃）の「120」ではトルエンの物性値を入れられません（液動粘度の相関式の範囲 "
       "-94.97～110.63 ℃）"},
      {"a component above its Tc", kPropaneButane, Form("1", "2", " 100", " 100"),
       WaterSide::Boiling, FillPoint::kAtTso,
       "★ 蒸発側蒸気温度（℃）の「100」ではこの混合液の物性値を入れられません（プロパンの臨界温度 "
       "96.68 ℃ 未満）"},
      {"degrees typed as kelvin", Pure("toluene"), Form("2", "2", " 110", " 100"), WaterSide::Boiling,
       FillPoint::kAtTso,
       "★ 蒸発側蒸気温度（℃）の「110」ではトルエンの物性値を入れられません（蒸気圧の相関式の範囲 "
       "178.18～591.75 K）"},
      {"sum", Mixed({{"propane", "0.3"}, {"n-butane", "0.6"}}), Form("1", "2", " 20", " 100"),
       WaterSide::Boiling, FillPoint::kAtTso,
       "★ 分率の和が 0.9 です：和が 1 になるように直してください（許容差 1E-06）"},
      {"negative", Mixed({{"propane", "1.2"}, {"n-butane", "-0.2"}}), Form("1", "2", " 20", " 100"),
       WaterSide::Boiling, FillPoint::kAtTso, "★ 成分 2（ノルマルブタン）の分率が負です（-0.2）"},
      {"not a number", Mixed({{"propane", "0.3"}, {"n-butane", "0.7a"}}),
       Form("1", "2", " 20", " 100"), WaterSide::Boiling, FillPoint::kAtTso,
       "★ 成分 2（ノルマルブタン）の分率「0.7a」を数値として読めません"},
      {"twice", Mixed({{"propane", "0.3"}, {"プロパン", "0.7"}}), Form("1", "2", " 20", " 100"),
       WaterSide::Boiling, FillPoint::kAtTso, "★ プロパンが二度選ばれています：一度にしてください"},
      {"nothing chosen", ChosenFluid{}, Form("1", "2", " 20", " 100"), WaterSide::Boiling,
       FillPoint::kAtTso, "★ 成分が選ばれていません：一覧から選んでください"},
      {"a condensing mixture", kPropaneButane, Form("1", "1", " 20", " 40"), WaterSide::Heating,
       FillPoint::kAtTso,
       "★ 混合物は一つの温度で凝縮しないので、加熱側の飽和蒸気にできません："
       "純成分を選ぶか、顕熱流体にしてください"},
      {"no bubble point at Ps", kPropaneButane, Form("1", "2", " 20", " 100", " 80"),
       WaterSide::Boiling, FillPoint::kAtPs,
       "★ 蒸発側蒸気圧力（kg/cm2）の「80」ではこの混合液の沸点を求められません（沸点の求まる圧力 "
       "0.000119619～23.1102 kg/cm2 未満）"},
      {"Ps not positive", Pure("toluene"), Form("1", "2", " 20", " 100", " 0"), WaterSide::Boiling,
       FillPoint::kAtPs,
       "★ 蒸発側蒸気圧力（kg/cm2）の「0」ではトルエンの沸点を求められません"
       "（正の数値を入れてください）"},
      // At the bubble point of Ps the line names the temperature found.
      {"toluene at 1 atm", Pure("toluene"), Form("1", "2", " 110", " 100", " 1.03323"),
       WaterSide::Boiling, FillPoint::kAtPs,
       "★ 蒸発側蒸気圧力（kg/cm2）の「1.03323」ではトルエン（沸点 110.679 ℃）の物性値を"
       "入れられません（液動粘度の相関式の範囲 -94.97～110.63 ℃）"},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ChosenFill chosen = FillChosenFluid(c.form, c.side, c.fluid, c.point);
    EXPECT_FALSE(chosen.fill.filled());
    EXPECT_TRUE(chosen.checks.empty());
    EXPECT_EQ(chosen.fill.line, c.line);
  }
}

TEST(FluidFill, TheLineSaysWhatWhereAndHow) {
  const ChosenFluid hotLiquid =
      Mixed({{"toluene", "0.4"}, {"p-xylene", "0.6"}}, props::FractionBasis::mass);
  // clang-format off
  const LineCase cases[] = {
      {"at Tso", Pure("toluene"), Form("1", "2", " 110", " 100"), WaterSide::Boiling,
       FillPoint::kAtTso,
       "★ 蒸発側の物性値を 110 ℃ の飽和液・飽和蒸気のトルエンとして物性ライブラリから入れました："
       "Ps Cs Ks Be Ds Dvs Hfs Vs Bv ShellFluidName"},
      {"at Ps", Pure("toluene"), Form("1", "2", " 110", " 100", " 0.5"), WaterSide::Boiling,
       FillPoint::kAtPs,
       "★ 蒸発側の物性値を 0.5 kg/cm2 の沸点 86.9859 ℃ の飽和液・飽和蒸気のトルエンとして"
       "物性ライブラリから入れました：Tso Cs Ks Be Ds Dvs Hfs Vs Bv ShellFluidName"},
      {"a mixture", kPropaneButane, Form("1", "2", " 20", " 100"), WaterSide::Boiling,
       FillPoint::kAtTso,
       "★ 蒸発側の物性値を 20 ℃ の沸点にある混合液（プロパン 0.3, ノルマルブタン 0.7、モル分率）"
       "として物性ライブラリから入れました（沸点圧 4.04662 kg/cm2・露点 32.923 ℃・沸騰範囲 "
       "12.923 K、ラウールの法則と理想溶液の混合則による）：Ps Cs Ks Be Ds Dvs Hfs Vs Bv "
       "ShellFluidName"},
      {"a mixture in SI", kPropaneButane, Form("2", "2", " 293.15", " 100"), WaterSide::Boiling,
       FillPoint::kAtTso,
       "★ 蒸発側の物性値を 293.15 K（20 ℃） の沸点にある混合液（プロパン 0.3, ノルマルブタン "
       "0.7、モル分率）として物性ライブラリから入れました（沸点圧 0.396838 MPa・露点 306.073 K・"
       "沸騰範囲 12.923 K、ラウールの法則と理想溶液の混合則による）：Ps Cs Ks Be Ds Dvs Hfs Vs "
       "Bv ShellFluidName"},
      {"condensing", Pure("toluene"), Form("1", "1", " 20", " 100"), WaterSide::Heating,
       FillPoint::kAtTso,
       "★ 加熱側の物性値を 100 ℃ の飽和液・飽和蒸気のトルエンとして物性ライブラリから入れました："
       "Ct Kt Dt Dvt Hft Vt TubeFluidName"},
      {"a hot liquid", hotLiquid, Form("1", "2", " 20", " 100"), WaterSide::Heating,
       FillPoint::kAtTso,
       "★ 加熱側の物性値を 100 ℃ の混合液（トルエン 0.4, パラキシレン 0.6、質量分率）として"
       "物性ライブラリから入れました（理想溶液の混合則による）：Ct Kt Dt Vt TubeFluidName"},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    EXPECT_EQ(FillChosenFluid(c.form, c.side, c.fluid, c.point).fill.line, c.line) << c.what;
  }
}

}  // namespace
}  // namespace kettle

namespace kettle {
namespace {

// A temperature below 0 ℃ keeps its sign in the lines (the named fluid's
// fill of kettle-calc --fluid and the chooser's): propane boils at -20 ℃.
TEST(FluidFill, ATemperatureBelowZeroKeepsItsSign) {
  FormTexts form = Form("1", "2", " -20", " 100");
  form.edit[kShellFluidNameEdit] = "propane";
  const std::optional<NamedFluidFill> named = FillNamedFluid(form, WaterSide::Boiling);
  ASSERT_TRUE(named);
  EXPECT_TRUE(named->fill.line.starts_with("★ 蒸発側の物性値を -20 ℃ の")) << named->fill.line;
  const ChosenFill chosen =
      FillChosenFluid(form, WaterSide::Boiling, Pure("propane"), FillPoint::kAtTso);
  EXPECT_TRUE(chosen.fill.line.starts_with("★ 蒸発側の物性値を -20 ℃ の")) << chosen.fill.line;
}

}  // namespace
}  // namespace kettle
