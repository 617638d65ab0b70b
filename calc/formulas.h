// The formulas of the heat-transfer model, one function per step group.
// Each reads the fields it needs from the design case and stores its results
// there, every result rounded once to binary32 (see calc/checked.h). A bad
// operation throws checked::FormulaFault; the caller names the step.
//
// Units are the internal ones: m, K, kcal, h, kg, the heating flow in t/h.
// The model's own constants: pi as 3.14 (pi/4 as 0.785), g as 127000000 m/h2,
// degrees to radians by 0.017452778.
#pragma once

#include <optional>

#include "calc/design_case.h"

namespace kettle {

// Quantities that depend on the inputs alone. A calculation may hand the
// same Invariants to every pass: each quantity is then computed at its first
// use (where a fault would arise anyway) and reused, bit for bit the value a
// fresh evaluation gives. A null pointer evaluates everything every time.
struct Invariants {
  std::optional<double> finPitchArea;  // Ap
  std::optional<double> rowExponent;   // Xn
  std::optional<double> gapLog;        // ln(3.28 (Pz Dm - Dm)), for a positive gap
  std::optional<double> rowFactor;     // (1/Nr)^Xn
  std::optional<double> subcooling;    // Fsc
  std::optional<double> propertyPower; // Cb^3.22 of the boiling coefficient
};

// --- Single formulas, exposed for their edge cases --------------------------

// Ef = (1 + 2 (-e^-mL) / (e^mL + e^-mL)) / mL, which is tanh(mL)/mL.
float FinEfficiency(float mL);
// Nu chosen by Pri: below 0.5, above 200, or the correlation between (both
// limits included).
float NusseltNumber(float Rei, float Pri);
// A film coefficient with its fouling resistance: 1 / (1/film + fouling).
float FouledCoefficient(float film, float fouling);
// Fanning friction factor: 16/Rep up to Rep 2000, 0.0014 + 0.125/Rep^0.32 above.
float FanningFactor(float Rep);

// --- Step groups, in the order of one pass ---------------------------------

// Tw, At, Hso, Fd, Tto, Af before the first pass.
void SetStartingValues(DesignCase& dc);
// As; for any TubeType but 1 also Dfo, Sf, mL, Ef, Ap, Ape.
void ComputeOutsideArea(DesignCase& dc, Invariants* inv = nullptr);
// Ja = (Ct/Hft)(Tti - Tw), the Jakob number of the condensate film.
void ComputeCondensateCorrection(DesignCase& dc);
// Ht and Hti; for any HeatMode but 1 also Vf, Af, Ut, Rei, Pri, Nu. Those,
// and Hti with them, depend on the inputs alone in that mode.
void ComputeTubeSideCoefficient(DesignCase& dc);
// Qt, Wt (unless HeatMode 2), Ws, Qs and the new Tto.
void ComputeHeatBalance(DesignCase& dc);
// Dm, TB, Nr: fixed by the inputs once Dfo is known.
void ComputeBundleGeometry(DesignCase& dc);
// Al, Gv, Xg, Xn, Fb, Fsc, dTb.
void ComputeBoilingFactors(DesignCase& dc, Invariants* inv = nullptr);
// Hs and Hso (dTb must not be negative).
void ComputeBoilingCoefficient(DesignCase& dc, Invariants* inv = nullptr);
// KI, Tto and dTm (or dT1, dT2, dTm), Qk, KO, Twn.
void ComputeOverallCoefficients(DesignCase& dc);
// Wall temperature test: true when |Tw - Twn| < 0.0001; otherwise Tw moves
// half way to Twn.
bool SettleWallTemperature(DesignCase& dc);
// Qav and Fdn of the outer step; true when Fdn equals Fd within 1e-8,
// otherwise Fd takes Fdn.
bool SettleDivisor(DesignCase& dc);
// Gt, Rep, Ff, DPs, DPr and DPt (mm water column).
void ComputePressureLoss(DesignCase& dc);
// Tav ((Tti + Tto)/Fd, or Tti in steam heating), Rh = 0 and Sd = TB + Rh.
void ComputeFinalResults(DesignCase& dc);

}  // namespace kettle
