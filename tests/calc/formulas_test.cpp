// Numeric edge cases of single formulas and step groups of the model.
#include "calc/formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>
#include <string>

#include "calc/checked.h"
#include "tests/calc/fp_flags.h"

namespace kettle {
namespace {

// The sample geometry (plain tubes, triangular layout) in internal units.
DesignCase SampleGeometry() {
  DesignCase dc;
  dc.TL = 2;
  dc.Di = 0.015f;
  dc.Do = 0.017f;
  dc.Nt = 100;
  dc.Pz = 1.25f;
  dc.Km = 340;
  dc.Deg = 60;
  dc.TubeType = 1;
  dc.Layout = 1;
  dc.Hso = 1000;
  return dc;
}

DesignCase SampleFins() {
  DesignCase dc = SampleGeometry();
  dc.TubeType = 2;
  dc.Fh = 0.0015f;
  dc.Ft = 0.0004f;
  dc.Fp = 19;
  return dc;
}

struct EdgeCase {
  const char* name;
  std::function<double()> quantity;
  double expected;
  double tolerance;  // absolute
};

double StoredAfter(DesignCase dc, void (*step)(DesignCase&, Invariants*),
                   float DesignCase::*field) {
  step(dc, nullptr);
  return static_cast<double>(dc.*field);
}

double StoredAfter(DesignCase dc, void (*step)(DesignCase&), float DesignCase::*field) {
  step(dc);
  return static_cast<double>(dc.*field);
}

double NuAt(float Rei, float Pri) { return static_cast<double>(NusseltNumber(Rei, Pri)); }

// The middle correlation, written out for the expected values.
double MiddleNu(double re, double pr) {
  return 0.0396 * std::pow(re, 0.75) * pr /
         (1 + 1.7 * std::pow(pr, -0.25) * std::pow(re, -0.125) * (pr - 1));
}

DesignCase SquareLayout() {
  DesignCase dc = SampleGeometry();
  dc.Layout = 2;
  dc.Deg = 90;
  return dc;
}

const EdgeCase kEdgeCases[] = {
    {"plain tubes: As = 3.14 Do TL Nt",
     [] { return StoredAfter(SampleGeometry(), ComputeOutsideArea, &DesignCase::As); }, 10.676,
     1e-5},
    {"fins, 19 per inch, 0.4 mm thick: gap Sf",
     [] { return StoredAfter(SampleFins(), ComputeOutsideArea, &DesignCase::Sf); }, 0.000936842,
     5e-10},
    {"fins: tip diameter Dfo = Do + 2 Fh",
     [] { return StoredAfter(SampleFins(), ComputeOutsideArea, &DesignCase::Dfo); }, 0.02, 2e-9},
    {"fin efficiency at mL = 1 is tanh(1)", [] { return static_cast<double>(FinEfficiency(1.0f)); },
     std::tanh(1.0), 1e-7},
    {"fin efficiency at a small mL is close to 1",
     [] { return static_cast<double>(FinEfficiency(0.001f)); }, 1.0, 1e-6},
    {"bundle height, triangular, 100 tubes",
     [] { return StoredAfter(SampleGeometry(), ComputeBundleGeometry, &DesignCase::TB); }, 0.2232,
     1e-4},
    {"plain tubes: Dm = Do",
     [] { return StoredAfter(SampleGeometry(), ComputeBundleGeometry, &DesignCase::Dm); }, 0.017,
     1e-9},
    {"square layout: Nr = TB / Pz",
     [] {
       DesignCase dc = SquareLayout();
       ComputeBundleGeometry(dc);
       return static_cast<double>(dc.Nr) -
              static_cast<double>(checked::Store(checked::Num(dc.TB) / checked::Num(dc.Pz)));
     },
     0.0, 0.0},
    {"Pri 0.3 (below 0.5)", [] { return NuAt(10000, 0.3f); },
     0.625 * std::pow(10000.0 * static_cast<double>(0.3f), 0.4), 1e-4},
    {"Pri 0.5 takes the middle correlation", [] { return NuAt(10000, 0.5f); }, MiddleNu(10000, 0.5),
     1e-4},
    {"Pri 1 reduces it to 0.0396 Rei^0.75", [] { return NuAt(10000, 1.0f); }, 39.6, 1e-4},
    {"Pri 200 takes the middle correlation", [] { return NuAt(10000, 200.0f); },
     MiddleNu(10000, 200), 1e-3},
    {"Pri just above 200", [] { return NuAt(10000, std::nextafter(200.0f, 300.0f)); },
     0.023 * std::pow(10000.0, 0.875) * std::pow(200.0, 0.25), 1e-3},
    {"Rep 1000: Ff = 16 / Rep", [] { return static_cast<double>(FanningFactor(1000)); }, 0.016,
     1e-9},
    {"Rep 2000: still laminar", [] { return static_cast<double>(FanningFactor(2000)); }, 0.008,
     1e-9},
    {"Rep 10000: 0.0014 + 0.125 / Rep^0.32",
     [] { return static_cast<double>(FanningFactor(10000)); },
     0.0014 + 0.125 / std::pow(10000.0, 0.32), 1e-9},
    {"no fouling: Hti = Ht", [] { return static_cast<double>(FouledCoefficient(11628.0439f, 0)); },
     static_cast<double>(11628.0439f), 0.0},
    {"fouling 0.001", [] { return static_cast<double>(FouledCoefficient(1000, 0.001f)); }, 500,
     1e-4},
};

// The worked example of each correlation in calc/formulas.h, to the digits
// given there.
double Value(Num x) { return x.value(); }

const EdgeCase kWorkedExamples[] = {
    {"Jakob number of the condensate film",
     [] { return Value(CondensateJakobNumber(1.0, 540, 373, 363)); }, 0.0185185, 5e-8},
    {"laminar film condensation inside tubes",
     [] {
       return Value(
           LaminarFilmCondensationInTubes(0.58, 958, 0.6, 540, 0.0185, 0.001, 0.02, 373, 363));
     },
     8881.72, 5e-3},
    {"Lubarsky-Kaufman, Pr 0.3", [] { return Value(LubarskyKaufmanNusselt(10000, 0.3)); }, 15.3719,
     5e-5},
    {"Prandtl-Blasius, Pr 1", [] { return Value(PrandtlBlasiusNusselt(10000, 1)); }, 39.6, 1e-9},
    {"Prandtl-Blasius, Pr 5", [] { return Value(PrandtlBlasiusNusselt(10000, 5)); }, 81.2133, 5e-5},
    {"Dittus-Boelter type, Pr 300", [] { return Value(DittusBoelterTypeNusselt(10000, 300)); },
     302.697, 5e-4},
    {"fouled coefficient", [] { return static_cast<double>(FouledCoefficient(1000, 0.001f)); }, 500,
     1e-4},
    {"laminar Fanning factor", [] { return Value(LaminarFanningFactor(1000)); }, 0.016, 1e-12},
    {"Drew-Koo-McAdams Fanning factor", [] { return Value(DrewKooMcAdamsFanningFactor(10000)); },
     0.00796009, 5e-9},
    {"straight-tube pressure loss",
     [] { return Value(StraightTubePressureLoss(0.005, 5000, 2, 2, 1000, 0.015)); }, 0.000524934,
     5e-10},
    {"return pressure loss", [] { return Value(ReturnPressureLoss(5000, 2, 1000)); }, 0.000787402,
     5e-10},
    {"fin parameter", [] { return Value(FinParameter(0.0015, 1000, 340, 0.0004)); }, 0.181902,
     5e-7},
    {"fin efficiency", [] { return static_cast<double>(FinEfficiency(1.0f)); }, 0.761594, 5e-7},
    {"bundle height", [] { return Value(BundleHeight(1.25, 0.017, 100, 60)); }, 0.223196, 5e-7},
    {"row term, triangular", [] { return Value(BundleRowTerm(0.223196, 1.25, 60, false)); },
     0.103089, 5e-7},
    {"row term, square: TB / Pz", [] { return Value(BundleRowTerm(0.25, 1.25, 90, true)); }, 0.2,
     1e-15},
    {"row exponent", [] { return Value(BundleRowExponent(0.1)); }, -0.972620, 5e-7},
    {"gap exponent", [] { return Value(BundleGapExponent(100000)); }, 0.86, 1e-12},
    {"bundle factor", [] { return Value(BundleFactor(0.00425, 0.1, 0.103095, -0.965)); }, 0.0519875,
     5e-8},
    {"subcooling factor", [] { return Value(SubcoolingFactor(333, 323)); }, 0.763379, 5e-7},
    {"McNelly, 10 K superheat",
     [] { return Value(McNellyNucleateBoiling(1, 1, 563, 1, 0.562, 0.0067, 983, 0.3, 10, 1)); },
     4691.42, 5e-3},
};

void ExpectCases(const char* table, std::span<const EdgeCase> cases) {
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(std::string(table) + ": " + c.name);
    double got = 0;
    bool clean = false;
    {
      testing::FpFlagWatch watch;
      got = c.quantity();
      clean = watch.Clean();
    }
    EXPECT_TRUE(clean);
    EXPECT_NEAR(got, c.expected, c.tolerance);
  }
}

TEST(Formulas, EdgeCases) { ExpectCases("edge case", kEdgeCases); }

TEST(Formulas, WorkedExamplesOfTheHeader) { ExpectCases("worked example", kWorkedExamples); }

// A kept invariant changes no correlation's value.
TEST(Formulas, CorrelationsWithKeptPartsGiveTheFreshValue) {
  Invariants inv;
  for (double Xg : {0.1, 0.3, 0.1}) {
    EXPECT_EQ(Value(BundleFactor(0.00425, Xg, 0.103095, -0.965, &inv)),
              Value(BundleFactor(0.00425, Xg, 0.103095, -0.965)));
  }
  for (double dT : {10.0, 4.5, 0.0}) {
    EXPECT_EQ(Value(McNellyNucleateBoiling(1, 1, 563, 1, 0.562, 0.0067, 983, 0.3, dT, 0.05, &inv)),
              Value(McNellyNucleateBoiling(1, 1, 563, 1, 0.562, 0.0067, 983, 0.3, dT, 0.05)));
  }
}

TEST(Formulas, EqualShellTemperaturesGiveNoSubcooling) {
  DesignCase dc = SampleGeometry();
  ComputeBundleGeometry(dc);
  dc.As = 10.676f;
  dc.Qs = 150000;
  dc.Hfs = 563;
  dc.Tso = dc.Tsi = 333;
  dc.Tw = 354;
  ComputeBoilingFactors(dc);
  EXPECT_EQ(dc.Fsc, 1.0f);
  EXPECT_EQ(dc.dTb, 21.0f);
}

// Faults of single steps that the whole calculation cannot reach with
// exactly representable inputs.
struct StepFault {
  const char* name;
  std::function<void()> step;
  int fault;
};

DesignCase OverallCase(float Tto) {
  DesignCase dc;
  dc.HeatMode = 2;
  dc.Hti = 1000;
  dc.Hso = 1000;
  dc.At = 1;
  dc.As = 1;
  dc.Fd = 1.9f;
  dc.Tti = 373;
  dc.Tso = 333;
  dc.Tto = Tto;
  return dc;
}

const StepFault kStepFaults[] = {
    {"outlet equal to inlet: 0/0 in the mean temperature difference",
     [] {
       DesignCase dc = OverallCase(373);
       ComputeOverallCoefficients(dc);
     },
     5},
    {"outlet equal to the boiling temperature: division by zero",
     [] {
       DesignCase dc = OverallCase(333);
       ComputeOverallCoefficients(dc);
     },
     11},
    {"steam, wall above the steam temperature: negative bracket to the power 0.25",
     [] {
       DesignCase dc = SampleGeometry();
       dc.HeatMode = 1;
       dc.Kt = 0.58f;
       dc.Dt = 965;
       dc.Dvt = 0.5f;
       dc.Hft = 540;
       dc.Vt = 0.001f;
       dc.Tti = 373;
       dc.Tw = 380;
       ComputeTubeSideCoefficient(dc);
     },
     6},
    {"fouling resistance cancelling the film resistance", [] { FouledCoefficient(1, -1); }, 11},
    {"Rep 0", [] { FanningFactor(0); }, 11},
    {"fin parameter 0: 0/0 in the efficiency", [] { FinEfficiency(0); }, 5},
    {"fin parameter beyond the exponential's range", [] { FinEfficiency(800); }, 6},
};

TEST(Formulas, StepFaults) {
  for (const StepFault& c : kStepFaults) {
    SCOPED_TRACE(c.name);
    int fault = 0;
    bool clean = false;
    {
      testing::FpFlagWatch watch;
      try {
        c.step();
      } catch (const checked::FormulaFault& f) {
        fault = f.number;
      }
      clean = watch.Clean();
    }
    EXPECT_TRUE(clean);
    EXPECT_EQ(fault, c.fault);
  }
}

TEST(Formulas, KeptInvariantsGiveTheSameStoredValues) {
  // Evaluating the fin and boiling steps twice with kept invariants gives
  // bit for bit what a fresh evaluation gives.
  DesignCase fresh = SampleFins();
  fresh.Win = 50;
  fresh.Qs = 200000;
  fresh.Hfs = 563;
  fresh.Tso = 333;
  fresh.Tsi = 333;
  fresh.Tw = 350;
  fresh.Ms = 1;
  fresh.Cs = 1;
  fresh.Ps = 1;
  fresh.Ks = 0.562f;
  fresh.Be = 0.0067f;
  fresh.Ds = 983;
  fresh.Dvs = 0.3f;
  fresh.Rs = 0.001f;
  DesignCase kept = fresh;
  Invariants inv;
  for (int pass = 0; pass < 3; ++pass) {
    for (DesignCase* dc : {&fresh, &kept}) {
      Invariants* use = dc == &kept ? &inv : nullptr;
      ComputeOutsideArea(*dc, use);
      ComputeBundleGeometry(*dc);
      ComputeBoilingFactors(*dc, use);
      ComputeBoilingCoefficient(*dc, use);
      dc->Tw += 1;  // a new wall temperature for the next pass
    }
    ASSERT_EQ(fresh, kept) << "pass " << pass;
  }
  EXPECT_TRUE(inv.finPitchArea && inv.rowExponent && inv.gapLog && inv.rowFactor &&
              inv.subcooling && inv.propertyPower);
}

}  // namespace
}  // namespace kettle
