#include "calc/formulas.h"

#include <cmath>

namespace kettle {

using checked::Abs;
using checked::Cos;
using checked::Exp;
using checked::Log;
using checked::Pow;
using checked::PowFromLog;
using checked::Sin;
using checked::Sqrt;
using checked::Store;

namespace {

constexpr double kPi = 3.14;
constexpr double kQuarterPi = 0.785;
constexpr double kGravity = 127000000;  // m/h2
constexpr double kDegree = 0.017452778;

// Film condensation inside tubes.
constexpr double kCondensationConstant = 0.468;
constexpr double kJakobCorrection = 0.68;  // Rohsenow: Hfg (1 + 0.68 Ja)

// Nusselt numbers of a sensible-heat fluid, and where each one applies.
constexpr float kLiquidMetalPrandtlLimit = 0.5f;  // Lubarsky-Kaufman below
constexpr float kViscousPrandtlLimit = 200.0f;    // Dittus-Boelter type above
constexpr double kLubarskyKaufmanConstant = 0.625;
constexpr double kBlasiusEighthFriction = 0.0396;  // f/8 of Blasius, 0.3164/8
constexpr double kSublayerConstant = 1.7;
constexpr double kDittusBoelterConstant = 0.023;

// Friction factors.
constexpr float kLaminarReynoldsLimit = 2000.0f;
constexpr double kHagenPoiseuilleFanning = 16;
constexpr double kDrewKooMcAdamsOffset = 0.0014;
constexpr double kDrewKooMcAdamsConstant = 0.125;
constexpr double kDrewKooMcAdamsPower = 0.32;  // of Re, in the denominator
// Gt in t/(m2 h) makes the loss millionths of kg/m2; kg/m2 is mm of water.
constexpr double kMmWaterPerLossUnit = 1000000;

// Fins: the pitch from fins per inch, in mm, back to m.
constexpr double kMmPerInch = 25.4;
constexpr double kMmPerM = 1000;
constexpr double kMPerMm = 0.001;

// Bundle factor of boiling.
constexpr double kBundleConstant = 0.714;
constexpr double kFeetPerMetre = 3.28;
constexpr double kGapExponentPerFlux = 8.6e-6;  // h m2/kg
constexpr double kRowExponentConstant = -0.24;
constexpr double kRowExponentOffset = 1.75;
constexpr double kSubcoolingDecay = 0.027;  // 1/K

// McNelly's nucleate boiling in wall-superheat form.
constexpr double kMcNellyConstant = 0.225;
constexpr double kMcNellyHeatExponent = 0.69;
constexpr double kMcNellyPressureExponent = 0.31;
constexpr double kMcNellyDensityExponent = 0.33;
constexpr double kMcNellyGroupPower = 3.22;      // 1/0.31
constexpr double kMcNellySuperheatPower = 2.22;  // 0.69/0.31
constexpr double kKgPerM2PerKgPerCm2 = 10000;

// Starting values of the iteration.
constexpr double kStartingShellCoefficient = 1000;  // kcal/(m2 h K)
constexpr double kStartingDivisor = 1.9;
constexpr double kStartingOutletDrop = 1;  // K below the inlet

// The value of `compute`, taken from `inv->*slot` when a calculation keeps
// it; computed (and kept) on its first use.
template <class Compute>
Num Once(Invariants* inv, std::optional<double> Invariants::*slot, Compute compute) {
  if (inv == nullptr) return compute();
  std::optional<double>& kept = inv->*slot;
  if (!kept) kept = compute().value();
  return Num(*kept);
}

// The mean heating temperature of the heat balance.
Num MeanHeatingTemperature(const DesignCase& dc) {
  const Num Tti = dc.Tti, Tto = dc.Tto, Fd = dc.Fd;
  return (Tti + Tto) / Fd;
}

}  // namespace

// --- Correlations ------------------------------------------------------------

Num CondensateJakobNumber(Num Ct, Num Hft, Num Tti, Num Tw) { return (Ct / Hft) * (Tti - Tw); }

Num LaminarFilmCondensationInTubes(Num Kt, Num Dt, Num Dvt, Num Hft, Num Ja, Num Vt, Num Di,
                                   Num Tti, Num Tw) {
  const Num cube = Pow(Kt, 3);
  const Num bracket = cube * Dt * (Dt - Dvt) * Hft * (1 + kJakobCorrection * Ja) * kGravity /
                      ((Vt * Dt * Di / 2) * (Tti - Tw));
  return kCondensationConstant * Pow(bracket, 0.25);
}

Num LubarskyKaufmanNusselt(Num Re, Num Pr) { return kLubarskyKaufmanConstant * Pow(Re * Pr, 0.4); }

Num PrandtlBlasiusNusselt(Num Re, Num Pr) {
  const Num reTerm = Pow(Re, 0.75);
  const Num prRoot = Pow(Pr, -0.25);
  const Num reRoot = Pow(Re, -0.125);
  return kBlasiusEighthFriction * reTerm * Pr /
         (1 + kSublayerConstant * prRoot * reRoot * (Pr - 1));
}

Num DittusBoelterTypeNusselt(Num Re, Num Pr) {
  const Num reTerm = Pow(Re, 0.875);
  const Num prTerm = Pow(Pr, 0.25);
  return kDittusBoelterConstant * reTerm * prTerm;
}

float NusseltNumber(float Rei, float Pri) {
  if (Pri < kLiquidMetalPrandtlLimit) return Store(LubarskyKaufmanNusselt(Rei, Pri));
  if (Pri > kViscousPrandtlLimit) return Store(DittusBoelterTypeNusselt(Rei, Pri));
  return Store(PrandtlBlasiusNusselt(Rei, Pri));
}

float FouledCoefficient(float film, float fouling) {
  const Num h = film, r = fouling;
  return Store(1 / (1 / h + r));
}

Num LaminarFanningFactor(Num Re) { return kHagenPoiseuilleFanning / Re; }

Num DrewKooMcAdamsFanningFactor(Num Re) {
  return kDrewKooMcAdamsOffset + kDrewKooMcAdamsConstant / Pow(Re, kDrewKooMcAdamsPower);
}

float FanningFactor(float Rep) {
  if (Rep <= kLaminarReynoldsLimit) return Store(LaminarFanningFactor(Rep));
  return Store(DrewKooMcAdamsFanningFactor(Rep));
}

Num StraightTubePressureLoss(Num Ff, Num Gt, Num TL, Num Pn, Num Dt, Num Di) {
  const Num massSquare = Pow(Gt, 2);
  return (4 * Ff * massSquare * TL * Pn) / (2 * kGravity * Dt * Di);
}

Num ReturnPressureLoss(Num Gt, Num Pn, Num Dt) {
  const Num massSquare = Pow(Gt, 2);
  return (4 * massSquare * Pn) / (2 * kGravity * Dt);
}

Num FinParameter(Num Fh, Num h, Num Km, Num Ft) { return Fh * Sqrt(2 * h / (Km * Ft)); }

float FinEfficiency(float mL) {
  const Num m = mL;
  const Num decay = Exp(-m);
  const Num growth = Exp(m);
  return Store((1 + 2 * (-decay) / (growth + decay)) / m);
}

Num BundleHeight(Num Pz, Num Dm, Num Nt, Num Deg) {
  return 2 * Pz * Dm * Pow(Nt * Sin(kDegree * Deg) / kPi, 0.5);
}

Num BundleRowTerm(Num TB, Num Pz, Num Deg, bool square) {
  if (square) return TB / Pz;
  return TB / (2 * Pz * Cos(kDegree * Deg / 2));
}

Num BundleRowExponent(Num Nr) { return kRowExponentConstant * (kRowExponentOffset + Log(1 / Nr)); }

Num BundleGapExponent(Num Gv) { return kGapExponentPerFlux * Gv; }

Num BundleFactor(Num gap, Num Xg, Num Nr, Num Xn, Invariants* inv) {
  const Num gapFeet = kFeetPerMetre * gap;
  // A positive gap's power is taken through its kept logarithm; the power
  // rules fault on the others as they would anyway.
  const Num gapTerm =
      gapFeet.value() > 0
          ? PowFromLog(Once(inv, &Invariants::gapLog, [&] { return Log(gapFeet); }), Xg)
          : Pow(gapFeet, Xg);
  const Num rowTerm = Once(inv, &Invariants::rowFactor, [&] { return Pow(1 / Nr, Xn); });
  return kBundleConstant * gapTerm * rowTerm;
}

Num SubcoolingFactor(Num Tso, Num Tsi) { return Exp(-kSubcoolingDecay * (Tso - Tsi)); }

Num McNellyNucleateBoiling(Num Ms, Num Cs, Num Hfs, Num Ps, Num Ks, Num Be, Num Ds, Num Dvs,
                           Num dTb, Num factor, Invariants* inv) {
  const Num propertyPower = Once(inv, &Invariants::propertyPower, [&] {
    const Num heatTerm = Pow(Cs / Hfs, kMcNellyHeatExponent);
    const Num pressureTerm = Pow(Ps * kKgPerM2PerKgPerCm2 * Ks / Be, kMcNellyPressureExponent);
    const Num densityTerm = Pow(Ds / Dvs - 1, kMcNellyDensityExponent);
    const Num Cb = kMcNellyConstant * Ms * heatTerm * pressureTerm * densityTerm;
    return Pow(Cb, kMcNellyGroupPower);
  });
  const Num superheatTerm = Pow(dTb, kMcNellySuperheatPower);
  return factor * propertyPower * superheatTerm;
}

// --- Step groups -------------------------------------------------------------

void SetStartingValues(DesignCase& dc) {
  const Num Tti = dc.Tti, Tso = dc.Tso, Di = dc.Di, TL = dc.TL, Nt = dc.Nt;
  dc.Tw = Store((Tti + Tso) / 2);
  dc.At = Store(kPi * Di * TL * Nt);
  dc.Hso = Store(kStartingShellCoefficient);
  dc.Fd = Store(kStartingDivisor);
  dc.Tto = Store(Tti - kStartingOutletDrop);
  dc.Af = Store(kQuarterPi * Pow(Di, 2) * Nt);
}

void ComputeOutsideArea(DesignCase& dc, Invariants* inv) {
  const Num Do = dc.Do, TL = dc.TL, Nt = dc.Nt;
  if (dc.TubeType == 1) {
    dc.As = Store(kPi * Do * TL * Nt);
    return;
  }
  const Num Fh = dc.Fh, Ft = dc.Ft, Fp = dc.Fp, Km = dc.Km, Hso = dc.Hso;
  dc.Dfo = Store(Do + 2 * Fh);
  dc.Sf = Store((kMmPerInch / Fp - Ft * kMmPerM) * kMPerMm);
  dc.mL = Store(FinParameter(Fh, Hso, Km, Ft));
  dc.Ef = FinEfficiency(dc.mL);
  const Num Dfo = dc.Dfo, Sf = dc.Sf;
  // The bare tube between two fins, the band of the fin tip and the two
  // faces of one fin.
  dc.Ap = Store(Once(inv, &Invariants::finPitchArea, [&] {
    const Num tipSquare = Pow(Dfo, 2);
    const Num rootSquare = Pow(Do, 2);
    return kPi * Do * Sf + kPi * Dfo * Ft + (2 * kPi / 4) * (tipSquare - rootSquare);
  }));
  const Num Ap = dc.Ap, Ef = dc.Ef;
  dc.Ape = Store(Ap * Ef);
  const Num Ape = dc.Ape;
  dc.As = Store((TL / (Sf + Ft)) * Ape * Nt);
}

void ComputeCondensateCorrection(DesignCase& dc) {
  dc.Ja = Store(CondensateJakobNumber(dc.Ct, dc.Hft, dc.Tti, dc.Tw));
}

void ComputeTubeSideCoefficient(DesignCase& dc) {
  const Num Kt = dc.Kt, Dt = dc.Dt, Di = dc.Di, Vt = dc.Vt;
  if (dc.HeatMode == 1) {
    dc.Ht =
        Store(LaminarFilmCondensationInTubes(Kt, Dt, dc.Dvt, dc.Hft, dc.Ja, Vt, Di, dc.Tti, dc.Tw));
  } else {
    const Num Win = dc.Win, Nt = dc.Nt, Pn = dc.Pn, Ct = dc.Ct;
    dc.Vf = Store(Win * 1000 / Dt);
    dc.Af = Store(kQuarterPi * Pow(Di, 2) * Nt / Pn);
    const Num Vf = dc.Vf, Af = dc.Af;
    dc.Ut = Store(Vf / Af);
    const Num Ut = dc.Ut;
    dc.Rei = Store(Ut * Di / Vt);
    dc.Pri = Store(Vt * Ct * Dt / Kt);
    dc.Nu = NusseltNumber(dc.Rei, dc.Pri);
    const Num Nu = dc.Nu;
    dc.Ht = Store((Kt / Di) * Nu);
  }
  dc.Hti = FouledCoefficient(dc.Ht, dc.Rt);
}

void ComputeHeatBalance(DesignCase& dc) {
  const Num At = dc.At, Hti = dc.Hti, Tw = dc.Tw, Hft = dc.Hft, Hfs = dc.Hfs;
  const Num Tti = dc.Tti, Win = dc.Win, Ct = dc.Ct;
  const Num mean = dc.HeatMode == 1 ? Num(Tti) : MeanHeatingTemperature(dc);
  dc.Qt = Store(At * Hti * (mean - Tw));
  if (dc.HeatMode != 2) {
    const Num Qt = dc.Qt;
    dc.Wt = Store(Qt / Hft);
  }
  dc.Ws = Store(At * Hti * (mean - Tw) / Hfs);
  const Num Ws = dc.Ws;
  dc.Qs = Store(Hfs * Ws);
  const Num Qs = dc.Qs;
  dc.Tto = Store(Tti - ((Qs / Win) / 1000) / Ct);
}

void ComputeBundleGeometry(DesignCase& dc) {
  if (dc.TubeType == 2) {
    dc.Dm = dc.Dfo;
  } else if (dc.TubeType == 1) {
    dc.Dm = dc.Do;
  }
  dc.TB = Store(BundleHeight(dc.Pz, dc.Dm, dc.Nt, dc.Deg));
  dc.Nr = Store(BundleRowTerm(dc.TB, dc.Pz, dc.Deg, dc.Layout == 2));
}

void ComputeBoilingFactors(DesignCase& dc, Invariants* inv) {
  const Num As = dc.As, TL = dc.TL, Nt = dc.Nt, Qs = dc.Qs, Hfs = dc.Hfs;
  const Num Pz = dc.Pz, Dm = dc.Dm, Nr = dc.Nr;
  dc.Al = Store(As / (TL * Nt));
  const Num Al = dc.Al;
  const Num gap = Pz * Dm - Dm;
  dc.Gv = Store(Al * (Qs / As) / (Hfs * gap));
  dc.Xg = Store(BundleGapExponent(dc.Gv));
  dc.Xn = Store(Once(inv, &Invariants::rowExponent, [&] { return BundleRowExponent(Nr); }));
  dc.Fb = Store(BundleFactor(gap, dc.Xg, Nr, dc.Xn, inv));
  const Num Tso = dc.Tso, Tsi = dc.Tsi, Tw = dc.Tw;
  dc.Fsc = Store(Once(inv, &Invariants::subcooling, [&] { return SubcoolingFactor(Tso, Tsi); }));
  dc.dTb = Store(Tw - Tso);
}

void ComputeBoilingCoefficient(DesignCase& dc, Invariants* inv) {
  const Num Fb = dc.Fb, Fsc = dc.Fsc;
  dc.Hs = Store(McNellyNucleateBoiling(dc.Ms, dc.Cs, dc.Hfs, dc.Ps, dc.Ks, dc.Be, dc.Ds, dc.Dvs,
                                       dc.dTb, Fb * Fsc, inv));
  dc.Hso = FouledCoefficient(dc.Hs, dc.Rs);
}

void ComputeOverallCoefficients(DesignCase& dc) {
  const Num Hti = dc.Hti, At = dc.At, As = dc.As, Hso = dc.Hso, Tti = dc.Tti, Tso = dc.Tso;
  dc.KI = Store(1 / (1 / Hti + (At / Hso) / As));
  if (dc.HeatMode == 1) {
    dc.Tto = dc.Tti;
    dc.dTm = Store(Tti - Tso);
  } else {
    const Num Tto = dc.Tto;
    dc.dT1 = Store(Abs(Tti - Tso));
    dc.dT2 = Store(Abs(Tto - Tso));
    const Num dT1 = dc.dT1, dT2 = dc.dT2;
    const Num logRatio = Log(dT1 / dT2);
    dc.dTm = Store((dT1 - dT2) / logRatio);
  }
  const Num KI = dc.KI, dTm = dc.dTm;
  dc.Qk = Store(KI * At * dTm);
  dc.KO = Store(1 / ((As / Hti) / At + 1 / Hso));
  const Num Tm = dc.HeatMode == 2 ? MeanHeatingTemperature(dc) : Tti;
  dc.Twn = Store((At * Hti * Tm + As * Hso * Tso) / (At * Hti + As * Hso));
}

bool SettleWallTemperature(DesignCase& dc) {
  const Num Tw = dc.Tw, Twn = dc.Twn;
  if (std::fabs(Tw.value() - Twn.value()) < 0.0001) return true;
  dc.Tw = Store((Tw + Twn) / 2);
  return false;
}

bool SettleDivisor(DesignCase& dc) {
  const Num Qt = dc.Qt, Qk = dc.Qk, Tti = dc.Tti, Tto = dc.Tto, At = dc.At, Hti = dc.Hti;
  const Num Tw = dc.Tw;
  dc.Qav = Store((Qt + Qk) / 2);
  const Num Qav = dc.Qav;
  dc.Fdn = Store((Tti + Tto) / (Qav / (At * Hti) + Tw));
  if (std::fabs(static_cast<double>(dc.Fdn) - static_cast<double>(dc.Fd)) < 1e-8) return true;
  dc.Fd = dc.Fdn;
  return false;
}

void ComputePressureLoss(DesignCase& dc) {
  const Num Win = dc.Win, Af = dc.Af, Di = dc.Di, Vt = dc.Vt;
  dc.Gt = Store(Win / Af);
  const Num Gt = dc.Gt;
  dc.Rep = Store(Di * Gt / Vt);
  dc.Ff = FanningFactor(dc.Rep);
  dc.DPs = Store(StraightTubePressureLoss(dc.Ff, Gt, dc.TL, dc.Pn, dc.Dt, Di));
  dc.DPr = Store(ReturnPressureLoss(Gt, dc.Pn, dc.Dt));
  const Num DPs = dc.DPs, DPr = dc.DPr;
  dc.DPt = Store((DPs + DPr) * kMmWaterPerLossUnit);
}

void ComputeFinalResults(DesignCase& dc) {
  dc.Tav = dc.HeatMode == 1 ? dc.Tti : Store(MeanHeatingTemperature(dc));
  dc.Rh = 0;
  const Num TB = dc.TB, Rh = dc.Rh;
  dc.Sd = Store(TB + Rh);
}

}  // namespace kettle
