// The component library: the headers' worked examples, the look-up of
// names as a user types them, the saturated set and its refusals, and the
// table's own rules row by row (the constants agree with the correlations,
// every range lies below Tc, every correlation stays physical and monotonic
// over its range), which is where a mistyped coefficient shows.
#include "props/components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "props/peng_robinson.h"
#include "props/pure_component.h"

namespace kettle::props {
namespace {

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
  EXPECT_NEAR(actual / expected, 1.0, tolerance) << what << ": " << actual << " vs " << expected;
}

// A value refused with the range it names.
void ExpectRefused(const RangedValue& v, double lowKelvin, double highKelvin, const char* what) {
  EXPECT_FALSE(v.inRange) << what;
  EXPECT_TRUE(std::isnan(v.value)) << what;
  EXPECT_EQ(v.lowKelvin, lowKelvin) << what;
  EXPECT_EQ(v.highKelvin, highKelvin) << what;
}

const PureComponent& Row(std::string_view name) {
  const PureComponent* c = FindComponent(name);
  EXPECT_NE(c, nullptr) << name;
  static const PureComponent kNone{};
  return c != nullptr ? *c : kNone;
}

const Correlation& Of(const PureComponent& c, Property p) {
  return c.correlations[static_cast<int>(p)];
}

TEST(Correlations, WorkedExamplesOfTheHeader) {
  const PureComponent& benzene = Row("benzene");
  struct Case {
    Property property;
    double kelvin, expected;
  };
  const Case cases[] = {
      {Property::kVapourPressure, 353.24, 101205},
      {Property::kLiquidDensity, 298.15, 11.176},
      {Property::kLatentHeat, 298.15, 3.3753e7},
      {Property::kLiquidHeatCapacity, 298.15, 136155},
      {Property::kSurfaceTension, 298.15, 0.028206},
  };
  for (const Case& c : cases) {
    ExpectRelative(EvaluateCorrelation(Of(benzene, c.property), c.kelvin), c.expected, 5e-5,
                   std::string(PropertyName(c.property)).c_str());
  }
  ExpectRelative(Dippr105Expansion(Of(benzene, Property::kLiquidDensity), 298.15), 1.1474e-3, 1e-4,
                 "expansion");
  ExpectRelative(EvaluateCorrelation(Of(Row("propane"), Property::kLiquidHeatCapacity), 300),
                 120955, 5e-5, "equation 114");
  ExpectRelative(EvaluateCorrelation(Of(Row("ethyl acetate"), Property::kSurfaceTension), 293.15),
                 0.023968, 5e-5, "Jasper");
  ExpectRelative(EvaluateCorrelation(Of(Row("styrene"), Property::kSurfaceTension), 298.15),
                 0.031875, 5e-5, "equation 106 with C5");
  ExpectRelative(EvaluateCorrelation(Of(Row("methanol"), Property::kVapourPressure), 337.85),
                 101980, 5e-5, "Wagner");
  ExpectRelative(EvaluateCorrelation(Of(Row("toluene"), Property::kLatentHeat), 383.15), 3.3278e7,
                 5e-5, "PPDS");
}

// Benzene's density by equation 105 and n-heptane's by the PPDS equation
// against their own derivatives: the expansion is -(1/rho) d rho/dT.
TEST(Correlations, ExpansionIsTheDensitysLogarithmicSlope) {
  const Correlation& heptane = Of(Row("n-heptane"), Property::kLiquidDensity);
  ASSERT_EQ(heptane.form, CorrelationForm::kPpdsDensity);
  ExpectRelative(EvaluateCorrelation(heptane, 298.15), 6.7814, 5e-5, "PPDS density");
  ExpectRelative(LiquidExpansion(heptane, 298.15), 1.2536e-3, 1e-4, "PPDS beta");
  for (const char* name : {"benzene", "n-heptane"}) {
    const Correlation& d = Of(Row(name), Property::kLiquidDensity);
    for (double t : {300.0, 400.0, 500.0}) {
      const double h = 1e-3;
      const double slope =
          -(std::log(EvaluateCorrelation(d, t + h)) - std::log(EvaluateCorrelation(d, t - h))) /
          (2 * h);
      ExpectRelative(LiquidExpansion(d, t), slope, 1e-6, name);
      ExpectRelative(SaturatedComponent(Row(name), t)->expansion.value, slope, 1e-6, name);
    }
  }
}

TEST(PengRobinson, VapourAndLiquidRootsOfTheHeader) {
  const ComponentConstants& propane = Row("propane").constants;
  ExpectRelative(PengRobinsonZ(propane, 300, 998922, CubicRoot::kVapour), 0.81330, 1e-4, "Z''");
  ExpectRelative(PengRobinsonZ(propane, 300, 998922, CubicRoot::kLiquid), 0.035058, 1e-4, "Z'");
  ExpectRelative(PengRobinsonDensity(propane, 300, 998922, CubicRoot::kVapour), 21.714, 1e-4,
                 "rho''");
  ExpectRelative(PengRobinsonDensity(propane, 300, 998922, CubicRoot::kLiquid), 503.72, 1e-4,
                 "rho'");
}

// The mixture's rules: one component, or a component split in two, is the
// pure component's root; a mixture's root solves the equation of state with
// the mixed a alpha and b; the header's example.
TEST(PengRobinson, AMixturesVapourByTheOneFluidRules) {
  const ComponentConstants& propane = Row("propane").constants;
  const ComponentConstants& butane = Row("n-butane").constants;
  for (const CubicRoot root : {CubicRoot::kVapour, CubicRoot::kLiquid}) {
    const double pure = PengRobinsonDensity(propane, 300, 998922, root);
    const ComponentConstants one[] = {propane};
    const ComponentConstants split[] = {propane, propane};
    ExpectRelative(PengRobinsonMixtureDensity(one, std::vector<double>{1.0}, 300, 998922, root),
                   pure, 1e-12, "one");
    ExpectRelative(
        PengRobinsonMixtureDensity(split, std::vector<double>{0.4, 0.6}, 300, 998922, root), pure,
        1e-12, "split");
  }
  const ComponentConstants both[] = {propane, butane};
  const std::vector<double> y = {0.7, 0.3};
  const double t = 300, p = 1e6, r = kMolarGasConstant;
  const double rho = PengRobinsonMixtureDensity(both, y, t, p, CubicRoot::kVapour);
  ExpectRelative(rho, 25.19697, 1e-6, "example");
  double sqrtA = 0, b = 0, m = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    const ComponentConstants& k = both[i];
    const double kappa = 0.37464 + 1.54226 * k.acentric - 0.26992 * k.acentric * k.acentric;
    const double s = 1 + kappa * (1 - std::sqrt(t / k.criticalKelvin));
    sqrtA += y[i] * std::sqrt(0.45724 * r * r * k.criticalKelvin * k.criticalKelvin /
                              k.criticalPascal * s * s);
    b += y[i] * 0.07780 * r * k.criticalKelvin / k.criticalPascal;
    m += y[i] * k.molarMass;
  }
  const double v = m / rho;
  ExpectRelative(r * t / (v - b) - sqrtA * sqrtA / (v * v + 2 * b * v - b * b), p, 1e-9, "P");
}

// Each root solves the cubic and the equation of state it stands for:
// P = RT/(v - b) - a alpha/(v^2 + 2bv - b^2).
TEST(PengRobinson, RootsSatisfyTheEquationOfState) {
  const ComponentConstants& k = Row("n-pentane").constants;
  const double r = kMolarGasConstant;
  for (double t : {250.0, 350.0, 450.0, 600.0}) {
    for (double p : {1e3, 1e5, 2e6}) {
      for (CubicRoot root : {CubicRoot::kVapour, CubicRoot::kLiquid}) {
        const double v = PengRobinsonZ(k, t, p, root) * r * t / p;
        const double kappa = 0.37464 + 1.54226 * k.acentric - 0.26992 * k.acentric * k.acentric;
        const double s = 1 + kappa * (1 - std::sqrt(t / k.criticalKelvin));
        const double a =
            0.45724 * r * r * k.criticalKelvin * k.criticalKelvin / k.criticalPascal * s * s;
        const double b = 0.07780 * r * k.criticalKelvin / k.criticalPascal;
        const double pressure = r * t / (v - b) - a / (v * v + 2 * b * v - b * b);
        EXPECT_NEAR(pressure / p, 1.0, 1e-9) << t << " K " << p << " Pa";
      }
    }
  }
}

TEST(SaturatedComponent, TolueneOfTheHeader) {
  const std::optional<ComponentSaturation> s = SaturatedComponent(Row("トルエン"), 383.15);
  ASSERT_TRUE(s);
  ExpectRelative(s->mpa.value, 0.099382, 1e-4, "ps");
  ExpectRelative(s->liquidDensity.value, 780.89, 1e-4, "rho'");
  ExpectRelative(s->vapourDensity.value, 2.9725, 1e-4, "rho''");
  ExpectRelative(s->latent.value, 361.17, 1e-4, "r");
  ExpectRelative(s->liquidCp.value, 1.9949, 1e-4, "cp'");
  ExpectRelative(s->viscosity.value, 2.4421e-4, 1e-4, "mu'");
  ExpectRelative(s->kinematic.value, 2.4421e-4 / 780.89, 2e-4, "nu'");
  ExpectRelative(s->conductivity.value, 0.11171, 1e-4, "lambda'");
  ExpectRelative(s->tension.value, 0.017950, 1e-4, "sigma");
  ExpectRelative(s->expansion.value, 1.3479e-3, 1e-4, "beta");
}

// The rows that take their vapour density from Clapeyron's equation meet it
// with their own vapour pressure (its slope by a wider difference than the
// library's), heat of vaporization and liquid density, and refuse it with
// the narrowest of the three ranges.
TEST(SaturatedComponent, ClapeyronsVapourDensityMeetsItsEquation) {
  EXPECT_EQ(VapourDensitySource(VapourDensity::kPengRobinson), "vapour density Peng-Robinson");
  EXPECT_EQ(VapourDensitySource(VapourDensity::kClapeyron),
            "vapour density by Clapeyron's equation");
  const std::optional<ComponentSaturation> header = SaturatedComponent(Row("methanol"), 461.25);
  ASSERT_TRUE(header);
  ExpectRelative(header->vapourDensity.value, 40.106, 1e-4, "rho''");
  for (const char* name : {"methanol", "acetone"}) {
    const PureComponent& c = Row(name);
    ASSERT_EQ(c.vapour, VapourDensity::kClapeyron) << name;
    const Correlation& ps = Of(c, Property::kVapourPressure);
    for (double f : {0.5, 0.7, 0.9, 0.97}) {
      const double t = f * c.constants.criticalKelvin;
      const std::optional<ComponentSaturation> s = SaturatedComponent(c, t);
      ASSERT_TRUE(s && s->vapourDensity.inRange) << name << " " << t;
      const double h = 0.01;
      const double slope =
          (EvaluateCorrelation(ps, t + h) - EvaluateCorrelation(ps, t - h)) / (2 * h);
      const double balance = (1 / s->vapourDensity.value - 1 / s->liquidDensity.value) * t * slope /
                             (s->latent.value * 1e3);
      EXPECT_NEAR(balance, 1.0, 1e-5) << name << " " << t;
      EXPECT_GT(s->vapourDensity.value, 0);
      EXPECT_LT(s->vapourDensity.value, s->liquidDensity.value);
    }
  }
  const std::optional<ComponentSaturation> cold = SaturatedComponent(Row("methanol"), 170);
  ASSERT_TRUE(cold);
  ExpectRefused(cold->vapourDensity, 175.47, 512.5, "rho''");
}

// A value outside its own correlation's range is refused with that range;
// the others stay.
TEST(SaturatedComponent, RefusesEachValueOutsideItsRangeAlone) {
  const std::optional<ComponentSaturation> s = SaturatedComponent(Row("toluene"), 400);
  ASSERT_TRUE(s);
  ExpectRefused(s->viscosity, 178.18, 383.78, "mu'");
  EXPECT_FALSE(s->kinematic.inRange);
  EXPECT_TRUE(s->mpa.inRange && s->liquidDensity.inRange && s->vapourDensity.inRange &&
              s->latent.inRange && s->liquidCp.inRange && s->conductivity.inRange &&
              s->tension.inRange && s->expansion.inRange);

  // Below the vapour pressure's range the vapour density goes with it.
  const std::optional<ComponentSaturation> cold = SaturatedComponent(Row("benzene"), 270);
  ASSERT_TRUE(cold);
  EXPECT_FALSE(cold->mpa.inRange);
  EXPECT_FALSE(cold->vapourDensity.inRange);
  EXPECT_EQ(cold->vapourDensity.lowKelvin, 278.68);
  EXPECT_TRUE(std::isnan(cold->vapourDensity.value));
  EXPECT_FALSE(cold->liquidDensity.inRange);
  EXPECT_FALSE(cold->expansion.inRange);

  // A range's ends belong to it.
  const std::optional<ComponentSaturation> end = SaturatedComponent(Row("toluene"), 383.78);
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->viscosity.inRange);
}

TEST(SaturatedComponent, RefusedAtAndAboveTheCriticalTemperature) {
  const PureComponent& toluene = Row("toluene");
  const double tc = toluene.constants.criticalKelvin;
  EXPECT_FALSE(SaturatedComponent(toluene, tc));
  EXPECT_FALSE(SaturatedComponent(toluene, tc + 10));
  EXPECT_FALSE(SaturatedComponent(toluene, 0));
  EXPECT_FALSE(SaturatedComponent(toluene, -5));
  EXPECT_FALSE(SaturatedComponent(toluene, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(SaturatedComponent(toluene, std::nextafter(tc, 0.0)));
}

TEST(ComponentNames, LookUpAsAUserTypesThem) {
  struct Case {
    const char* typed;
    const char* cas;  // nullptr: no row
  };
  const Case cases[] = {
      {"toluene", "108-88-3"},
      {"Toluene", "108-88-3"},
      {"TOLUENE", "108-88-3"},
      {"トルエン", "108-88-3"},
      {"n-butane", "106-97-8"},
      {"nbutane", "106-97-8"},
      {"N-Butane", "106-97-8"},
      {"butane", "106-97-8"},
      {"ｎ－ブタン", "106-97-8"},
      {"ノルマルブタン", "106-97-8"},
      {"isobutane", "75-28-5"},
      {"iso-butane", "75-28-5"},
      {"Ethyl Acetate", "141-78-6"},
      {"ethylacetate", "141-78-6"},
      {"酢酸エチル", "141-78-6"},
      {"ＭＥＫ", "78-93-3"},
      {"2-butanone", "78-93-3"},
      {"1-butene", "106-98-9"},
      {"１－ブテン", "106-98-9"},
      {"R-32", "75-10-5"},
      {"r32", "75-10-5"},
      {"ジクロロメタン", "75-09-2"},
      {"o-xylene", "95-47-6"},
      {"p-xylene", "106-42-3"},
      {"2-propanol", "67-63-0"},
      {"1-propanol", "71-23-8"},
      {"  acetone ", "67-64-1"},
      {"エチレングリコール", "107-21-1"},
      {"water", nullptr},
      {"水", nullptr},
      {"", nullptr},
      {"-", nullptr},
      {"toluen", nullptr},
      {"butanes", nullptr},
  };
  for (const Case& c : cases) {
    const PureComponent* found = FindComponent(c.typed);
    if (c.cas == nullptr) {
      EXPECT_EQ(found, nullptr) << c.typed;
    } else {
      ASSERT_NE(found, nullptr) << c.typed;
      EXPECT_EQ(found->cas, c.cas) << c.typed;
    }
  }
}

TEST(ComponentNames, NormalizedAndDisplayNamesOfTheHeader) {
  EXPECT_EQ(NormalizedName("n-Butane"), "nbutane");
  EXPECT_EQ(NormalizedName("ＭＥＫ"), "mek");
  EXPECT_EQ(NormalizedName("１－ブテン"), "1ブテン");
  EXPECT_EQ(NormalizedName("メチル　エチル ケトン"), "メチルエチルケトン");
  // The long vowel mark is part of a name, not a hyphen.
  EXPECT_EQ(NormalizedName("エチレングリコール"), "エチレングリコール");
  // A stray byte stays itself rather than breaking the rest.
  EXPECT_EQ(NormalizedName("A\xff-B"),
            "a\xff"
            "b");
  EXPECT_EQ(DisplayName("n-butane|butane"), "n-butane");
  EXPECT_EQ(DisplayName("toluene"), "toluene");
}

// The components the library promises by name.
TEST(ComponentLibrary, HoldsTheReboilerServiceComponents) {
  EXPECT_GE(ComponentLibrary().size(), 50u);
  for (const char* name :
       {"ethane",        "propane",         "n-butane",     "isobutane",       "n-pentane",
        "isopentane",    "n-hexane",        "n-heptane",    "n-octane",        "n-nonane",
        "n-decane",      "n-undecane",      "n-dodecane",   "ethylene",        "propylene",
        "1-butene",      "isobutene",       "cyclopentane", "cyclohexane",     "methylcyclohexane",
        "benzene",       "toluene",         "o-xylene",     "m-xylene",        "p-xylene",
        "ethylbenzene",  "styrene",         "cumene",       "methanol",        "ethanol",
        "1-propanol",    "2-propanol",      "1-butanol",    "acetone",         "MEK",
        "ethyl acetate", "acetic acid",     "acetonitrile", "dichloromethane", "chloroform",
        "ammonia",       "ethylene glycol", "R32",          "R134a",           "HFC-134a"}) {
    EXPECT_NE(FindComponent(name), nullptr) << name;
  }
}

// The dipole column against its compilations (Poling's Appendix A; ammonia
// and acetonitrile NIST CCCBDB; R134a Meyer & Morrison 1991) and the 1 D line between polar and
// not: the alcohols, ketones, chlorinated solvents and ammonia polar, the hydrocarbons (cumene the
// highest at 0.8 D) not.
TEST(ComponentLibrary, DipoleMomentsAndPolarity) {
  struct Row {
    const char* name;
    double debye;
    bool polar;
  };
  for (const Row& r :
       {Row{"methanol", 1.7, true}, Row{"acetone", 2.9, true}, Row{"toluene", 0.4, false},
        Row{"n-hexane", 0, false}, Row{"cumene", 0.8, false}, Row{"cyclohexane", 0.3, false},
        Row{"chloroform", 1.1, true}, Row{"acetic acid", 1.3, true}, Row{"ammonia", 1.47, true},
        Row{"acetonitrile", 3.92, true}, Row{"ethylene glycol", 2.3, true}, Row{"R32", 2, true},
        Row{"R134a", 2.058, true}}) {
    const PureComponent* row = FindComponent(r.name);
    ASSERT_NE(row, nullptr) << r.name;
    EXPECT_EQ(row->dipoleDebye, r.debye) << r.name;
    EXPECT_EQ(IsPolar(*row), r.polar) << r.name;
  }
  for (const PureComponent& row : ComponentLibrary()) {
    EXPECT_TRUE(row.dipoleDebye >= 0 && row.dipoleDebye < 5) << row.english;
  }
}

// No name, alias or CAS number belongs to two rows: a look-up has one answer.
TEST(ComponentLibrary, NamesAndNumbersAreUnique) {
  std::set<std::string> names, numbers;
  for (const PureComponent& c : ComponentLibrary()) {
    EXPECT_TRUE(numbers.insert(std::string(c.cas)).second) << c.cas;
    for (std::string_view list : {c.english, c.japanese}) {
      while (!list.empty()) {
        const std::size_t bar = list.find('|');
        const std::string key = NormalizedName(list.substr(0, bar));
        EXPECT_FALSE(key.empty()) << c.english;
        // An alias may repeat within its own row (MEK in both lists).
        if (!names.insert(key).second) {
          EXPECT_EQ(FindComponent(key)->cas, c.cas) << key;
        }
        list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
      }
    }
    EXPECT_FALSE(c.source.empty()) << c.english;
  }
}

// The constants are the correlations' own: Pc is the vapour pressure at Tc
// (at the end of its range where a fit's own Tc lies below the row's), Tb
// its 101 325 Pa, omega its Pitzer definition, Vc the density's critical
// point, Zc = Pc Vc/(R Tc); M agrees with the density's units.
TEST(ComponentLibrary, ConstantsAgreeWithTheCorrelations) {
  for (const PureComponent& c : ComponentLibrary()) {
    SCOPED_TRACE(c.english);
    const ComponentConstants& k = c.constants;
    const Correlation& ps = Of(c, Property::kVapourPressure);
    const Correlation& rho = Of(c, Property::kLiquidDensity);
    EXPECT_NEAR(
        EvaluateCorrelation(ps, std::fmin(k.criticalKelvin, ps.highKelvin)) / k.criticalPascal, 1,
        1e-5);
    // Tb is kept to 0.01 K.
    EXPECT_NEAR(EvaluateCorrelation(ps, k.boilingKelvin) / 101325, 1, 5e-4);
    const double omega =
        -std::log10(EvaluateCorrelation(ps, 0.7 * k.criticalKelvin) / k.criticalPascal) - 1;
    EXPECT_NEAR(k.acentric, omega, 1e-3);
    if (rho.form == CorrelationForm::kDippr105) {
      EXPECT_NEAR(k.criticalVolume * rho.c[0] / rho.c[1], 1, 1e-4);
    }
    EXPECT_NEAR(k.criticalZ,
                k.criticalPascal * k.criticalVolume / (kMolarGasConstant * k.criticalKelvin), 1e-3);
    EXPECT_GT(k.molarMass, 16);
    EXPECT_LT(k.molarMass, 200);
    EXPECT_GT(k.boilingKelvin, ps.lowKelvin);
  }
}

// Every range lies inside (0, Tc], and over it each correlation is finite,
// inside the bounds any liquid of this table keeps, and monotonic the way
// its property goes (pressure up; density, heat of vaporization, viscosity
// and surface tension down).
TEST(ComponentLibrary, CorrelationsArePhysicalOverTheirRanges) {
  struct Bounds {
    double low, high;  // in the saturated set's units
    int slope;         // +1 rises with T, -1 falls, 0 either
  };
  const Bounds bounds[kPropertyCount] = {
      {0, 12.0, +1},    // MPa
      {300, 1700, -1},  // kg/m3
      {0, 1500, -1},    // kJ/kg
      {0.8, 8.0, 0},    // kJ/(kg K) (ammonia: 4.4 at 200 K, 7 at 0.92 Tc)
      {1e-5, 50, -1},   // Pa s (1-propanol near its triple point: 20)
      {0.05, 0.8, 0},   // W/(m K)
      {0, 0.06, -1},    // N/m
  };
  for (const PureComponent& c : ComponentLibrary()) {
    SCOPED_TRACE(c.english);
    const double tc = c.constants.criticalKelvin;
    for (int p = 0; p < kPropertyCount; ++p) {
      const Correlation& corr = c.correlations[p];
      SCOPED_TRACE(PropertyName(static_cast<Property>(p)));
      EXPECT_GT(corr.lowKelvin, 0);
      EXPECT_LT(corr.lowKelvin, corr.highKelvin);
      EXPECT_LE(corr.highKelvin, tc + 0.01);
      double previous = std::numeric_limits<double>::quiet_NaN();
      const int steps = 50;
      for (int i = 0; i <= steps; ++i) {
        const double step = i == steps
                                ? corr.highKelvin
                                : corr.lowKelvin + (corr.highKelvin - corr.lowKelvin) * i / steps;
        const double t = std::fmin(step, tc * 0.999);
        const std::optional<ComponentSaturation> s = SaturatedComponent(c, t);
        ASSERT_TRUE(s) << t;
        const RangedValue* values[kPropertyCount] = {
            &s->mpa,       &s->liquidDensity, &s->latent, &s->liquidCp,
            &s->viscosity, &s->conductivity,  &s->tension};
        const RangedValue& v = *values[p];
        ASSERT_TRUE(v.inRange) << t;
        ASSERT_TRUE(std::isfinite(v.value)) << t;
        // Near Tc the heat of vaporization and the tension go to 0, the
        // density to its critical value and the heat capacity up.
        const bool nearCritical = t > 0.92 * tc;
        if (!nearCritical) {
          EXPECT_GE(v.value, bounds[p].low) << t;
          EXPECT_LE(v.value, bounds[p].high) << t;
        }
        // Acetic acid's heat of vaporization rises to a maximum near 400 K:
        // its vapour is largely dimers, whose share falls as T rises.
        const bool dimers = c.cas == "64-19-7" && p == static_cast<int>(Property::kLatentHeat);
        if (i > 0 && bounds[p].slope != 0 && !dimers) {
          EXPECT_GE(bounds[p].slope * (v.value - previous), 0) << t;
        }
        previous = v.value;
      }
    }
  }
}

// Where the vapour pressure holds, Peng-Robinson's vapour is a gas: lighter
// than the liquid, and denser than the ideal gas at the same state only
// where the vapour pressure is low enough for the attraction to be small.
TEST(ComponentLibrary, VapourDensityLiesBetweenTheIdealGasAndTheLiquid) {
  for (const PureComponent& c : ComponentLibrary()) {
    SCOPED_TRACE(c.english);
    for (double f : {0.5, 0.6, 0.7, 0.8, 0.9}) {
      const double t = f * c.constants.criticalKelvin;
      const std::optional<ComponentSaturation> s = SaturatedComponent(c, t);
      ASSERT_TRUE(s);
      if (!s->mpa.inRange || !s->liquidDensity.inRange) continue;
      const double ideal = s->mpa.value * 1e6 * c.constants.molarMass / (kMolarGasConstant * t);
      EXPECT_GE(s->vapourDensity.value, ideal * 0.999) << t;
      EXPECT_LT(s->vapourDensity.value, s->liquidDensity.value * 0.8) << t;
    }
  }
}

}  // namespace
}  // namespace kettle::props
