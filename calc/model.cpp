#include "calc/model.h"

#include <cmath>
#include <initializer_list>

#include "calc/checked.h"
#include "calc/formulas.h"
#include "display/numtext.h"

namespace kettle {

namespace {

constexpr long kMaxPasses = 100000;

constexpr const char* kWallTooColdMessage =
    "       加熱側流量が足りないか、伝熱面積が高すぎます。";
constexpr const char* kNoConvergenceMessage =
    "       計算が収束しませんでした。入力値を確認してください。";

constexpr const char* kProgressPictures[] = {
    "    QK   =#######.###",
    "    QO   =#######.###",
    "    QK/QO=##.#####",
};

// The input fields of a design case: the calculation starts from these
// alone, every other field 0.
constexpr float DesignCase::*kInputFields[] = {
    &DesignCase::TL,  &DesignCase::Di,  &DesignCase::Do,  &DesignCase::Nt,
    &DesignCase::Pz,  &DesignCase::Km,  &DesignCase::Deg, &DesignCase::Tso,
    &DesignCase::Tsi, &DesignCase::Ps,  &DesignCase::Ms,  &DesignCase::Cs,
    &DesignCase::Ks,  &DesignCase::Be,  &DesignCase::Ds,  &DesignCase::Dvs,
    &DesignCase::Hfs, &DesignCase::Tti, &DesignCase::Ct,  &DesignCase::Kt,
    &DesignCase::Dt,  &DesignCase::Dvt, &DesignCase::Win, &DesignCase::Hft,
    &DesignCase::Vt,  &DesignCase::Rt,  &DesignCase::Rs,  &DesignCase::Pn,
    &DesignCase::Vs,  &DesignCase::Bv,  &DesignCase::Fh,  &DesignCase::Ft,
    &DesignCase::Fp,  &DesignCase::HeatMode, &DesignCase::TubeType,
    &DesignCase::Layout, &DesignCase::UnitSys,
};

// A fresh design case holding the inputs of `dc`. An input that is not a
// finite number (a caller other than the input checks may hand one over)
// faults before any arithmetic touches it.
DesignCase FreshCase(const DesignCase& dc) {
  DesignCase fresh;
  for (float DesignCase::*field : kInputFields) {
    const float v = dc.*field;
    if (std::isnan(v)) throw ArithmeticFault(kInvalidOperation, "calc:start");
    if (std::isinf(v)) throw ArithmeticFault(kOverflow, "calc:start");
    fresh.*field = v;
  }
  return fresh;
}

CalcOutcome Stop(const char* message, const char* tag, long passes) {
  CalcOutcome out;
  out.end = CalcEnd::Stopped;
  out.stopLines = {"", "", "", message};
  out.stopTag = tag;
  out.passes = passes;
  return out;
}

void ReportProgress(const DesignCase& dc, const CalcHooks& hooks) {
  const double ratio = (checked::Num(dc.Qk) / checked::Num(dc.Qs)).value();
  if (!hooks.progress) return;
  hooks.progress(FormatPictureLine(kProgressPictures[0], {SingleValue(dc.Qk)}),
                 FormatPictureLine(kProgressPictures[1], {SingleValue(dc.Qs)}),
                 FormatPictureLine(kProgressPictures[2], {DoubleValue(ratio)}));
}

enum class PassEnd { WallMoved, WallSettled, TooCold };

// One pass of the iteration, up to and including the wall temperature test.
// `skipFixedSteps` leaves out the steps whose results the inputs alone fix
// (their stored values are in place since the first pass); `inv` keeps the
// invariant intermediate values of the other steps. `tag` follows the step
// that runs, for the fault line.
PassEnd RunPass(DesignCase& dc, Invariants* inv, bool skipFixedSteps, const char*& tag) {
  tag = dc.TubeType == 1 ? "calc:outside-area" : "calc:fin";
  ComputeOutsideArea(dc, inv);

  tag = "calc:tube-side";
  if (dc.HeatMode != 2) ComputeCondensateCorrection(dc);
  if (dc.HeatMode == 1 || !skipFixedSteps) ComputeTubeSideCoefficient(dc);

  tag = "calc:balance";
  ComputeHeatBalance(dc);

  tag = "calc:bundle";
  if (!skipFixedSteps) ComputeBundleGeometry(dc);

  tag = "calc:boiling";
  ComputeBoilingFactors(dc, inv);
  if (dc.dTb < 0) return PassEnd::TooCold;
  ComputeBoilingCoefficient(dc, inv);

  tag = "calc:overall";
  ComputeOverallCoefficients(dc);

  tag = "calc:iteration";
  return SettleWallTemperature(dc) ? PassEnd::WallSettled : PassEnd::WallMoved;
}

CalcOutcome Calculate(DesignCase& dc, const CalcHooks& hooks, bool reuse) {
  dc = FreshCase(dc);
  const char* tag = "calc:start";
  Invariants invariants;
  Invariants* inv = reuse ? &invariants : nullptr;
  long passes = 0;
  try {
    SetStartingValues(dc);
    for (;;) {
      if (passes == kMaxPasses) return Stop(kNoConvergenceMessage, "calc:iteration", passes);
      ++passes;
      const PassEnd end = RunPass(dc, inv, reuse && passes > 1, tag);
      if (hooks.keepAlive && hooks.keepAliveInterval > 0 &&
          passes % hooks.keepAliveInterval == 0) {
        hooks.keepAlive();
      }
      if (end == PassEnd::TooCold) return Stop(kWallTooColdMessage, "calc:wall-temperature", passes);
      if (end == PassEnd::WallMoved) continue;
      if (dc.HeatMode == 1) break;
      tag = "calc:progress";
      ReportProgress(dc, hooks);
      tag = "calc:iteration";
      if (SettleDivisor(dc)) break;
    }
    tag = "calc:pressure-loss";
    ComputePressureLoss(dc);
    tag = "calc:results";
    ComputeFinalResults(dc);
  } catch (const checked::FormulaFault& fault) {
    throw ArithmeticFault(fault.number, tag);
  }
  CalcOutcome out;
  out.passes = passes;
  return out;
}

}  // namespace

CalcOutcome RunCalculation(DesignCase& dc, const CalcHooks& hooks) {
  return Calculate(dc, hooks, /*reuse=*/true);
}

CalcOutcome RunCalculationReference(DesignCase& dc, const CalcHooks& hooks) {
  return Calculate(dc, hooks, /*reuse=*/false);
}

}  // namespace kettle
