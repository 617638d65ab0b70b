#include "calc/formulas.h"

#include <cmath>

#include "calc/checked.h"

namespace kettle {

using checked::Abs;
using checked::Cos;
using checked::Exp;
using checked::Log;
using checked::Num;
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

float FinEfficiency(float mL) {
  const Num m = mL;
  const Num decay = Exp(-m);
  const Num growth = Exp(m);
  return Store((1 + 2 * (-decay) / (growth + decay)) / m);
}

float NusseltNumber(float Rei, float Pri) {
  const Num re = Rei, pr = Pri;
  if (Pri < 0.5f) return Store(0.625 * Pow(re * pr, 0.4));
  if (Pri > 200.0f) {
    const Num reTerm = Pow(re, 0.875);
    const Num prTerm = Pow(pr, 0.25);
    return Store(0.023 * reTerm * prTerm);
  }
  const Num reTerm = Pow(re, 0.75);
  const Num prRoot = Pow(pr, -0.25);
  const Num reRoot = Pow(re, -0.125);
  return Store(0.0396 * reTerm * pr / (1 + 1.7 * prRoot * reRoot * (pr - 1)));
}

float FouledCoefficient(float film, float fouling) {
  const Num h = film, r = fouling;
  return Store(1 / (1 / h + r));
}

float FanningFactor(float Rep) {
  const Num re = Rep;
  if (Rep <= 2000.0f) return Store(16 / re);
  return Store(0.0014 + 0.125 / Pow(re, 0.32));
}

void SetStartingValues(DesignCase& dc) {
  const Num Tti = dc.Tti, Tso = dc.Tso, Di = dc.Di, TL = dc.TL, Nt = dc.Nt;
  dc.Tw = Store((Tti + Tso) / 2);
  dc.At = Store(kPi * Di * TL * Nt);
  dc.Hso = Store(1000);
  dc.Fd = Store(1.9);
  dc.Tto = Store(Tti - 1);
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
  dc.Sf = Store((25.4 / Fp - Ft * 1000) * 0.001);
  dc.mL = Store(Fh * Sqrt(2 * Hso / (Km * Ft)));
  dc.Ef = FinEfficiency(dc.mL);
  const Num Dfo = dc.Dfo, Sf = dc.Sf;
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
  const Num Ct = dc.Ct, Hft = dc.Hft, Tti = dc.Tti, Tw = dc.Tw;
  dc.Ja = Store((Ct / Hft) * (Tti - Tw));
}

void ComputeTubeSideCoefficient(DesignCase& dc) {
  const Num Kt = dc.Kt, Dt = dc.Dt, Di = dc.Di, Vt = dc.Vt;
  if (dc.HeatMode == 1) {
    const Num Dvt = dc.Dvt, Hft = dc.Hft, Ja = dc.Ja, Tti = dc.Tti, Tw = dc.Tw;
    const Num cube = Pow(Kt, 3);
    const Num bracket = cube * Dt * (Dt - Dvt) * Hft * (1 + 0.68 * Ja) * kGravity /
                        ((Vt * Dt * Di / 2) * (Tti - Tw));
    dc.Ht = Store(0.468 * Pow(bracket, 0.25));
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
  const Num Pz = dc.Pz, Dm = dc.Dm, Nt = dc.Nt, Deg = dc.Deg;
  dc.TB = Store(2 * Pz * Dm * Pow(Nt * Sin(kDegree * Deg) / kPi, 0.5));
  const Num TB = dc.TB;
  if (dc.Layout == 2) {
    dc.Nr = Store(TB / Pz);
  } else {
    dc.Nr = Store(TB / (2 * Pz * Cos(kDegree * Deg / 2)));
  }
}

void ComputeBoilingFactors(DesignCase& dc, Invariants* inv) {
  const Num As = dc.As, TL = dc.TL, Nt = dc.Nt, Qs = dc.Qs, Hfs = dc.Hfs;
  const Num Pz = dc.Pz, Dm = dc.Dm, Nr = dc.Nr;
  dc.Al = Store(As / (TL * Nt));
  const Num Al = dc.Al;
  const Num gap = Pz * Dm - Dm;
  dc.Gv = Store(Al * (Qs / As) / (Hfs * gap));
  const Num Gv = dc.Gv;
  dc.Xg = Store(8.6e-6 * Gv);
  dc.Xn = Store(Once(inv, &Invariants::rowExponent, [&] { return -0.24 * (1.75 + Log(1 / Nr)); }));
  const Num Xg = dc.Xg, Xn = dc.Xn;
  const Num gapFeet = 3.28 * gap;
  const Num gapTerm =
      gapFeet.value() > 0
          ? PowFromLog(Once(inv, &Invariants::gapLog, [&] { return Log(gapFeet); }), Xg)
          : Pow(gapFeet, Xg);
  const Num rowTerm = Once(inv, &Invariants::rowFactor, [&] { return Pow(1 / Nr, Xn); });
  dc.Fb = Store(0.714 * gapTerm * rowTerm);
  const Num Tso = dc.Tso, Tsi = dc.Tsi, Tw = dc.Tw;
  dc.Fsc = Store(Once(inv, &Invariants::subcooling, [&] { return Exp(-0.027 * (Tso - Tsi)); }));
  dc.dTb = Store(Tw - Tso);
}

void ComputeBoilingCoefficient(DesignCase& dc, Invariants* inv) {
  const Num Ms = dc.Ms, Cs = dc.Cs, Hfs = dc.Hfs, Ps = dc.Ps, Ks = dc.Ks, Be = dc.Be;
  const Num Ds = dc.Ds, Dvs = dc.Dvs;
  const Num propertyPower = Once(inv, &Invariants::propertyPower, [&] {
    const Num heatTerm = Pow(Cs / Hfs, 0.69);
    const Num pressureTerm = Pow(Ps * 10000 * Ks / Be, 0.31);
    const Num densityTerm = Pow(Ds / Dvs - 1, 0.33);
    const Num Cb = 0.225 * Ms * heatTerm * pressureTerm * densityTerm;
    return Pow(Cb, 3.22);
  });
  const Num Fb = dc.Fb, Fsc = dc.Fsc, dTb = dc.dTb;
  const Num superheatTerm = Pow(dTb, 2.22);
  dc.Hs = Store(Fb * Fsc * propertyPower * superheatTerm);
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
  const Num Win = dc.Win, Af = dc.Af, Di = dc.Di, Vt = dc.Vt, TL = dc.TL, Pn = dc.Pn;
  const Num Dt = dc.Dt;
  dc.Gt = Store(Win / Af);
  const Num Gt = dc.Gt;
  dc.Rep = Store(Di * Gt / Vt);
  dc.Ff = FanningFactor(dc.Rep);
  const Num Ff = dc.Ff;
  const Num massSquare = Pow(Gt, 2);
  dc.DPs = Store((4 * Ff * massSquare * TL * Pn) / (2 * kGravity * Dt * Di));
  dc.DPr = Store((4 * massSquare * Pn) / (2 * kGravity * Dt));
  const Num DPs = dc.DPs, DPr = dc.DPr;
  // Gt in t/(m2 h) makes the bracket millionths of kg/m2; kg/m2 is mm of water.
  dc.DPt = Store((DPs + DPr) * 1000000);
}

void ComputeFinalResults(DesignCase& dc) {
  dc.Tav = dc.HeatMode == 1 ? dc.Tti : Store(MeanHeatingTemperature(dc));
  dc.Rh = 0;
  const Num TB = dc.TB, Rh = dc.Rh;
  dc.Sd = Store(TB + Rh);
}

}  // namespace kettle
