// The checks beside the results: Sinnott's vapour-space rules and the
// textbook boiling correlations. Every expected figure was computed apart
// from this code (by hand and with /usr/bin/python3 from the formulas as
// published); the correlations' worked numbers are the documented examples
// of the `ht` library (ht.boiling_nucleic: McNelly, Montinsky, Cooper, Zuber).
#include "calc/shell_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "calc/check_inputs.h"
#include "calc/formulas.h"
#include "calc/heat_flux.h"
#include "tests/calc/fp_flags.h"

namespace kettle {
namespace {

// --- The correlations, at ht's worked numbers -------------------------------

struct CorrelationRow {
  const char* what;
  double value;
  double expected;
  double tolerance;
};

void PrintTo(const CorrelationRow& r, std::ostream* os) { *os << r.what; }

class Correlation : public ::testing::TestWithParam<CorrelationRow> {};

TEST_P(Correlation, GivesThePublishedNumber) {
  EXPECT_NEAR(GetParam().value, GetParam().expected, GetParam().tolerance);
}

// Water at 1 atm, ht's examples: Te = 4.3 K, P = 101325 Pa, Pc = 22048320 Pa.
// The heat-flux forms at q = h Te give the same h: 1185.0509 * 4.3 =
// 5095.7188 W/m2 (Mostinski), 1558.1436 * 4.3 = 6700.0174 W/m2 (Cooper).
INSTANTIATE_TEST_SUITE_P(
    Ht, Correlation,
    ::testing::Values(
        CorrelationRow{"Mostinski at Te 4.3 K", MostinskiAtSuperheat(4.3, 101325, 22048320),
                       1185.05, 0.005},
        CorrelationRow{"Mostinski at q = h Te", MostinskiAtHeatFlux(5095.7188, 101325, 22048320),
                       1185.05, 0.005},
        CorrelationRow{"Cooper at Te 4.3 K, Rp 1 um",
                       CooperAtSuperheat(4.3, 101325, 22048320, 18.02, 1), 1558.14, 0.005},
        CorrelationRow{"Cooper at q = h Te",
                       CooperAtHeatFlux(6700.0174, 101325, 22048320, 18.02, 1), 1558.14, 0.005},
        // A rougher surface (Rp 10 um) lowers the exponent of Pr by 0.2: at
        // Pr = 0.0045956 the coefficient grows by Pr^-0.2 = 2.93448.
        CorrelationRow{"Cooper, Rp 10 um, against Rp 1 um",
                       CooperAtHeatFlux(6700.0174, 101325, 22048320, 18.02, 10) /
                           CooperAtHeatFlux(6700.0174, 101325, 22048320, 18.02, 1),
                       2.93448, 0.00005},
        CorrelationRow{"Zuber, K 0.149 (Serth's example)",
                       ZuberMaximumHeatFlux(0.149, 8.2e-3, 272e3, 567, 18.09), 444307.2, 0.05},
        // ht's McNelly at the same point is 533.806 W/m2K with the exponents
        // 1/0.31 and 0.69/0.31; the model's form rounds them to 3.22 and 2.22
        // and takes kcal units (cp 4180/4186.8, Hvap 2.25e6/4186.8, P
        // 101325/98066.5 kg/cm2, k 0.688/1.163, sigma 0.0588/9.80665 kg/m),
        // which gives 526.565 W/m2K, 1.4 % below.
        CorrelationRow{"the model's McNelly at ht's McNelly example",
                       McNellyNucleateBoiling(1, 4180 / 4186.8, 2.25e6 / 4186.8, 101325 / 98066.5,
                                              0.688 / 1.163, 0.0588 / 9.80665, 958, 0.597, 4.3, 1)
                               .value() *
                           1.163,
                       526.565, 0.01},
        CorrelationRow{"tube wall 17/15 mm, Km 340", TubeWallResistance(0.017, 0.015, 340),
                       3.129079e-6, 1e-12}));

// --- Sinnott's vapour space ---------------------------------------------------

TEST(VapourSpace, LimitAndChordAsPublishedAndByHand) {
  EXPECT_NEAR(SinnottSurfaceVelocityLimit(958, 0.597), 8.00922, 0.00001);
  EXPECT_NEAR(SinnottSurfaceVelocityLimit(983, 0.3), 11.44669, 0.00001);
  EXPECT_DOUBLE_EQ(ChordWidth(1.0, 0.5), 1.0);
  EXPECT_NEAR(ChordWidth(1.0, 0.25), 0.866025, 1e-6);
  EXPECT_EQ(ChordWidth(1.0, 1.0), 0);
  EXPECT_EQ(ChordWidth(1.0, 0), 0);
}

struct ShellRow {
  const char* what;
  std::optional<double> shell;  // a shell to check, or the smallest
  double vapour, rhoL, rhoV, bundle, length;
  double level, diameter, velocity;
  VapourSpaceCriterion governs;
  bool meets;
  CheckState freeboard, velocityState, state;
};

void PrintTo(const ShellRow& r, std::ostream* os) { *os << r.what; }

class Shell : public ::testing::TestWithParam<ShellRow> {};

TEST_P(Shell, SizesOrChecksTheShell) {
  const ShellRow& r = GetParam();
  const std::optional<VapourSpace> v =
      r.shell ? CheckShell(*r.shell, r.vapour, r.rhoL, r.rhoV, r.bundle, r.length)
              : SmallestShell(r.vapour, r.rhoL, r.rhoV, r.bundle, r.length);
  ASSERT_TRUE(v.has_value());
  EXPECT_NEAR(v->level, r.level, 1e-9);
  EXPECT_NEAR(v->shell, r.diameter, 1e-5);
  EXPECT_NEAR(v->freeboard, r.diameter - r.level, 1e-5);
  EXPECT_NEAR(v->velocity, r.velocity, 1e-5);
  EXPECT_NEAR(v->ratio, v->velocity / v->limit, 1e-12);
  EXPECT_NEAR(v->limit, SinnottSurfaceVelocityLimit(r.rhoL, r.rhoV), 1e-12);
  EXPECT_EQ(v->governs, r.governs);
  EXPECT_EQ(v->meets, r.meets);
  EXPECT_EQ(v->freeboardState, r.freeboard);
  EXPECT_EQ(v->velocityState, r.velocityState);
  EXPECT_EQ(v->state, r.state);
}

// Level = 0.05 + bundle + 0.05. Velocity = vapour / rhoV / (chord * length).
// 0.1 kg/s of steam at 1 atm over a 0.5 m bundle 2 m long: 0.16750 m3/s;
// by entrainment the width need only be 0.16750 / (8.00922 * 2) = 0.010457
// m, so the freeboard sets D = 0.85 m; chord 2 (0.6 * 0.25)^0.5 = 0.774597.
// 3 kg/s at 0.1 kg/m3 over a 0.3 m bundle 1 m long: 30 m3/s, width 30 /
// 19.999 = 1.500075 m, D = 0.4 + 1.500075^2 / 1.6 = 1.806391 m.
// A checked shell is near the rules under 275 mm of freeboard or above 90 %
// of the allowed velocity: 0.86 m over the first case leaves 0.26 m (chord
// 2 (0.6 * 0.26)^0.5 = 0.789937, 0.106024 m/s); 1.96 m over the second
// gives a chord of 2 (0.4 * 1.56)^0.5 = 1.579873 m, 18.98886 m/s, 94.9 %.
// 2 m over the first leaves 1.4 m (chord 1.833030, 0.045691 m/s); 0.6 m
// over the second fails both (0.2 m, chord 0.565685, 53.03301 m/s); a shell
// at or below the level holds no surface (velocity 0).
constexpr CheckState P = CheckState::Pass, N = CheckState::Near, F = CheckState::Fail;
constexpr VapourSpaceCriterion kFree = VapourSpaceCriterion::Freeboard,
                               kEntr = VapourSpaceCriterion::Entrainment,
                               kLevel = VapourSpaceCriterion::LiquidLevel;
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sinnott, Shell,
    ::testing::Values(
        //       what                                     shell         vapour rhoL  rhoV   bundle length level diameter velocity governs meets  freeboard velocity state
        ShellRow{"smallest, freeboard governs",           std::nullopt, 0.1,   958,  0.597, 0.5,   2,     0.6,  0.85,    0.108123, kFree,  true,  N, P, N},
        ShellRow{"smallest, entrainment governs",         std::nullopt, 3,     1000, 0.1,   0.3,   1,     0.4,  1.806391, 19.999,  kEntr,  true,  P, N, N},
        ShellRow{"a shell with too little freeboard",     0.8,          0.1,   958,  0.597, 0.5,   2,     0.6,  0.8,     0.120886, kFree,  false, F, P, F},
        // Chord of 1.2 m at 0.4 m: 2 (0.4 * 0.8)^0.5 = 1.131371; 30 / 1.131371.
        ShellRow{"a shell too small for the vapour",      1.2,          3,     1000, 0.1,   0.3,   1,     0.4,  1.2,     26.51650, kEntr,  false, P, F, F},
        ShellRow{"a freeboard under 275 mm is near",      0.86,         0.1,   958,  0.597, 0.5,   2,     0.6,  0.86,    0.106024, kFree,  true,  N, P, N},
        ShellRow{"a velocity above 90 % is near",         1.96,         3,     1000, 0.1,   0.3,   1,     0.4,  1.96,    18.98886, kEntr,  true,  P, N, N},
        ShellRow{"a shell with room to spare passes",     2,            0.1,   958,  0.597, 0.5,   2,     0.6,  2,       0.045691, kFree,  true,  P, P, P},
        ShellRow{"a shell failing both",                  0.6,          3,     1000, 0.1,   0.3,   1,     0.4,  0.6,     53.03301, kEntr,  false, F, F, F},
        ShellRow{"a shell below the liquid level",        0.5,          0.1,   958,  0.597, 0.5,   2,     0.6,  0.5,     0,        kLevel, false, F, F, F},
        ShellRow{"a shell whose top is the liquid level", 0.6,          0.1,   958,  0.597, 0.5,   2,     0.6,  0.6,     0,        kLevel, false, F, F, F}));
// clang-format on

TEST(VapourSpace, FiguresThatGiveNoNumberGiveNoSizingAndNoFault) {
  testing::FpFlagWatch flags;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(SmallestShell(0, 958, 0.597, 0.5, 2));    // no vapour
  EXPECT_FALSE(SmallestShell(0.1, 958, 0, 0.5, 2));      // no vapour density
  EXPECT_FALSE(SmallestShell(0.1, 0.5, 0.597, 0.5, 2));  // liquid lighter than vapour
  EXPECT_FALSE(SmallestShell(0.1, 958, 0.597, 0, 2));    // no bundle
  EXPECT_FALSE(SmallestShell(0.1, 958, 0.597, 0.5, 0));  // no tube length
  EXPECT_FALSE(SmallestShell(nan, 958, 0.597, 0.5, 2));
  EXPECT_FALSE(SmallestShell(0.1, inf, 0.597, 0.5, 2));
  EXPECT_FALSE(CheckShell(0.5, 0, 958, 0.597, 0.5, 2));  // below the level, but no vapour
  EXPECT_FALSE(CheckShell(0, 0.1, 958, 0.597, 0.5, 2));
  EXPECT_TRUE(flags.Clean());
}

// --- On a design case -----------------------------------------------------------

// A rated case by hand: plain tubes 17/15 mm, 2 m, 100 of them (As =
// 3.14 * 0.017 * 2 * 100 = 10.676 m2), Km 40 kcal/mhC, Qk 150000 kcal/h,
// Hs 2000 and KO 400 kcal/m2hC, Ws 270 kg/h, Ps 0.2 kg/cm2.
DesignCase HandRated(float unitSys) {
  DesignCase dc{};
  dc.UnitSys = unitSys;
  dc.TL = 2, dc.Do = 0.017f, dc.Di = 0.015f, dc.Nt = 100, dc.Km = 40;
  dc.As = 10.676f, dc.Qk = 150000, dc.Hs = 2000, dc.KO = 400;
  dc.Ws = 270, dc.Ds = 983, dc.Dvs = 0.13f, dc.TB = 0.2232f;
  dc.Ps = 0.2f;
  return dc;
}

TEST(BoilingOpinion, AtTheCasesHeatFluxWithWatersConstants) {
  const DesignCase dc = HandRated(1);
  ShellFluidConstants water{kWaterCriticalPressure, kWaterMolarMass, 1};
  const std::optional<BoilingOpinion> o = BoilingOpinionOf(dc, water);
  ASSERT_TRUE(o.has_value());
  // q = 150000 * 1.163 / 10.676 = 16340.39 W/m2; P = 0.2 * 98066.5 = 19613.3 Pa.
  EXPECT_NEAR(o->q, 16340.39, 0.05);
  EXPECT_NEAR(o->pressure, 19613.3, 0.01);
  EXPECT_NEAR(o->hsModel, 2326, 0.01);
  // Mostinski: 0.00417 * 22064^0.69 * 16340.39^0.7 * F(0.000888928) =
  // 2012.964; Cooper: 55 * Pr^0.12 * (-log10 Pr)^-0.55 * 18.015268^-0.5 *
  // 16340.39^0.67 = 2008.346 (python3, from the published forms).
  ASSERT_TRUE(o->Of("Mostinski") && o->Of("Cooper"));
  EXPECT_NEAR(*o->Of("Mostinski"), 2012.964, 0.005);
  EXPECT_NEAR(*o->Of("Cooper"), 2008.346, 0.005);
  // Wall: 0.017 ln(17/15) / (2 * 40) = 2.659717e-5 m2hC/kcal, / 1.163 =
  // 2.286945e-5 m2K/W; KO 465.2 W/m2K with it 1 / (1/465.2 + 2.286945e-5) = 460.30.
  ASSERT_TRUE(o->wallResistance && o->koWithWall);
  EXPECT_NEAR(*o->wallResistance, 2.286945e-5, 1e-10);
  EXPECT_NEAR(*o->koWithWall, 460.30, 0.01);
}

TEST(BoilingOpinion, NoConstantsNoCorrelationsAndNoFault) {
  testing::FpFlagWatch flags;
  DesignCase dc = HandRated(1);
  const std::optional<BoilingOpinion> none = BoilingOpinionOf(dc, {});
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->Of("Mostinski") || none->Of("Cooper"));
  EXPECT_TRUE(none->koWithWall.has_value());
  // Pc without M: Mostinski alone.
  const auto pcOnly = BoilingOpinionOf(dc, {kWaterCriticalPressure, std::nullopt, 1});
  ASSERT_TRUE(pcOnly.has_value());
  EXPECT_TRUE(pcOnly->Of("Mostinski") && !pcOnly->Of("Cooper"));
  // A pressure at or above the critical one gives no reduced-pressure form.
  const auto low = BoilingOpinionOf(dc, {10000.0, 18.0, 1});
  ASSERT_TRUE(low.has_value());
  EXPECT_FALSE(low->Of("Mostinski") || low->Of("Cooper"));
  // A wall as thick as the tube (Di = Do) gives no wall figures.
  dc.Di = dc.Do;
  const auto thin = BoilingOpinionOf(dc, {});
  ASSERT_TRUE(thin.has_value());
  EXPECT_FALSE(thin->koWithWall);
  // No duty, no outside area: nothing.
  dc.Qk = 0;
  EXPECT_FALSE(BoilingOpinionOf(dc, {}));
  dc = HandRated(1);
  dc.As = 0;
  EXPECT_FALSE(BoilingOpinionOf(dc, {}));
  EXPECT_TRUE(flags.Clean());
}

TEST(BoilingOpinion, ThePressureAsTyped) {
  // Ps is held as typed in kg/cm2, or as MPa / 0.1 in SI.
  EXPECT_NEAR(ShellPressurePascal(HandRated(1)), 19613.3, 0.01);
  EXPECT_NEAR(ShellPressurePascal(HandRated(2)), 20000, 0.01);
}

TEST(VapourSpace, OfADesignCase) {
  // 270 kg/h = 0.075 kg/s over 0.13 kg/m3 = 0.576923 m3/s; level 0.3232 m,
  // the freeboard sets D = 0.5732 m; chord 2 (0.3232 * 0.25)^0.5 = 0.568507,
  // surface 1.137015 m2, 0.507402 m/s.
  const std::optional<VapourSpace> v = VapourSpaceOf(HandRated(1), std::nullopt);
  ASSERT_TRUE(v.has_value());
  EXPECT_NEAR(v->shell, 0.5732, 1e-6);
  EXPECT_NEAR(v->velocity, 0.507402, 1e-5);
  EXPECT_EQ(v->governs, VapourSpaceCriterion::Freeboard);
}

// --- The check keys -----------------------------------------------------------------

TEST(CheckKeys, TextsAndFigures) {
  EXPECT_EQ(FindCheckKey("Dshell"), 0u);
  EXPECT_EQ(FindCheckKey("Rp"), 4u);
  EXPECT_FALSE(FindCheckKey("dshell"));
  EXPECT_FALSE(CheckKeyTextError(0, "600"));
  EXPECT_EQ(CheckKeyTextError(0, "-5"), "wants a positive number (mm)");
  EXPECT_EQ(CheckKeyTextError(2, "1,5"), "wants a positive number (kg/cm2 | MPa)");
  EXPECT_FALSE(CheckKeyTextError(1, "water"));
  EXPECT_EQ(CheckKeyTextError(1, "oil"),
            "wants water, a component of the library or a mixture of them: \"oil\" is not a "
            "component of the library (kettle-calc --properties --list names them)");

  FormTexts texts;
  texts.check = {"600", "water", "", "", "0.4", "", ""};
  CheckInputs in = ReadCheckInputs(texts.check, false);
  EXPECT_EQ(in.shell, 0.6);
  EXPECT_EQ(in.fluid.Pc, kWaterCriticalPressure);
  EXPECT_EQ(in.fluid.M, kWaterMolarMass);
  EXPECT_EQ(in.fluid.Rp, 0.4);
  // Pc and M given stand in place of water's; Pc in the unit of Ps.
  texts.check = {"", "water", "37.96", "58.12", "", ""};
  in = ReadCheckInputs(texts.check, true);
  EXPECT_EQ(in.fluid.Pc, 37.96e6);
  EXPECT_EQ(in.fluid.M, 58.12);
  EXPECT_EQ(in.fluid.Rp, kDefaultRoughness);
  EXPECT_NEAR(*ReadCheckInputs(texts.check, false).fluid.Pc, 37.96 * 98066.5, 1e-6);
}

// --- A boiling mixture: its range and Palen and Small's factor ----------------

// fm = exp(-0.0083 range), by hand; the ranges below are Raoult's law with
// Perry's Table 2-8 vapour pressures of propane and n-butane (the library's
// rows), solved apart by bisection in python3.
TEST(MixtureFactor, PalenAndSmallOverTheBoilingRange) {
  EXPECT_NEAR(PalenSmallFactor(13.5), 0.894000, 1e-6);
  EXPECT_EQ(PalenSmallFactor(0), 1);
  EXPECT_NEAR(PalenSmallFactor(60), 0.607745, 1e-6);
  EXPECT_TRUE(std::isnan(PalenSmallFactor(-1)));
  EXPECT_TRUE(std::isnan(PalenSmallFactor(std::numeric_limits<double>::infinity())));

  const std::vector<MixtureMember> c3c4{{"propane", 0.3}, {"n-butane", 0.7}};
  struct Row {
    double P, bubble, dew, range;
  };
  for (const Row& r :
       {Row{101325, 252.2220, 265.6652, 13.4433}, Row{980665, 328.7311, 341.3994, 12.6683}}) {
    const std::optional<MixtureBoiling> b = MixtureBoilingAt(c3c4, r.P);
    ASSERT_TRUE(b) << r.P;
    EXPECT_NEAR(b->bubble, r.bubble, 1e-3) << r.P;
    EXPECT_NEAR(b->dew, r.dew, 1e-3) << r.P;
    EXPECT_NEAR(b->range, r.range, 1e-3) << r.P;
  }
  EXPECT_FALSE(MixtureBoilingAt({{"propane", 0.3}, {"oil", 0.7}}, 101325));
  // Kay: 0.3 * 4.21347 + 0.7 * 3.76994 MPa, 0.3 * 44.097 + 0.7 * 58.124.
  const auto pcM = MixturePcAndM(c3c4);
  ASSERT_TRUE(pcM);
  EXPECT_NEAR(pcM->first, 3902999, 1);
  EXPECT_NEAR(pcM->second, 53.9159, 1e-4);
}

TEST(MixtureFactor, TheTypedMixture) {
  const TypedMixture m = ParseMixture("propane 0.3, n-butane 0.7");
  ASSERT_TRUE(m) << m.refusal;
  ASSERT_EQ(m.members.size(), 2u);
  EXPECT_EQ(m.members[1].name, "n-butane");
  EXPECT_EQ(m.members[1].moleFraction, 0.7);
  EXPECT_TRUE(ParseMixture(" Propane 0.3 ,N-Butane  0.7 "));
  // The fluid keys' reader: a stated basis, Japanese names, one member.
  const TypedMixture mass = ParseMixture("mass: プロパン 0.245369, ブタン 0.754631");
  ASSERT_TRUE(mass) << mass.refusal;
  EXPECT_EQ(mass.members[0].name, "propane");
  EXPECT_NEAR(mass.members[0].moleFraction, 0.3, 1e-5);  // the mass fractions to 6 digits
  EXPECT_TRUE(ParseMixture("propane 1"));
  struct Row {
    const char* text;
    const char* refusal;
  };
  const char* form = "wants \"name fraction\" pairs between commas (propane 0.3, n-butane 0.7)";
  for (const Row& r : {
           Row{"propane 0.3, n-butane 0.6",
               "the fractions sum to 0.9, not 1 (within 1e-6): correct them or have them "
               "normalised"},
           Row{"propane 0.3, oil 0.7", "\"oil\" is not a component of the library"},
           Row{"propane", form},
           Row{"propane 0.3,", form},
           Row{"propane x, n-butane 0.7", form},
           Row{"", form},
       }) {
    EXPECT_EQ(ParseMixture(r.text).refusal, r.refusal) << r.text;
  }
}

TEST(MixtureFactor, BesideHsForAMixtureOnly) {
  DesignCase dc = HandRated(1);
  dc.Ps = 10;  // kgf/cm2: 980665 Pa
  const std::vector<MixtureMember> c3c4{{"propane", 0.3}, {"n-butane", 0.7}};
  const auto mixed = BoilingOpinionOf(dc, {}, c3c4);
  ASSERT_TRUE(mixed && mixed->boiling && mixed->mixtureFactor && mixed->hsMixture);
  EXPECT_NEAR(mixed->boiling->range, 12.6683, 1e-3);
  EXPECT_NEAR(*mixed->mixtureFactor, 0.900192, 1e-5);
  EXPECT_NEAR(*mixed->hsMixture, 0.900192 * 2326, 0.02);
  EXPECT_NEAR(mixed->hsModel, 2326, 0.01);  // the model's own stays
  // A pure liquid, one member, or a mixture outside its correlations: none.
  for (const auto& members :
       {std::vector<MixtureMember>{}, std::vector<MixtureMember>{{"propane", 1}}}) {
    const auto pure = BoilingOpinionOf(dc, {}, members);
    ASSERT_TRUE(pure);
    EXPECT_FALSE(pure->boiling || pure->mixtureFactor || pure->hsMixture);
  }
  dc.Ps = 1000;  // above both critical points
  const auto over = BoilingOpinionOf(dc, {}, c3c4);
  ASSERT_TRUE(over);
  EXPECT_FALSE(over->boiling || over->mixtureFactor);
}

TEST(CheckKeys, ShellMixtureGivesTheMembersAndKaysConstants) {
  EXPECT_EQ(FindCheckKey("ShellMixture"), 5u);
  EXPECT_FALSE(CheckKeyTextError(5, "propane 0.3, n-butane 0.7"));
  EXPECT_EQ(CheckKeyTextError(5, "propane 0.3, oil 0.7"),
            "\"oil\" is not a component of the library");
  FormTexts texts;
  texts.check = {"", "", "", "", "", "propane 0.3, n-butane 0.7"};
  CheckInputs in = ReadCheckInputs(texts.check, false);
  ASSERT_EQ(in.mixture.size(), 2u);
  EXPECT_NEAR(*in.fluid.Pc, 3902999, 1);
  EXPECT_NEAR(*in.fluid.M, 53.9159, 1e-4);
  // Pc and M typed stand in place of Kay's.
  texts.check = {"", "", "40", "50", "", "propane 0.3, n-butane 0.7"};
  in = ReadCheckInputs(texts.check, false);
  EXPECT_NEAR(*in.fluid.Pc, 40 * 98066.5, 1e-6);
  EXPECT_EQ(in.fluid.M, 50);
  EXPECT_EQ(in.mixture.size(), 2u);
  // None given, or a refused text: a pure liquid.
  texts.check = {"", "water", "", "", "", ""};
  EXPECT_TRUE(ReadCheckInputs(texts.check, false).mixture.empty());
  texts.check = {"", "", "", "", "", "propane 0.3"};
  EXPECT_TRUE(ReadCheckInputs(texts.check, false).mixture.empty());
}

// --- The rows of the second opinions ----------------------------------------------

// Each row of kBoilingCorrelations at its worked example, and what it
// needs: a row without its test here fails, and so does a row whose
// function or needs are another's.
TEST(BoilingCorrelations, EachRowAtItsWorkedExampleAndWithoutWhatItNeeds) {
  struct Row {
    const char* name;
    double q, P;
    ShellFluidConstants fluid;
    double h;                                  // W/(m2 K), the header's example
    std::vector<ShellFluidConstants> missing;  // fluids that lack what the row needs
  };
  const ShellFluidConstants noM{kWaterCriticalPressure, std::nullopt, 1};
  const Row rows[] = {
      {"Mostinski", 5095.72, 101325, {22048320, std::nullopt, 1}, 1185.05, {{}}},
      {"Cooper",
       6700.02,
       101325,
       {22048320, 18.02, 1},
       1558.14,
       {{}, noM, {std::nullopt, 18.02, 1}, {22048320, 18.02, 0}}},
  };
  ASSERT_EQ(std::size(rows), kBoilingCorrelationCount);
  for (std::size_t i = 0; i < kBoilingCorrelationCount; ++i) {
    const BoilingCorrelation& c = kBoilingCorrelations[i];
    EXPECT_EQ(c.name, rows[i].name) << "the rows in their order";
    const std::optional<double> h = CorrelationAt(c, rows[i].q, rows[i].P, rows[i].fluid);
    ASSERT_TRUE(h.has_value()) << c.name;
    EXPECT_NEAR(*h, rows[i].h, 0.005) << c.name;
    for (const ShellFluidConstants& fluid : rows[i].missing) {
      EXPECT_FALSE(CorrelationAt(c, rows[i].q, rows[i].P, fluid)) << c.name;
    }
    // Outside its reduced pressures: P at or above Pc, or none.
    EXPECT_FALSE(CorrelationAt(c, rows[i].q, rows[i].fluid.Pc.value_or(1) * c.prTo, rows[i].fluid));
    EXPECT_FALSE(CorrelationAt(c, rows[i].q, 0, rows[i].fluid));
  }
}

}  // namespace
}  // namespace kettle
