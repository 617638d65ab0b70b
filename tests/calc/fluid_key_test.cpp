// The fluid keys ShellFluid and TubeFluid: the one reader of a fluid's text,
// the boiling liquid's two keys against each other, a varied mole fraction,
// the constants of the second opinion, and the fill and warnings of the side
// a key names.
#include "calc/fluid_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "calc/check_inputs.h"
#include "calc/input_fields.h"
#include "calc/plausibility.h"
#include "calc/sample_case.h"
#include "calc/water_fill.h"
#include "props/components.h"
#include "props/pure_component.h"
#include "text/numtext.h"

namespace kettle {
namespace {

struct ParseRow {
  const char* text;
  bool water;
  std::vector<const char*> members;  // display names
  std::vector<double> mole;
  const char* refusal;  // empty where read
};

TEST(FluidKey, OneReaderForWaterAComponentOrAMixture) {
  const ParseRow rows[] = {
      {"water", true, {}, {}, ""},
      {" 水 ", true, {}, {}, ""},
      {"純水", true, {}, {}, ""},
      {"Water", true, {}, {}, ""},
      {"toluene", false, {"toluene"}, {1}, ""},
      {"トルエン", false, {"toluene"}, {1}, ""},
      {"Toluene", false, {"toluene"}, {1}, ""},
      {"N-Butane", false, {"n-butane"}, {1}, ""},
      {"propane 0.3, n-butane 0.7", false, {"propane", "n-butane"}, {0.3, 0.7}, ""},
      {"mole: プロパン 0.3, ノルマルブタン 0.7", false, {"propane", "n-butane"}, {0.3, 0.7}, ""},
      {"mass: propane 0.3, n-butane 0.7",
       false,
       {"propane", "n-butane"},
       {0.3609805, 0.6390195},
       ""},
      {"propane 0.3, n-butane 0.6",
       false,
       {},
       {},
       "the fractions sum to 0.9, not 1 (within 1e-6): correct them or have them normalised"},
      {"propane 0.3, n-butane 0.7000001", false, {"propane", "n-butane"}, {0.3, 0.7000001}, ""},
      {"propane 0.3, n-butane 0.70001",
       false,
       {},
       {},
       "the fractions sum to 1.00001, not 1 (within 1e-6): correct them or have them normalised"},
      {"propane -0.3, n-butane 1.3",
       false,
       {},
       {},
       "the fraction of component 1 is negative (-0.3)"},
      {"propane, n-butane 0.7",
       false,
       {},
       {},
       "\"propane\" is no component with its fraction (\"propane 0.3, n-butane 0.7\")"},
      {"kerosene",
       false,
       {},
       {},
       "\"kerosene\" is not a component of the library (kettle-calc --properties --list names "
       "them)"},
      {"water 0.5, ethanol 0.5",
       false,
       {},
       {},
       "\"water\" is not a component of the library (kettle-calc --properties --list names "
       "them)"},
  };
  for (const ParseRow& row : rows) {
    SCOPED_TRACE(row.text);
    const KeyFluid f = ParseKeyFluid(row.text);
    EXPECT_EQ(f.refusal, row.refusal);
    if (!f) continue;
    EXPECT_EQ(f.water, row.water);
    ASSERT_EQ(f.rows.size(), row.members.size());
    for (std::size_t i = 0; i < f.rows.size(); ++i) {
      EXPECT_EQ(props::DisplayName(f.rows[i]->english), row.members[i]);
      EXPECT_NEAR(f.composition.mole[i], row.mole[i], 1e-7);
    }
    EXPECT_EQ(f.Mixture(), row.members.size() > 1);
  }
}

TEST(FluidKey, TheCheckKeysTakeItsTexts) {
  const std::size_t tube = *FindCheckKey("TubeFluid");
  EXPECT_EQ(tube, kTubeFluidKeyIndex);
  for (const std::size_t key : {kShellFluidKeyIndex, tube}) {
    for (const char* good : {"water", "toluene", "トルエン", "propane 0.3, n-butane 0.7"}) {
      EXPECT_FALSE(CheckKeyTextError(key, good)) << good;
    }
    EXPECT_EQ(CheckKeyTextError(key, "propane 0.3, n-butane 0.6"),
              "wants water, a component of the library or a mixture of them: the fractions sum "
              "to 0.9, not 1 (within 1e-6): correct them or have them normalised");
  }
}

// A component's Pc and M are the library row's; a mixture's Kay's, with
// its members for the boiling range, as ShellMixture gives them.
TEST(FluidKey, ShellFluidGivesTheSecondOpinionsConstants) {
  CheckTexts check{};
  check[kShellFluidKeyIndex] = "toluene";
  const props::PureComponent& toluene = *props::FindComponent("toluene");
  CheckInputs in = ReadCheckInputs(check, false);
  EXPECT_EQ(in.fluid.Pc, toluene.constants.criticalPascal);
  EXPECT_EQ(in.fluid.M, toluene.constants.molarMass);
  EXPECT_TRUE(in.mixture.empty());

  CheckTexts older{};
  older[kShellMixtureKeyIndex] = "propane 0.3, n-butane 0.7";
  const CheckInputs byMixture = ReadCheckInputs(older, false);
  for (const char* text :
       {"propane 0.3, n-butane 0.7", "mass: propane 0.245369, n-butane 0.754631"}) {
    check[kShellFluidKeyIndex] = text;
    in = ReadCheckInputs(check, false);
    ASSERT_EQ(in.mixture.size(), 2u) << text;
    // The mass fractions are the mole ones to 6 digits.
    EXPECT_NEAR(*in.fluid.Pc / *byMixture.fluid.Pc, 1, 1e-5) << text;
    EXPECT_NEAR(*in.fluid.M / *byMixture.fluid.M, 1, 1e-5) << text;
    EXPECT_NEAR(in.mixture[0].moleFraction, 0.3, 1e-5) << text;
  }
  // Both keys given: ShellFluid is read.
  check[kShellFluidKeyIndex] = "n-butane 0.7, propane 0.3";
  check[kShellMixtureKeyIndex] = "propane 0.3, n-butane 0.7";
  in = ReadCheckInputs(check, false);
  EXPECT_EQ(in.mixture[0].name, "n-butane");
  // Pc typed stands in place of the fluid's own.
  check[2] = "40";
  EXPECT_EQ(ReadCheckInputs(check, false).fluid.Pc, 40 * kPascalPerKgfPerCm2);
}

TEST(FluidKey, ShellFluidAndShellMixtureMustNameOneLiquid) {
  struct Row {
    const char* fluid;
    const char* mixture;
    bool contradicts;
  };
  const Row rows[] = {
      {"propane 0.3, n-butane 0.7", "propane 0.3, n-butane 0.7", false},
      {"n-butane 0.7, propane 0.3", "propane 0.3, n-butane 0.7", false},
      {"プロパン 0.3, ブタン 0.7", "propane 0.3, n-butane 0.7", false},
      {"propane 0.3000005, n-butane 0.6999995", "propane 0.3, n-butane 0.7", false},
      {"propane 0.31, n-butane 0.69", "propane 0.3, n-butane 0.7", true},
      {"toluene", "propane 0.3, n-butane 0.7", true},
      {"water", "propane 0.3, n-butane 0.7", true},
      {"propane 0.3, isobutane 0.7", "propane 0.3, n-butane 0.7", true},
      {"", "propane 0.3, n-butane 0.7", false},
      {"toluene", "", false},
  };
  for (const Row& row : rows) {
    CheckTexts check{};
    check[kShellFluidKeyIndex] = row.fluid;
    check[kShellMixtureKeyIndex] = row.mixture;
    const std::optional<std::string> line = BoilingLiquidContradiction(check);
    EXPECT_EQ(line.has_value(), row.contradicts) << row.fluid;
  }
  CheckTexts check{};
  check[kShellFluidKeyIndex] = "toluene";
  check[kShellMixtureKeyIndex] = "propane 0.3, n-butane 0.7";
  EXPECT_EQ(BoilingLiquidContradiction(check),
            "ShellFluid = toluene and ShellMixture = propane 0.3, n-butane 0.7 name different "
            "boiling liquids: give one of them");
}

TEST(FluidKey, AVariedMoleFractionScalesTheOthers) {
  struct Row {
    const char* fluid;    // ShellFluid
    const char* mixture;  // ShellMixture
    const char* member;
    const char* x;
    const char* fluidAfter;  // nullptr: refused
    const char* mixtureAfter;
  };
  const Row rows[] = {
      {"propane 0.3, n-butane 0.7", "", "propane", "0.2", "propane 0.2, n-butane 0.8", ""},
      {"propane 0.3, n-butane 0.7", "", "n-butane", "0.9", "propane 0.1, n-butane 0.9", ""},
      {"propane 0.3, n-butane 0.7", "", "ブタン", "1", "propane 0, n-butane 1", ""},
      {"mass: propane 0.5, n-butane 0.5", "", "propane", "0.5", "propane 0.5, n-butane 0.5", ""},
      {"propane 0.2, isobutane 0.2, n-butane 0.6", "", "n-butane", "0.2",
       "propane 0.4, isobutane 0.4, n-butane 0.2", ""},
      {"", "propane 0.3, n-butane 0.7", "propane", "0.6", "", "propane 0.6, n-butane 0.4"},
      {"propane 1, n-butane 0", "", "propane", "0.5", nullptr, ""},
      {"propane 1, n-butane 0", "", "propane", "1", "propane 1, n-butane 0", ""},
      {"toluene", "", "propane", "0.5", nullptr, ""},
      {"propane 0.3, n-butane 0.7", "", "toluene", "0.5", nullptr, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.fluid) + row.mixture + " x:" + row.member + "=" + row.x);
    CheckTexts check{};
    check[kShellFluidKeyIndex] = row.fluid;
    check[kShellMixtureKeyIndex] = row.mixture;
    const std::optional<std::string> refused = SetMoleFraction(check, row.member, row.x);
    if (row.fluidAfter == nullptr) {
      EXPECT_TRUE(refused);
      continue;
    }
    ASSERT_FALSE(refused) << *refused;
    EXPECT_EQ(check[kShellFluidKeyIndex], row.fluidAfter);
    EXPECT_EQ(check[kShellMixtureKeyIndex], row.mixtureAfter);
    // What is written reads back, its fractions summing to 1.
    const KeyFluid back = ParseKeyFluid(check[*BoilingMixtureKey(check)]);
    EXPECT_TRUE(back) << back.refusal;
  }
  CheckTexts toluene{};
  toluene[kShellFluidKeyIndex] = "toluene";
  EXPECT_EQ(SetMoleFraction(toluene, "propane", "0.5"),
            "x:propane: the case's ShellFluid or ShellMixture names no mixture");
  CheckTexts c3c4{};
  c3c4[kShellFluidKeyIndex] = "propane 0.3, n-butane 0.7";
  EXPECT_EQ(SetMoleFraction(c3c4, "toluene", "0.5"),
            "x:toluene: the case's mixture (propane 0.3, n-butane 0.7) holds no toluene");
  for (const char* bad : {"1.5", "-0.1", "x", ""}) {
    EXPECT_EQ(FractionTextError(bad), "wants a mole fraction from 0 to 1") << bad;
  }
  EXPECT_FALSE(FractionTextError("0"));
  EXPECT_EQ(FractionKeyMember("x:propane"), "propane");
  EXPECT_FALSE(FractionKeyMember("Tso"));
  EXPECT_FALSE(FractionKeyError("x:propane"));
  EXPECT_EQ(FractionKeyError("x:kerosene"),
            "\"kerosene\" is not a component of the library (kettle-calc --properties --list "
            "names them)");
}

// --- The fill of the side a key names ------------------------------------------

std::string Typed(const FormTexts& texts, const NamedFluidFill& named, const char* key) {
  const InputField* f = FindInputField(key);
  for (const FilledText& t : named.fill.texts) {
    if (t.edit == f->edit) return t.text;
  }
  (void)texts;
  return "";
}

double Value(const FormTexts& texts, const NamedFluidFill& named, const char* key) {
  return *WholeNumber(Typed(texts, named, key));
}

// The boiling mixture at Tso: Ps is the bubble pressure there, so that the
// bubble point at the filled Ps is Tso again (Raoult's law with the
// library's vapour pressures); the liquid by the mixing rules.
TEST(FluidKeyFill, ABoilingMixtureIsFilledAtItsBubblePressureAtTso) {
  for (const bool si : {false, true}) {
    SCOPED_TRACE(si ? "SI" : "engineering");
    FormTexts texts =
        SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, si ? Units::Si : Units::Engineering});
    texts.edit[9] = si ? "333.15" : "60";  // Tso
    texts.check[kShellFluidKeyIndex] = "propane 0.3, n-butane 0.7";
    const std::optional<NamedFluidFill> named = FillNamedFluid(texts, WaterSide::Boiling);
    ASSERT_TRUE(named && named->fill.filled());
    EXPECT_EQ(named->fill.texts.size(), 9u) << named->fill.line;
    EXPECT_EQ(named->name, "propane 0.3, n-butane 0.7");
    const double pa = Value(texts, *named, "Ps") * (si ? 1e6 : kPascalPerKgfPerCm2);
    const std::optional<MixtureBoiling> b =
        MixtureBoilingAt(ParseKeyFluid(texts.check[kShellFluidKeyIndex]).Members(), pa);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->bubble, 333.15, 1e-3);  // Ps printed to 6 digits
    // Each member's own liquid at 60 ℃ brackets the mixture's.
    const auto c3 = props::SaturatedComponent(*props::FindComponent("propane"), 333.15);
    const auto c4 = props::SaturatedComponent(*props::FindComponent("n-butane"), 333.15);
    const double ds = Value(texts, *named, "Ds");
    EXPECT_LT(c3->liquidDensity.value, ds);
    EXPECT_LT(ds, c4->liquidDensity.value);
    // Raoult: sum xi psat_i.
    const double raoult = 0.3 * c3->mpa.value + 0.7 * c4->mpa.value;
    EXPECT_NEAR(Value(texts, *named, "Ps"), si ? raoult : raoult / 0.0980665, 1e-5 * raoult * 11);
    // The bubble's vapour, yi = xi psat_i / p, is denser than the ideal gas
    // of its mean molar mass by 1/Z, a real gas's some 10 to 25 % there.
    const double p = raoult * 1e6;
    const double y3 = 0.3 * c3->mpa.value * 1e6 / p;
    const double my = y3 * 44.097 + (1 - y3) * 58.124;
    const double ideal = p * my / (props::kMolarGasConstant * 333.15);
    const double dvs = Value(texts, *named, "Dvs");
    EXPECT_GT(dvs, 1.1 * ideal);
    EXPECT_LT(dvs, 1.25 * ideal);
    EXPECT_GT(Value(texts, *named, "Bv"), 0);
    EXPECT_NE(
        named->fill.line.find("propane 0.3, n-butane "
                              "0.7として物性ライブラリから入れました（混合則、ラウールの法則）：Ps "
                              "Cs Ks Be Ds Dvs Hfs Vs Bv"),
        std::string::npos)
        << named->fill.line;
  }
}

// The key comes before the name field; the heating side's TubeFluid is the
// liquid at Tti in sensible heating; a mixture cannot be the condensing
// steam; a temperature above a member's critical one names the member.
TEST(FluidKeyFill, TheKeyNamesTheSideBeforeItsNameField) {
  FormTexts texts = SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering});
  texts.edit[kTubeFluidNameEdit] = "水";
  texts.check[kTubeFluidKeyIndex] = "toluene";
  std::optional<NamedFluidFill> named = FillNamedFluid(texts, WaterSide::Heating);
  ASSERT_TRUE(named && named->fill.filled());
  EXPECT_EQ(named->name, "toluene");
  FormTexts byName = texts;
  byName.check[kTubeFluidKeyIndex] = "";
  byName.edit[kTubeFluidNameEdit] = "toluene";
  EXPECT_EQ(FillNamedFluid(byName, WaterSide::Heating)->fill.texts.size(),
            named->fill.texts.size());
  EXPECT_EQ(Typed(texts, *named, "Dt"),
            Typed(byName, *FillNamedFluid(byName, WaterSide::Heating), "Dt"));

  texts.check[kTubeFluidKeyIndex] = "toluene 0.5, ethylbenzene 0.5";
  named = FillNamedFluid(texts, WaterSide::Heating);
  ASSERT_TRUE(named && named->fill.filled()) << named->fill.line;
  EXPECT_EQ(named->fill.texts.size(), 4u);  // Ct Kt Dt Vt
  EXPECT_NE(named->fill.line.find("の液のtoluene 0.5, ethylbenzene 0.5として"), std::string::npos)
      << named->fill.line;

  FormTexts steam = SampleFormTexts({Heating::Steam, Tubes::Plain, Units::Engineering});
  steam.check[kTubeFluidKeyIndex] = "toluene 0.5, ethylbenzene 0.5";
  named = FillNamedFluid(steam, WaterSide::Heating);
  ASSERT_TRUE(named);
  EXPECT_FALSE(named->fill.filled());
  EXPECT_EQ(
      named->fill.line,
      "★ 加熱側のtoluene 0.5, ethylbenzene 0.5は混合物です：凝縮する蒸気としては入れられません"
      "（顕熱流体でのみ入れます）");

  FormTexts hot = SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering});
  hot.edit[9] = "100";  // above propane's 96.68 ℃
  hot.check[kShellFluidKeyIndex] = "propane 0.3, n-butane 0.7";
  named = FillNamedFluid(hot, WaterSide::Boiling);
  ASSERT_TRUE(named);
  EXPECT_FALSE(named->fill.filled());
  EXPECT_NE(named->fill.line.find("ではpropane 0.3, n-butane 0.7の物性値を入れられません（propane "
                                  "の臨界温度 96.68 ℃ 未満）"),
            std::string::npos)
      << named->fill.line;
  // A name field never names a mixture.
  FormTexts field = SampleFormTexts({});
  field.edit[kShellFluidNameEdit] = "propane 0.3, n-butane 0.7";
  EXPECT_FALSE(FillNamedFluid(field, WaterSide::Boiling));
}

// TubeFluid and ShellFluid name the fluid the typed values are compared
// with, as the name fields do.
TEST(FluidKeyFill, TheKeysFluidIsWhatTypedValuesAreComparedWith) {
  FormTexts texts = SampleFormTexts({});
  EXPECT_TRUE(PlausibilityWarnings(texts).empty());
  texts.check[kShellFluidKeyIndex] = "water";
  std::vector<PlausibilityWarning> w = PlausibilityWarnings(texts);
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w[0].text, "注意: Ps 1 はwaterの値 0.203391 と 392 % 違います");

  FormTexts tube = SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering});
  tube.check[kTubeFluidKeyIndex] = "toluene";
  w = PlausibilityWarnings(tube);
  const bool dt = std::any_of(w.begin(), w.end(), [](const PlausibilityWarning& p) {
    return p.code == "fluid-property" && p.text.starts_with("注意: Dt ") &&
           p.text.find("はtolueneの値") != std::string::npos;
  });
  EXPECT_TRUE(dt) << JoinedWarnings(w);
}

}  // namespace
}  // namespace kettle
