// The bundle's heat-flux margin: the worked example of the sensible-heat
// sample as rated, Palen's factor at its bound, the 70 % limit, and the
// shown texts in both unit systems.
#include "calc/heat_flux.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <optional>
#include <string>
#include <variant>

#include "calc/inputs.h"
#include "calc/model.h"
#include "calc/sample_case.h"
#include "display/heat_flux_text.h"
#include "tests/results/results_fixture.h"

namespace kettle {
namespace {

using testing::HandSetCase;

DesignCase RatedSample(bool si) {
  InputOutcome in = ReadAndCheckInputs(
      SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, si ? Units::Si : Units::Engineering}));
  DesignCase dc = std::get<DesignCase>(in);
  RunCalculation(dc);
  return dc;
}

// Worked by hand from the sample's figures, with the model's own 3.14 in
// As and TB: Qk = 150158.9 kcal/h over As = 3.14 · 0.017 · 2 · 100 =
// 10.676 m2 gives q = 150158.9 · 1.163 / 10.676 = 16357.7 W/m2 (14065
// kcal/m2h). Zuber with Hfs = 563 · 4186.8 J/kg (the kilocalorie of 1.163
// W per kcal/h), Dvs = 0.3, Ds = 983 kg/m3, σ = 0.0067 · 9.80665 = 0.065705
// N/m: (σ g Δρ)^0.25 = 633.19^0.25 = 5.0163, q_max = 0.131 · 2357168 ·
// 0.54772 · 5.0163 = 848412 W/m2. TB = 2 · 1.25 · 0.017 · (100 sin 60° /
// 3.14)^0.5 = 0.22320 m, ψ_b = π · TB · 2 / As = 0.13136, φ_b = 0.40721,
// q_max,bundle = 345482 W/m2, 4.735 %.
TEST(HeatFluxMargin, WorkedExampleOfTheSensibleSample) {
  for (const bool si : {false, true}) {
    const std::optional<HeatFluxMargin> m = BundleHeatFluxMargin(RatedSample(si));
    ASSERT_TRUE(m.has_value());
    EXPECT_NEAR(m->q, 16357.7, 1.0);
    EXPECT_NEAR(m->qMaxFlat, 848412, 10);
    EXPECT_NEAR(m->bundleFactor, 0.40721, 0.00002);
    EXPECT_NEAR(m->qMaxBundle, 345482, 10);
    EXPECT_NEAR(m->ratio, 0.0473475, 0.000001);
  }
}

struct MarginCase {
  const char* what;
  float Qk;
  float As;
  double bundleFactor;
  double ratio;
};

void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.what; }

class Margin : public ::testing::TestWithParam<MarginCase> {};

// The hand-set case: TB = 0.25 m, TL = 2 m and the sample's properties.
TEST_P(Margin, FollowsTheDutyAndTheBundleFactor) {
  const MarginCase& c = GetParam();
  DesignCase dc = HandSetCase(2, 1, 1);
  dc.Qk = c.Qk;
  dc.As = c.As;
  const std::optional<HeatFluxMargin> m = BundleHeatFluxMargin(dc);
  ASSERT_TRUE(m.has_value());
  EXPECT_NEAR(m->bundleFactor, c.bundleFactor, 0.00001);
  EXPECT_NEAR(m->ratio, c.ratio, 0.00001);
  EXPECT_NEAR(m->qMaxBundle, m->bundleFactor * m->qMaxFlat, 1e-6 * m->qMaxFlat);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Margin,
    ::testing::Values(MarginCase{"hand-set duty", 563000, 10.68f, 0.455943, 0.158489},
                      MarginCase{"just under 70 %", 2480000, 10.68f, 0.455943, 0.698141},
                      MarginCase{"over 70 %", 2815000, 10.68f, 0.455943, 0.792446},
                      // ψ_b = π · 0.25 · 2 / 1 = 1.57: φ_b stops at 1.
                      MarginCase{"bundle factor at its bound", 563000, 1.0f, 1.0, 0.771758}));

struct NoMarginCase {
  const char* what;
  float DesignCase::*field;
  float value;
};

void PrintTo(const NoMarginCase& c, std::ostream* os) { *os << c.what; }

class NoMargin : public ::testing::TestWithParam<NoMarginCase> {};

TEST_P(NoMargin, IsClaimedForACaseWithoutAMaximum) {
  DesignCase dc = HandSetCase(2, 1, 1);
  dc.*GetParam().field = GetParam().value;
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(BundleHeatFluxMargin(dc), std::nullopt);
  EXPECT_EQ(MakeHeatFluxText(dc), std::nullopt);
  // No division by zero or invalid operation on the way.
  EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoMargin,
                         ::testing::Values(NoMarginCase{"no area", &DesignCase::As, 0},
                                           NoMarginCase{"vapour as dense as the liquid",
                                                        &DesignCase::Dvs, 983},
                                           NoMarginCase{"no latent heat", &DesignCase::Hfs, 0},
                                           NoMarginCase{"no vapour density", &DesignCase::Dvs, 0},
                                           NoMarginCase{"no surface tension", &DesignCase::Be, 0},
                                           NoMarginCase{"a negative area", &DesignCase::As, -1},
                                           NoMarginCase{"no duty", &DesignCase::Qk, 0}));

struct TextCase {
  const char* what;
  float Qk;
  float unitSys;
  const char* text;
  bool overLimit;
  const char* english = nullptr;  // kettle-calc's default, where the row checks it
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class ShownText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShownText, InTheUnitSystemOfTheCase) {
  const TextCase& c = GetParam();
  DesignCase dc = HandSetCase(2, 1, c.unitSys);
  dc.Qk = c.Qk;
  const std::optional<HeatFluxText> shown = MakeHeatFluxText(dc);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->text, c.text);
  EXPECT_EQ(shown->overLimit, c.overLimit);
  if (c.english) {
    EXPECT_EQ(MakeHeatFluxText(dc, Language::En)->text, c.english);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownText,
    ::testing::Values(
        TextCase{"engineering", 563000, 1, "熱流束 52715 kcal/m2h（最大熱流束の 15.8 %）", false},
        TextCase{"SI", 563000, 2, "熱流束 61.3 kW/m2（最大熱流束の 15.8 %）", false},
        TextCase{"SI just under 70 %", 2480000, 2, "熱流束 270.1 kW/m2（最大熱流束の 69.8 %）",
                 false},
        TextCase{"engineering over 70 %", 2815000, 1,
                 "熱流束 263577 kcal/m2h（最大熱流束の 79.2 %、70 % を超えています）", true},
        TextCase{"SI over 70 %", 2815000, 2,
                 "熱流束 306.5 kW/m2（最大熱流束の 79.2 %、70 % を超えています）", true,
                 "heat flux 306.5 kW/m2 (79.2 % of the maximum heat flux, above 70 %)"}));

TEST(ShownText, OfTheRatedSample) {
  EXPECT_EQ(MakeHeatFluxText(RatedSample(true))->text, "熱流束 16.4 kW/m2（最大熱流束の 4.7 %）");
  EXPECT_EQ(MakeHeatFluxText(RatedSample(false))->text,
            "熱流束 14065 kcal/m2h（最大熱流束の 4.7 %）");
  EXPECT_EQ(MakeHeatFluxText(RatedSample(true), Language::En)->text,
            "heat flux 16.4 kW/m2 (4.7 % of the maximum heat flux)");
  EXPECT_EQ(MakeHeatFluxText(RatedSample(false), Language::En)->text,
            "heat flux 14065 kcal/m2h (4.7 % of the maximum heat flux)");
}

}  // namespace
}  // namespace kettle
