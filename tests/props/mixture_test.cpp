// Mixtures: the typed composition and its refusals, the bubble and dew
// points against Raoult's law by substitution (with the corresponding-states
// vapour pressures and with Antoine equations passed in), the boiling range,
// the warning for polar with non-polar components, and the mixing rules.
#include "props/mixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "props/components.h"
#include "tests/props/hydrocarbons.h"

namespace kettle::props {
namespace {

using namespace test;

constexpr double kAtm = 101325.0;

// Ethanol (Poling, appendix A): polar.
constexpr ComponentConstants kEthanol{46.069, 513.92, 61.48 * kBar, 0, 0, 0.649, 351.44};

std::vector<VapourPressureCurve> Curves(std::initializer_list<ComponentConstants> components) {
  std::vector<VapourPressureCurve> curves;
  for (const ComponentConstants& c : components) curves.push_back(AmbroseWaltonCurve(c));
  return curves;
}

// sum xi psat_i(T) / p at a bubble point, p sum yi / psat_i(T) at a dew
// point: 1 where Raoult's law holds.
double RaoultBubble(const std::vector<VapourPressureCurve>& curves, const std::vector<double>& x,
                    double kelvin, double pascal) {
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) sum += x[i] * curves[i].pascal(kelvin).value;
  return sum / pascal;
}
double RaoultDew(const std::vector<VapourPressureCurve>& curves, const std::vector<double>& y,
                 double kelvin, double pascal) {
  double sum = 0;
  for (std::size_t i = 0; i < y.size(); ++i) sum += y[i] / curves[i].pascal(kelvin).value;
  return sum * pascal;
}

double Sum(const std::vector<double>& values) {
  double sum = 0;
  for (const double v : values) sum += v;
  return sum;
}

TEST(Mixture, ComposesTypedFractions) {
  const std::vector<double> masses{44.097, 58.123};
  const Composition mole = Compose(std::vector{0.3, 0.7}, FractionBasis::mole, masses, false);
  ASSERT_TRUE(mole) << mole.refusal;
  EXPECT_DOUBLE_EQ(mole.mole[0], 0.3);
  EXPECT_NEAR(mole.mass[0], 0.3 * 44.097 / (0.3 * 44.097 + 0.7 * 58.123), 1e-15);
  EXPECT_NEAR(mole.mass[0] + mole.mass[1], 1.0, 1e-15);

  // The mass fractions back again give the mole fractions.
  const Composition mass = Compose(mole.mass, FractionBasis::mass, masses, false);
  ASSERT_TRUE(mass) << mass.refusal;
  EXPECT_NEAR(mass.mole[0], 0.3, 1e-15);
  EXPECT_NEAR(mass.mole[1], 0.7, 1e-15);

  const Composition normalised = Compose(std::vector{1.0, 3.0}, FractionBasis::mole, masses, true);
  ASSERT_TRUE(normalised) << normalised.refusal;
  EXPECT_DOUBLE_EQ(normalised.mole[0], 0.25);
  EXPECT_DOUBLE_EQ(normalised.mole[1], 0.75);

  // Within 1e-6 of 1 a sum is the user's 1.
  EXPECT_TRUE(Compose(std::vector{0.3, 0.7000009}, FractionBasis::mole, masses, false));
}

TEST(Mixture, RefusesFractionsThatAreNotAComposition) {
  const std::vector<double> masses{44.097, 58.123};
  struct Case {
    std::vector<double> fractions;
    bool normalise;
    const char* line;
  };
  const Case cases[] = {
      {{0.3, 0.6},
       false,
       "the fractions sum to 0.9, not 1 (within 1e-6): correct them or have them normalised"},
      {{0.3, 0.700002},
       false,
       "the fractions sum to 1, not 1 (within 1e-6): correct them or have them normalised"},
      {{1.2, -0.2}, false, "the fraction of component 2 is negative (-0.2)"},
      {{1.2, -0.2}, true, "the fraction of component 2 is negative (-0.2)"},
      {{0.0, 0.0}, true, "the fractions are all 0"},
      {{NAN, 1.0}, true, "the fraction of component 1 is not a number"},
      {{0.5}, false, "a mixture needs one molar mass per fraction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Composition composition = Compose(c.fractions, FractionBasis::mole, masses, c.normalise);
    EXPECT_FALSE(composition);
    EXPECT_EQ(composition.refusal, c.line);
  }
  EXPECT_EQ(
      Compose(std::vector{0.5, 0.5}, FractionBasis::mass, std::vector{44.097, 0.0}, false).refusal,
      "the molar mass of component 2 must be above 0 kg/kmol");
}

struct Binary {
  const char* name;
  std::vector<VapourPressureCurve> curves;
  std::vector<double> x;
  double pascal;
};

TEST(Mixture, BubbleAndDewPointsMeetRaoultsLaw) {
  const Binary binaries[] = {
      {"propane/n-butane", Curves({kPropane, kButane}), {0.3, 0.7}, kAtm},
      {"propane/n-butane at 10 bar", Curves({kPropane, kButane}), {0.5, 0.5}, 10 * kBar},
      {"n-hexane/n-heptane", Curves({kHexane, kHeptane}), {0.4, 0.6}, kAtm},
      {"benzene/toluene", Curves({kBenzene, kToluene}), {0.5, 0.5}, kAtm},
      {"five hydrocarbons",
       Curves({kPentane, kHexane, kBenzene, kHeptane, kToluene}),
       {0.1, 0.2, 0.3, 0.25, 0.15},
       2 * kBar},
  };
  for (const Binary& b : binaries) {
    SCOPED_TRACE(b.name);
    const PhasePoint bubble = BubbleTemperature(b.curves, b.x, b.pascal);
    ASSERT_TRUE(bubble) << bubble.refusal;
    EXPECT_NEAR(RaoultBubble(b.curves, b.x, bubble.kelvin, b.pascal), 1.0, 1e-10);
    EXPECT_NEAR(Sum(bubble.other), 1.0, 1e-10);
    const PhasePoint dew = DewTemperature(b.curves, b.x, b.pascal);
    ASSERT_TRUE(dew) << dew.refusal;
    EXPECT_NEAR(RaoultDew(b.curves, b.x, dew.kelvin, b.pascal), 1.0, 1e-10);
    EXPECT_NEAR(Sum(dew.other), 1.0, 1e-10);
    EXPECT_GT(dew.kelvin, bubble.kelvin + 1.0);
    // The lighter component gathers in the vapour, the heavier in the liquid.
    EXPECT_GT(bubble.other[0], b.x[0]);
    EXPECT_LT(dew.other[0], b.x[0]);
  }
}

// The header's example: propane/n-butane 0.3/0.7 at 1 atm.
TEST(Mixture, PropaneButaneOfTheHeader) {
  const std::vector<double> masses{kPropane.molarMass, kButane.molarMass};
  const Composition liquid = Compose(std::vector{0.3, 0.7}, FractionBasis::mole, masses, false);
  EXPECT_NEAR(liquid.mass[0], 0.245369, 1e-6);
  const bool polar[] = {false, false};
  const BoilingRange boiling =
      MixtureBoilingRange(Curves({kPropane, kButane}), polar, liquid, kAtm);
  ASSERT_TRUE(boiling) << boiling.refusal;
  EXPECT_NEAR(boiling.bubble.kelvin, 252.2, 0.05);
  EXPECT_NEAR(boiling.bubble.other[0], 0.701, 5e-4);
  EXPECT_NEAR(boiling.dew.kelvin, 265.7, 0.05);
  EXPECT_NEAR(boiling.dew.other[0], 0.081, 5e-4);
  EXPECT_NEAR(boiling.range, 13.5, 0.05);
  EXPECT_FALSE(boiling.polarWithNonPolar);
}

// A pure component boils at one temperature: bubble = dew, where its vapour
// pressure is p; at 1 atm that is its normal boiling point, which
// Ambrose-Walton meets within about half a kelvin for these.
TEST(Mixture, APureComponentBoilsAtItsBoilingPoint) {
  for (const ComponentConstants& c : {kPropane, kButane, kHexane, kHeptane, kBenzene, kToluene}) {
    SCOPED_TRACE(c.boilingKelvin);
    const std::vector<VapourPressureCurve> curves = Curves({c, kHeptane});
    const std::vector<double> x{1.0, 0.0};
    const PhasePoint bubble = BubbleTemperature(curves, x, kAtm);
    const PhasePoint dew = DewTemperature(curves, x, kAtm);
    ASSERT_TRUE(bubble && dew) << bubble.refusal << dew.refusal;
    EXPECT_NEAR(bubble.kelvin, dew.kelvin, 1e-8);
    EXPECT_NEAR(bubble.kelvin, c.boilingKelvin, 1.0);
    EXPECT_EQ(bubble.other[1], 0.0);
  }
}

// Vapour pressures from elsewhere (here the Antoine equations of the NIST
// Webbook: log10(p/bar) = A - B / (T + C), with their ranges) serve as well,
// and their ranges bound the search.
TEST(Mixture, TakesTheVapourPressuresPassedIn) {
  struct Antoine {
    double a, b, c, low, high;
  };
  const auto curve = [](Antoine e) {
    return VapourPressureCurve{
        [e](double kelvin) {
          return Estimate{std::pow(10.0, e.a - e.b / (kelvin + e.c)) * kBar, {}};
        },
        e.low, e.high};
  };
  const std::vector<VapourPressureCurve> curves{
      curve({4.72583, 1660.652, -1.461, 287.70, 354.07}),    // benzene
      curve({4.07827, 1343.943, -53.773, 308.52, 384.66})};  // toluene
  const std::vector<double> x{0.5, 0.5};
  const PhasePoint bubble = BubbleTemperature(curves, x, 50e3);
  ASSERT_TRUE(bubble) << bubble.refusal;
  EXPECT_NEAR(RaoultBubble(curves, x, bubble.kelvin, 50e3), 1.0, 1e-10);
  // At 1 atm the bubble point (about 365 K) is above benzene's equation.
  EXPECT_EQ(BubbleTemperature(curves, x, kAtm).refusal,
            "the bubble point at 101325 Pa lies above the temperatures where Raoult's law has "
            "every component's vapour pressure (308.52 K to 354.07 K, where component 2's vapour "
            "pressure begins and component 1's ends)");
}

// A curve that refuses inside the range it claims refuses the point with
// its own line, never a point from a missing value.
TEST(Mixture, RefusesWhereAVapourPressureFailsInsideItsRange) {
  std::vector<VapourPressureCurve> curves = Curves({kHexane, kHeptane});
  curves[1].lowKelvin = 100.0;
  const std::vector<double> x{0.5, 0.5};
  EXPECT_EQ(BubbleTemperature(curves, x, kAtm).refusal,
            "the vapour pressure of component 2 has no value at 152.28 K inside its range: "
            "Ambrose-Walton vapour pressure holds for 0.3 <= T/Tc < 1 (162.06 K to 540.2 K for "
            "Tc = 540.2 K); 152.28 K is outside");
  curves[1].pascal = [](double) { return Estimate{0, {}}; };
  EXPECT_EQ(DewTemperature(curves, x, kAtm).refusal,
            "the vapour pressure of component 2 has no value at 152.28 K inside its range");
}

TEST(Mixture, RefusesAPointAboveAComponentsCriticalPoint) {
  const std::vector<VapourPressureCurve> curves = Curves({kMethane, kHexane});
  const std::vector<double> x{0.1, 0.9};
  EXPECT_EQ(BubbleTemperature(curves, x, 20 * kBar).refusal,
            "the bubble point at 2e+06 Pa lies above the temperatures where Raoult's law has "
            "every component's vapour pressure (152.28 K to 190.56 K, where component 2's vapour "
            "pressure begins and component 1's ends)");
  EXPECT_FALSE(DewTemperature(curves, x, -1.0));
  EXPECT_FALSE(BubbleTemperature(curves, std::vector{1.0}, kAtm));
}

TEST(Mixture, BoilingRangeWarnsForPolarWithNonPolar) {
  const std::vector<double> masses{kEthanol.molarMass, kHexane.molarMass};
  const std::vector<VapourPressureCurve> curves = Curves({kEthanol, kHexane});
  const bool polar[] = {true, false};
  const BoilingRange mixed = MixtureBoilingRange(
      curves, polar, Compose(std::vector{0.5, 0.5}, FractionBasis::mole, masses, false), kAtm);
  ASSERT_TRUE(mixed) << mixed.refusal;
  EXPECT_TRUE(mixed.polarWithNonPolar);
  EXPECT_NEAR(mixed.range, mixed.dew.kelvin - mixed.bubble.kelvin, 0);
  EXPECT_GT(mixed.range, 0);
  // Only one of them present: no mixture of the two kinds.
  const BoilingRange alone = MixtureBoilingRange(
      curves, polar, Compose(std::vector{0.0, 1.0}, FractionBasis::mole, masses, false), kAtm);
  ASSERT_TRUE(alone) << alone.refusal;
  EXPECT_FALSE(alone.polarWithNonPolar);
  EXPECT_NEAR(alone.range, 0, 1e-8);
  // A refused composition refuses the boiling range with its own line.
  EXPECT_EQ(
      MixtureBoilingRange(curves, polar,
                          Compose(std::vector{0.5, 0.6}, FractionBasis::mole, masses, false), kAtm)
          .refusal,
      "the fractions sum to 1.1, not 1 (within 1e-6): correct them or have them normalised");
}

// The library's rows judge their own polarity, and their boiling range is
// the one of their own curves.
TEST(Mixture, LibraryRowsWarnForPolarWithNonPolar) {
  struct Row {
    const char* first;
    const char* second;
    bool warned;
  };
  for (const Row& r : {Row{"methanol", "n-hexane", true}, Row{"acetone", "toluene", true},
                       Row{"propane", "n-butane", false}, Row{"benzene", "toluene", false},
                       Row{"methanol", "ethanol", false}}) {
    const PureComponent* rows[] = {FindComponent(r.first), FindComponent(r.second)};
    ASSERT_TRUE(rows[0] != nullptr && rows[1] != nullptr) << r.first;
    const std::vector<double> masses{rows[0]->constants.molarMass, rows[1]->constants.molarMass};
    const Composition x = Compose(std::vector{0.5, 0.5}, FractionBasis::mole, masses, false);
    const BoilingRange boiling = LibraryBoilingRange(rows, x, kAtm);
    ASSERT_TRUE(boiling) << boiling.refusal;
    EXPECT_EQ(boiling.polarWithNonPolar, r.warned) << r.first << " " << r.second;
    const std::vector<VapourPressureCurve> curves{LibraryCurve(*rows[0]), LibraryCurve(*rows[1])};
    EXPECT_NEAR(RaoultBubble(curves, x.mole, boiling.bubble.kelvin, kAtm), 1, 1e-9) << r.first;
    EXPECT_NEAR(RaoultDew(curves, x.mole, boiling.dew.kelvin, kAtm), 1, 1e-9) << r.first;
  }
}

TEST(Mixture, KayPseudoCritical) {
  const ComponentConstants components[] = {kPropane, kButane};
  const PseudoCritical mean = KayPseudoCritical(components, std::vector{0.3, 0.7});
  EXPECT_NEAR(mean.kelvin, 408.533, 1e-9);
  EXPECT_NEAR(mean.pascal, 39.316 * kBar, 1e-6);
  EXPECT_NEAR(mean.molarMass, 53.9152, 1e-9);
  EXPECT_NEAR(mean.acentric, 0.1856, 1e-12);
}

TEST(Mixture, MixingRulesOfTheHeaderExamples) {
  EXPECT_NEAR(AmagatDensity(std::vector{800.0, 600.0}, std::vector{0.5, 0.5}), 685.714286, 1e-6);
  EXPECT_NEAR(MassAverage(std::vector{2000.0, 2400.0}, std::vector{0.25, 0.75}), 2300.0, 1e-9);
  EXPECT_NEAR(GrunbergNissanViscosity(std::vector{0.2e-3, 0.8e-3}, std::vector{0.5, 0.5}), 0.4e-3,
              1e-15);
  EXPECT_NEAR(LiConductivity(std::vector{0.1, 0.2}, std::vector{0.1, 0.1}, std::vector{0.5, 0.5}),
              0.141667, 1e-6);
  // Li's volume fractions weigh the larger molecule more.
  EXPECT_GT(LiConductivity(std::vector{0.1, 0.2}, std::vector{0.1, 0.3}, std::vector{0.5, 0.5}),
            0.16);
  EXPECT_NEAR(MoleAverageTension(std::vector{0.02, 0.03}, std::vector{0.4, 0.6}), 0.026, 1e-15);
}

// Equal components mix into themselves, whatever the fractions; a component
// of fraction 0 changes nothing.
TEST(Mixture, MixLiquidOfLikeAndAbsentComponents) {
  const LiquidProperties toluene{862.2, 1705.0, 412.9e3, 0.560e-3, 0.1310, 27.92e-3};
  const LiquidProperties benzene{873.6, 1741.0, 433.3e3, 0.604e-3, 0.1411, 28.22e-3};
  const std::vector<double> masses{92.141, 92.141};
  const LiquidProperties same[] = {toluene, toluene};
  const LiquidProperties mixed =
      MixLiquid(same, masses, Compose(std::vector{0.3, 0.7}, FractionBasis::mole, masses, false));
  for (const auto field : {&LiquidProperties::density, &LiquidProperties::cp,
                           &LiquidProperties::latent, &LiquidProperties::viscosity,
                           &LiquidProperties::conductivity, &LiquidProperties::tension}) {
    EXPECT_NEAR(mixed.*field / toluene.*field, 1.0, 1e-14);
  }
  const LiquidProperties two[] = {benzene, toluene};
  const std::vector<double> twoMasses{78.114, 92.141};
  const LiquidProperties onlyToluene = MixLiquid(
      two, twoMasses, Compose(std::vector{0.0, 1.0}, FractionBasis::mole, twoMasses, false));
  EXPECT_NEAR(onlyToluene.conductivity, toluene.conductivity, 1e-15);
  EXPECT_NEAR(onlyToluene.viscosity, toluene.viscosity, 1e-15);
  EXPECT_NEAR(onlyToluene.density, toluene.density, 1e-9);
  // A half-and-half mixture lies between its components in every property.
  const LiquidProperties half = MixLiquid(
      two, twoMasses, Compose(std::vector{0.5, 0.5}, FractionBasis::mole, twoMasses, false));
  EXPECT_GT(half.density, toluene.density);
  EXPECT_LT(half.density, benzene.density);
  EXPECT_GT(half.conductivity, toluene.conductivity);
  EXPECT_LT(half.conductivity, benzene.conductivity);
}

// The library's rows boil by their own vapour pressures: every bubble and dew
// point of a binary hydrocarbon mixture meets Raoult's law with the
// pressures of the rows' saturated sets (another path to the same
// correlations), its other phase is Raoult's, and a pure liquid boils at the
// row's normal boiling point.
TEST(Mixture, LibraryMixturesBoilByTheLibrarysVapourPressures) {
  const PureComponent* toluene = FindComponent("toluene");
  ASSERT_NE(toluene, nullptr);
  const VapourPressureCurve curve = LibraryCurve(*toluene);
  EXPECT_EQ(curve.lowKelvin, 178.18);
  EXPECT_EQ(curve.highKelvin, 591.75);
  EXPECT_NEAR(curve.pascal(383.15).value / 99382, 1.0, 1e-4);

  const char* const pairs[][2] = {
      {"propane", "n-butane"}, {"n-pentane", "n-hexane"}, {"benzene", "toluene"}};
  for (const auto& pair : pairs) {
    const PureComponent* rows[] = {FindComponent(pair[0]), FindComponent(pair[1])};
    ASSERT_TRUE(rows[0] != nullptr && rows[1] != nullptr) << pair[0];
    const std::vector<VapourPressureCurve> curves = {LibraryCurve(*rows[0]),
                                                     LibraryCurve(*rows[1])};
    // A component without a fraction takes no part (it may be above its Tc).
    const auto ps = [&](int i, double kelvin) {
      const std::optional<ComponentSaturation> s = SaturatedComponent(*rows[i], kelvin);
      EXPECT_TRUE(s && s->mpa.inRange) << pair[i] << " at " << kelvin << " K";
      return s ? s->mpa.value * 1e6 : std::nan("");
    };
    const auto bubbleSum = [&](const std::vector<double>& x, double kelvin) {
      double sum = 0;
      for (int i = 0; i < 2; ++i) sum += x[i] > 0 ? x[i] * ps(i, kelvin) : 0;
      return sum;
    };
    const auto dewSum = [&](const std::vector<double>& y, double kelvin) {
      double sum = 0;
      for (int i = 0; i < 2; ++i) sum += y[i] > 0 ? y[i] / ps(i, kelvin) : 0;
      return sum;
    };
    for (const double pascal : {kAtm, 5e5, 1.5e6}) {
      for (const double x1 : {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0}) {
        SCOPED_TRACE(std::string(pair[0]) + " " + std::to_string(x1) + " at " +
                     std::to_string(pascal) + " Pa");
        const std::vector<double> x = {x1, 1 - x1};
        const PhasePoint bubble = BubbleTemperature(curves, x, pascal);
        ASSERT_TRUE(bubble) << bubble.refusal;
        const double t = bubble.kelvin;
        EXPECT_NEAR(bubbleSum(x, t) / pascal, 1.0, 1e-10);
        for (int i = 0; i < 2; ++i) {
          if (x[i] > 0) {
            EXPECT_NEAR(bubble.other[i], x[i] * ps(i, t) / pascal, 1e-10);
          }
        }
        const PhasePoint dew = DewTemperature(curves, x, pascal);
        ASSERT_TRUE(dew) << dew.refusal;
        EXPECT_NEAR(pascal * dewSum(x, dew.kelvin), 1.0, 1e-10);
        EXPECT_GE(dew.kelvin, bubble.kelvin - 1e-9);
      }
    }
    for (int i = 0; i < 2; ++i) {
      const std::vector<double> pure = {i == 0 ? 1.0 : 0.0, i == 0 ? 0.0 : 1.0};
      EXPECT_NEAR(BubbleTemperature(curves, pure, kAtm).kelvin, rows[i]->constants.boilingKelvin,
                  0.01)
          << pair[i];
    }
  }
}

}  // namespace
}  // namespace kettle::props

namespace kettle::props {
namespace {

// A library row's curve: its vapour-pressure correlation's own range, cut
// at Tc, and its values: at the normal boiling point one atmosphere.
TEST(Mixture, LibraryCurvesAreTheRowsCorrelations) {
  struct Case {
    const char* name;
    double low, high;
  };
  const Case cases[] = {{"toluene", 178.18, 591.75}, {"propane", 85.47, 369.83}};
  for (const Case& c : cases) {
    const PureComponent& row = *FindComponent(c.name);
    const VapourPressureCurve curve = LibraryCurve(row);
    EXPECT_NEAR(curve.lowKelvin, c.low, 1e-9) << c.name;
    EXPECT_NEAR(curve.highKelvin, c.high, 1e-9) << c.name;
    EXPECT_LE(curve.highKelvin, row.constants.criticalKelvin) << c.name;
    // (Tb is kept to 0.01 K.)
    EXPECT_NEAR(curve.pascal(row.constants.boilingKelvin).value, 101325, 10) << c.name;
  }
}

}  // namespace
}  // namespace kettle::props
