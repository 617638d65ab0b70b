// The design case: every input, working quantity and result of one
// calculation. Every field is a binary32 number, created all zero at each
// press of the start button. Field names are the labels the program prints.
#pragma once

namespace kettle {

struct DesignCase {
  // Inputs (engineering units as typed; lengths in m and temperatures in K
  // after the conversions that follow the input checks).
  float TL = 0, Di = 0, Do = 0, Nt = 0, Pz = 0, Km = 0, Deg = 0;
  float Tso = 0, Tsi = 0, Ps = 0, Ms = 0, Cs = 0, Ks = 0, Be = 0, Ds = 0, Dvs = 0, Hfs = 0;
  float Tti = 0, Ct = 0, Kt = 0, Dt = 0, Dvt = 0, Win = 0, Hft = 0, Vt = 0, Rt = 0, Rs = 0;
  float Pn = 0, Vs = 0, Bv = 0, Fh = 0, Ft = 0, Fp = 0;

  // Option codes (1 or 2; any other value takes the branch for inequality).
  float HeatMode = 0;  // 1 saturated steam, 2 sensible-heat fluid
  float TubeType = 0;  // 1 plain, 2 radial fin
  float Layout = 0;    // 1 triangular, 2 square
  float UnitSys = 0;   // 1 engineering units, 2 SI units

  // Results (internal units: m, K, kcal, h, kg; Win in t/h).
  float Qk = 0, Qt = 0, Qs = 0, Tw = 0, Tto = 0, Rei = 0, Pri = 0, Ut = 0, Tav = 0, DPt = 0;
  float Wt = 0, Ws = 0, Ht = 0, Hs = 0, KI = 0, KO = 0, At = 0, As = 0, TB = 0, Rh = 0, Sd = 0;

  // Working fields carried from pass to pass.
  float Hti = 0, Hso = 0, Fd = 0, Fdn = 0, Twn = 0, Qav = 0, dTm = 0, dT1 = 0, dT2 = 0;
  float Dfo = 0, Dm = 0, Sf = 0, mL = 0, Ef = 0, Ap = 0, Ape = 0, Ja = 0, Vf = 0, Af = 0, Nu = 0;
  float Al = 0, Gv = 0, Nr = 0, Xn = 0, Xg = 0, Fb = 0, Fsc = 0, dTb = 0;
  float Gt = 0, Rep = 0, Ff = 0, DPs = 0, DPr = 0;

  bool operator==(const DesignCase&) const = default;
};

// Whether the case is typed and shown in SI units: UnitSys 2; any other
// code is engineering units.
inline bool UsesSiUnits(const DesignCase& dc) { return dc.UnitSys == 2; }

}  // namespace kettle
