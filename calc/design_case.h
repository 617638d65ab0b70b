// The design case: every input, working quantity and result of one
// calculation. Every field is a binary32 number, created all zero at each
// press of the start button. Field names are the labels the program prints.
//
// Internal units: lengths in m, temperatures in K, heat in kcal, time in h,
// mass in kg (the heating flow Win in t/h). The inputs are typed in the
// units of calc/input_fields.h (the table of the input fields: control, key,
// unit and conversion of each) and hold the internal units once the input
// checks have passed.
#pragma once

namespace kettle {

struct DesignCase {
  // Inputs, in the order of the input table.
  float TL = 0;   // tube length, m
  float Di = 0;   // tube inside diameter, m
  float Do = 0;   // tube outside (root) diameter, m
  float Nt = 0;   // number of tubes
  float Pz = 0;   // tube pitch as a ratio of the outermost tube diameter Dm
  float Km = 0;   // tube wall thermal conductivity, kcal/(m h degC)
  float Deg = 0;  // inner angle of the tube layout, degrees (60 triangular, 90 square)
  float Tso = 0;  // shell-side vapour (evaporating, outlet) temperature, K
  float Tsi = 0;  // shell-side liquid inlet temperature, K
  float Ps = 0;   // shell-side vapour pressure, kg/cm2
  float Ms = 0;   // tube material factor (copper 1, chromium steel 0.7)
  float Cs = 0;   // boiling liquid specific heat, kcal/(kg degC)
  float Ks = 0;   // boiling liquid thermal conductivity, kcal/(m h degC)
  float Be = 0;   // boiling liquid surface tension, kg/m
  float Ds = 0;   // boiling liquid density, kg/m3
  float Dvs = 0;  // boiling-side vapour density, kg/m3
  float Hfs = 0;  // latent heat of evaporation of the boiling liquid, kcal/kg
  float Tti = 0;  // heating fluid inlet temperature, K
  float Ct = 0;   // heating fluid (liquid or condensate) specific heat, kcal/(kg degC)
  float Kt = 0;   // heating fluid thermal conductivity, kcal/(m h degC)
  float Dt = 0;   // heating fluid liquid density, kg/m3
  // Dvt and Win share EDIT23: both hold its number, and the heating mode
  // decides which meaning the formulas use (in steam heating the
  // quantities that follow from Win have no meaning and are not shown).
  float Dvt = 0;  // heating steam density (steam heating), kg/m3
  float Win = 0;  // heating fluid mass flow (sensible-heat fluid), t/h
  float Hft = 0;  // latent heat of condensation of the heating steam, kcal/kg
  float Vt = 0;   // heating fluid (condensate) kinematic viscosity, m2/h
  float Rt = 0;   // tube-side fouling resistance, m2 h degC/kcal
  float Rs = 0;   // shell-side fouling resistance, m2 h degC/kcal
  float Pn = 0;   // number of tube passes
  // Vs and Bv are read and checked like the other required inputs and
  // echoed in the report, but no formula uses them.
  float Vs = 0;  // boiling liquid kinematic viscosity, m2/h
  float Bv = 0;  // boiling liquid volume expansion coefficient, 1/degC
  float Fh = 0;  // fin height, m
  float Ft = 0;  // fin thickness, m
  float Fp = 0;  // number of fins per inch of tube length, 1/inch

  // Option codes (1 or 2; any other value takes the branch for inequality).
  float HeatMode = 0;  // 1 saturated steam, 2 sensible-heat fluid
  float TubeType = 0;  // 1 plain, 2 radial fin
  float Layout = 0;    // 1 triangular, 2 square
  float UnitSys = 0;   // 1 engineering units, 2 SI units

  // Results.
  float Qk = 0;   // overall duty from KO, As and dTm (printed as Q, Qk, QK), kcal/h
  float Qt = 0;   // duty through the tube-side film, kcal/h
  float Qs = 0;   // duty taken up by evaporation, Hfs Ws (printed as QO), kcal/h
  float Tw = 0;   // mean tube-wall temperature, K
  float Tto = 0;  // heating fluid outlet temperature (Tti in steam heating), K
  float Rei = 0;  // tube-side Reynolds number (sensible-heat fluid)
  float Pri = 0;  // tube-side Prandtl number (sensible-heat fluid)
  float Ut = 0;   // tube-side velocity (sensible-heat fluid), m/h
  float Tav = 0;  // mean heating fluid temperature (Tti+Tto)/Fd (Tti in steam heating), K
  float DPt = 0;  // tube-side pressure loss (sensible-heat fluid), mm water column
  float Wt = 0;   // condensate flow (steam heating), kg/h
  float Ws = 0;   // evaporation rate of the boiling liquid, kg/h
  float Ht = 0;   // tube-side film coefficient without fouling, kcal/(m2 h degC)
  float Hs = 0;   // shell-side boiling coefficient without fouling, kcal/(m2 h degC)
  float KI = 0;   // overall coefficient on the inside area, kcal/(m2 h degC)
  float KO = 0;   // overall coefficient on the outside area, kcal/(m2 h degC)
  float At = 0;   // inside heat-transfer area, m2
  float As = 0;   // outside (effective) heat-transfer area, m2
  float TB = 0;   // tube bundle height (diameter of the circle holding the bundle), m
  float Rh = 0;   // vapour-space height above the bundle (0), m
  float Sd = 0;   // shell inside diameter TB + Rh, m

  // Working fields carried from pass to pass.
  float Hti = 0;  // tube-side coefficient including Rt, kcal/(m2 h degC)
  float Hso = 0;  // shell-side coefficient including Rs (1000 before the first pass)
  float Fd = 0;   // averaging divisor of the mean heating temperature (1.9 at first)
  float Fdn = 0;  // the divisor computed by the outer iteration
  float Twn = 0;  // wall temperature from the resistance balance of one pass, K
  float Qav = 0;  // (Qt + Qk) / 2, kcal/h
  float dTm = 0;  // mean temperature difference, K
  float dT1 = 0;  // terminal temperature difference |Tti - Tso|, K
  float dT2 = 0;  // terminal temperature difference |Tto - Tso|, K
  float Dfo = 0;  // fin tip diameter, m
  float Dm = 0;   // outermost tube diameter (Dfo for fin tubes, Do for plain), m
  float Sf = 0;   // clear gap between neighbouring fins, m
  float mL = 0;   // fin parameter
  float Ef = 0;   // fin efficiency
  float Ap = 0;   // outside area of one fin pitch of one tube, m2
  float Ape = 0;  // Ap times Ef, m2
  float Ja = 0;   // correction term of the condensation coefficient (Jakob number)
  float Vf = 0;   // volumetric heating flow, m3/h
  float Af = 0;   // tube-side flow area, m2
  float Nu = 0;   // tube-side Nusselt number
  float Al = 0;   // outside area per metre of tube, m2/m
  float Gv = 0;   // vapour mass flux through the gap between tubes, kg/(m2 h)
  float Nr = 0;   // bundle row term of the bundle factor
  float Xn = 0;   // first exponent of the bundle factor
  float Xg = 0;   // second exponent of the bundle factor
  float Fb = 0;   // bundle factor of the boiling coefficient
  float Fsc = 0;  // subcooling factor of the boiling coefficient
  float dTb = 0;  // boiling temperature difference Tw - Tso, K
  float Gt = 0;   // tube-side mass velocity, t/(m2 h)
  float Rep = 0;  // Reynolds number of the pressure loss, Di Gt / Vt
  float Ff = 0;   // Fanning friction factor
  float DPs = 0;  // straight-tube part of the pressure loss
  float DPr = 0;  // return part of the pressure loss

  bool operator==(const DesignCase&) const = default;
};

// Whether the case is typed and shown in SI units: UnitSys 2; any other
// code is engineering units.
inline bool UsesSiUnits(const DesignCase& dc) { return dc.UnitSys == 2; }

}  // namespace kettle
