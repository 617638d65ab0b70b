// The plausibility warnings: which typed values raise which warning, which
// results the open balance, and the header's examples.
#include "calc/plausibility.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "calc/input_fields.h"
#include "calc/inputs.h"
#include "calc/model.h"
#include "calc/sample_case.h"
#include "calc/water_fill.h"
#include "tests/pinched_cases.h"

namespace kettle {
namespace {

struct WarningCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> typed;  // key, text
  std::vector<std::string> codes;
};

TEST(PlausibilityWarnings, NameTheValuesAnEngineerMostLikelyDidNotMean) {
  const WarningCase cases[] = {
      {"the sample", {}, {}},
      {"triangular 30", {{"Deg", " 30"}}, {}},
      {"square 45", {{"Deg", " 45"}, {"Layout", "      2"}}, {}},
      {"square 90", {{"Deg", " 90"}, {"Layout", "      2"}}, {}},
      {"square 30 (TEMA's rotated square)",
       {{"Deg", " 30"}, {"Layout", "      2"}},
       {"deg-layout"}},
      {"triangular 90", {{"Deg", " 90"}}, {"deg-layout"}},
      {"no layout angle: the input check says so", {{"Deg", ""}}, {}},
      {"Di = Do", {{"Di", " 17"}}, {"diameters"}},
      {"Di > Do", {{"Di", " 20"}}, {"diameters"}},
      {"a negative count and length", {{"Nt", " -5"}, {"TL", "-2000"}}, {"negative"}},
      {"a negative flow", {{"Win", " -50"}}, {"negative"}},
      {"Pz 1", {{"Pz", " 1"}}, {"pitch"}},
      {"surface tension in N/m", {{"Be", " 0.0657"}}, {"tension-unit"}},
      {"full-width digits are read as typed", {{"Pz", "０．９"}}, {"pitch"}},
      {"two at once", {{"Di", " 18"}, {"Pz", " 0.95"}}, {"diameters", "pitch"}},
  };
  for (const WarningCase& c : cases) {
    FormTexts texts = SampleFormTexts({});
    for (const auto& [key, text] : c.typed) {
      texts.edit[static_cast<std::size_t>(FindInputField(key)->edit)] = text;
    }
    std::vector<std::string> codes;
    for (const PlausibilityWarning& w : PlausibilityWarnings(texts)) codes.push_back(w.code);
    EXPECT_EQ(codes, c.codes) << c.what;
  }
}

std::size_t At(const char* key);

TEST(PlausibilityWarnings, TheHeadersExamples) {
  FormTexts texts = SampleFormTexts({});
  texts.edit[7] = " 30";
  texts.edit[89] = "      2";
  texts.edit[2] = " 17";
  const std::vector<PlausibilityWarning> w = PlausibilityWarnings(texts);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].text, "注意: 配列角度 30° は正方配列（45° か 90°）に合いません");
  EXPECT_EQ(w[1].text, "注意: 管内径 17 mm が管外径 17 mm 以上です");
  EXPECT_EQ(w[0].english, "warning: layout angle 30° does not fit the square layout (45° or 90°)");
  EXPECT_EQ(w[1].english,
            "warning: tube inside diameter 17 mm is not below the outside diameter 17 mm");
  EXPECT_EQ(JoinedWarnings(w), w[0].text + "; " + w[1].text);
  EXPECT_EQ(JoinedWarnings(w, Language::En), w[0].english + "; " + w[1].english);
  EXPECT_EQ(&w[1].In(Language::Ja), &w[1].text);
  EXPECT_EQ(JoinedWarnings({}), "");
}

// Each warning in English: the same figures as the Japanese line, the
// keys of a list joined by the language's comma.
TEST(PlausibilityWarnings, InEnglishTheSameFigures) {
  struct Row {
    std::vector<std::pair<const char*, const char*>> typed;  // key, text
    const char* ja;
    const char* en;
  };
  const Row rows[] = {
      {{{"Deg", " 45"}},
       "注意: 配列角度 45° は三角配列（30° か 60°）に合いません",
       "warning: layout angle 45° does not fit the triangular layout (30° or 60°)"},
      {{{"Nt", " -100"}, {"TL", " -1"}},
       "注意: 負の値があります（TL、Nt）",
       "warning: negative values (TL, Nt)"},
      {{{"Pz", " 0.9"}},
       "注意: ピッチ比 Pz 0.9 は 1 以下です（管が接します）",
       "warning: pitch ratio Pz 0.9 is 1 or less (the tubes touch)"},
      {{{"Be", " 0.0657"}},
       "注意: 表面張力 0.0657 kg/m は大きすぎます（N/m で入力していませんか。kg/m = N/m ÷ 9.8）",
       "warning: surface tension 0.0657 kg/m is too large (typed in N/m? kg/m = N/m ÷ 9.8)"},
      {{{"ShellFluidName", "水"}},
       "注意: Ps 1 は水の値 0.203391 と 392 % 違います",
       "warning: Ps 1 is 392 % off the value of 水, 0.203391"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ja);
    FormTexts texts = SampleFormTexts({});
    for (const auto& [key, text] : row.typed) {
      texts.edit[key == std::string("ShellFluidName") ? kShellFluidNameEdit : At(key)] = text;
    }
    const std::vector<PlausibilityWarning> w = PlausibilityWarnings(texts);
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w[0].text, row.ja);
    EXPECT_EQ(w[0].english, row.en);
  }
}

// The keys of the fluid-property warnings, in their order.
std::vector<std::string> FluidKeys(const FormTexts& texts) {
  std::vector<std::string> keys;
  for (const PlausibilityWarning& w : PlausibilityWarnings(texts)) {
    if (w.code == "fluid-property")
      keys.push_back(w.text.substr(w.text.find(' ') + 1,
                                   w.text.find(' ', w.text.find(' ') + 1) - w.text.find(' ') - 1));
  }
  return keys;
}

std::size_t At(const char* key) {
  const InputField* f = FindInputField(key);
  return f == nullptr ? 0 : static_cast<std::size_t>(f->edit);
}

TEST(PlausibilityWarnings, TypedPropertiesThatContradictTheNamedFluid) {
  // The sample's Ps 1 kgf/cm2 at Tso 60 against water's 0.203391.
  FormTexts texts = SampleFormTexts({});
  EXPECT_TRUE(FluidKeys(texts).empty());
  texts.edit[kShellFluidNameEdit] = "水";
  const std::vector<PlausibilityWarning> w = PlausibilityWarnings(texts);
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w[0].text, "注意: Ps 1 は水の値 0.203391 と 392 % 違います");
  EXPECT_EQ(FluidKeys(texts), (std::vector<std::string>{"Ps", "Dvs", "Bv"}));
  struct Row {
    const char* fluid;  // the name field, the side filled from it
    WaterSide side;
    const char* key;
    double factor;  // the filled value times this
    bool warns;
  };
  const Row rows[] = {
      {"水", WaterSide::Boiling, "Ds", 1.04, false},
      {"水", WaterSide::Boiling, "Ds", 1.06, true},
      {"water", WaterSide::Boiling, "Hfs", 0.94, true},
      {"水", WaterSide::Boiling, "Ks", 1.2, false},
      {"水", WaterSide::Boiling, "Ks", 1.3, true},
      {"toluene", WaterSide::Boiling, "Ps", 1.06, true},
      {"トルエン", WaterSide::Boiling, "Vs", 0.7, true},
      {"Toluene", WaterSide::Boiling, "Be", 0.8, false},
      {"水", WaterSide::Heating, "Dt", 0.9, true},
      {"n-hexane", WaterSide::Heating, "Kt", 1.1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.fluid) + " " + row.key);
    FormTexts t = SampleFormTexts({});
    t.edit[row.side == WaterSide::Boiling ? kShellFluidNameEdit : kTubeFluidNameEdit] = row.fluid;
    const std::optional<NamedFluidFill> named = FillNamedFluid(t, row.side);
    ASSERT_TRUE(named && named->fill.filled());
    for (const FilledText& f : named->fill.texts) t.edit[static_cast<std::size_t>(f.edit)] = f.text;
    EXPECT_TRUE(FluidKeys(t).empty());
    t.edit[At(row.key)] = PropertyText(std::stod(t.edit[At(row.key)]) * row.factor);
    EXPECT_EQ(FluidKeys(t),
              row.warns ? std::vector<std::string>{row.key} : std::vector<std::string>{});
  }
  // A name the library does not know warns of nothing.
  texts.edit[kShellFluidNameEdit] = "kerosene";
  EXPECT_TRUE(FluidKeys(texts).empty());
  EXPECT_FALSE(FillNamedFluid(texts, WaterSide::Boiling));
}

struct BalanceRow {
  const char* what;
  float qk, qt, qs;
  CalcRoute route;
  std::optional<std::string> text;
  std::optional<std::string> english = std::nullopt;  // where the row checks it
};

TEST(OpenBalanceWarning, TellsHowFarTheDutiesOfASettledGivenIterationAreApart) {
  constexpr CalcRoute kGiven = CalcRoute::Given;
  const BalanceRow rows[] = {
      {"the header's example", 0.885f, 1, 0.885f * 1.13f, kGiven,
       "注意: 熱収支が 13 % 合っていません（Qk/Qt=0.885、Qs/Qk=1.13）",
       "warning: the heat balance is 13 % open (Qk/Qt=0.885, Qs/Qk=1.13)"},
      {"the header's closed balance", 0.9995f, 1, 0.9995f * 1.0005f, kGiven, std::nullopt},
      {"Qk/Qt alone, just past the tolerance", 1.002f, 1, 1.002f, kGiven,
       "注意: 熱収支が 0.2 % 合っていません（Qk/Qt=1.002、Qs/Qk=1）"},
      {"Qs/Qk alone", 1, 1, 1.01f, kGiven,
       "注意: 熱収支が 1 % 合っていません（Qk/Qt=1、Qs/Qk=1.01）"},
      {"far apart: whole per cent", 0.2f, 1, 1, kGiven,
       "注意: 熱収支が 400 % 合っていません（Qk/Qt=0.2、Qs/Qk=5）"},
      {"the damped retry's results", 0.885f, 1, 1, CalcRoute::DampedRetry, std::nullopt},
      {"the outlet search's results", 0.885f, 1, 1, CalcRoute::OutletSearch, std::nullopt},
      {"no duty to compare with", 1, 0, 1, kGiven, std::nullopt},
  };
  for (const BalanceRow& row : rows) {
    SCOPED_TRACE(row.what);
    DesignCase dc;
    dc.Qk = row.qk;
    dc.Qt = row.qt;
    dc.Qs = row.qs;
    const std::optional<PlausibilityWarning> w = OpenBalanceWarning(dc, row.route);
    ASSERT_EQ(w.has_value(), row.text.has_value());
    if (w) {
      EXPECT_EQ(w->code, "balance");
      EXPECT_EQ(w->text, *row.text);
      if (row.english) {
        EXPECT_EQ(w->english, *row.english);
      }
    }
  }
}

// A pinched case whose given iteration settles with the balance open, and
// the eight samples, whose balances close.
TEST(OpenBalanceWarning, FollowsTheResultsOfAPinchedCaseNotOfTheSamples) {
  std::vector<std::pair<FormTexts, std::optional<std::string>>> cases = {
      {testing::SampleWith(testing::kFinSensibleSi, testing::kOpenBalanceCase),
       "注意: 熱収支が 15 % 合っていません（Qk/Qt=0.8667、Qs/Qk=1.154）"},
  };
  for (const SampleVariant& v : kSampleVariants)
    cases.emplace_back(SampleFormTexts(v), std::nullopt);
  for (const auto& [texts, text] : cases) {
    InputOutcome in = ReadAndCheckInputs(texts);
    ASSERT_TRUE(std::holds_alternative<DesignCase>(in));
    DesignCase dc = std::get<DesignCase>(in);
    const CalcOutcome out = RunCalculation(dc);
    ASSERT_EQ(out.end, CalcEnd::Finished);
    EXPECT_EQ(out.route, CalcRoute::Given);
    if (dc.HeatMode == 2) {
      EXPECT_EQ(dc.Fdn, dc.Fd);  // the divisor settled too
    }
    const std::optional<PlausibilityWarning> w = OpenBalanceWarning(dc, out.route);
    EXPECT_EQ(w ? std::optional<std::string>(w->text) : std::nullopt, text);
  }
}

}  // namespace
}  // namespace kettle
