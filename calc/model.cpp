#include "calc/model.h"

#include <cmath>
#include <initializer_list>
#include <optional>

#include "calc/checked.h"
#include "calc/formulas.h"
#include "calc/input_fields.h"

namespace kettle {

namespace {

constexpr long kMaxPasses = 100000;
// The largest |Qk/Qt - 1| of a retry's solution.
constexpr double kBalanceTolerance = 1e-3;

using checked::Num;
using checked::Store;

constexpr const char* kWallTooColdMessage = "       加熱側流量が足りないか、伝熱面積が高すぎます。";
constexpr const char* kNoConvergenceMessage =
    "       計算が収束しませんでした。入力値を確認してください。";

// A fresh design case holding the inputs of `dc`, the fields of the input
// table: the calculation starts from these alone, every other field 0. An
// input that is not a finite number (a caller other than the input checks
// may hand one over) faults before any arithmetic touches it.
DesignCase FreshCase(const DesignCase& dc) {
  DesignCase fresh;
  for (const InputField& f : kInputFields) {
    const float v = dc.*f.field;
    if (std::isnan(v)) throw ArithmeticFault(kInvalidOperation, "calc:start");
    if (std::isinf(v)) throw ArithmeticFault(kOverflow, "calc:start");
    fresh.*f.field = v;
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

// The ratio is formed (and may fault) whether or not anyone is told.
void ReportProgress(const DesignCase& dc, const CalcHooks& hooks) {
  const double ratio = (checked::Num(dc.Qk) / checked::Num(dc.Qs)).value();
  if (!hooks.progress) return;
  hooks.progress(ProgressStep{dc.Qk, dc.Qs, ratio});
}

enum class PassEnd { WallMoved, WallSettled, TooCold };

// The outlet temperature of the heat balance taken only partly: `share` of
// the step from the pass's starting value to the new one.
void DampOutletUpdate(DesignCase& dc, float previous, double share) {
  const Num before = previous, updated = dc.Tto;
  dc.Tto = Store(before + share * (updated - before));
}

// One pass of the iteration, up to and including the wall temperature test.
// `skipFixedSteps` leaves out the steps whose results the inputs alone fix
// (their stored values are in place since the first pass); `inv` keeps the
// invariant intermediate values of the other steps. `outletShare` below 1
// damps the outlet update. `tag` follows the step that runs, for the fault
// line.
PassEnd RunPass(DesignCase& dc, Invariants* inv, bool skipFixedSteps, double outletShare,
                const char*& tag) {
  tag = dc.TubeType == 1 ? "calc:outside-area" : "calc:fin";
  ComputeOutsideArea(dc, inv);

  tag = "calc:tube-side";
  if (dc.HeatMode != 2) ComputeCondensateCorrection(dc);
  if (dc.HeatMode == 1 || !skipFixedSteps) ComputeTubeSideCoefficient(dc);

  tag = "calc:balance";
  const float previousOutlet = dc.Tto;
  ComputeHeatBalance(dc);
  if (outletShare < 1) DampOutletUpdate(dc, previousOutlet, outletShare);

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

// How one iteration ended: settled, stopped or faulted, and after how many
// passes.
struct Iteration {
  CalcOutcome outcome;                   // Finished or Stopped
  std::optional<ArithmeticFault> fault;  // set when a fault ended it
  // The stop or fault came in a pass after the first (or in the outer step
  // that follows one), so the passes, not the inputs alone, led to it.
  bool endedInLaterPass = false;
};

// The iteration from the starting values on `dc`, which holds the inputs
// alone, to the end of the final steps. `outletShare` 1 takes every new
// outlet temperature whole; a smaller share damps it from the second pass
// on. `passesBefore` counts the passes of the run so far, so that the
// keep-alive keeps its interval across iterations.
Iteration Iterate(DesignCase& dc, const CalcHooks& hooks, bool reuse, double outletShare,
                  long passesBefore) {
  const char* tag = "calc:start";
  Invariants invariants;
  Invariants* inv = reuse ? &invariants : nullptr;
  Iteration it;
  long& passes = it.outcome.passes;
  try {
    SetStartingValues(dc);
    for (;;) {
      if (passes == kMaxPasses) {
        it.outcome = Stop(kNoConvergenceMessage, "calc:iteration", passes);
        it.endedInLaterPass = true;
        return it;
      }
      ++passes;
      const PassEnd end =
          RunPass(dc, inv, reuse && passes > 1, passes > 1 ? outletShare : 1.0, tag);
      const long runPasses = passesBefore + passes;
      if (hooks.keepAlive && hooks.keepAliveInterval > 0 &&
          runPasses % hooks.keepAliveInterval == 0) {
        hooks.keepAlive();
      }
      if (end == PassEnd::TooCold) {
        it.outcome = Stop(kWallTooColdMessage, "calc:wall-temperature", passes);
        it.endedInLaterPass = passes > 1;
        return it;
      }
      if (end == PassEnd::WallMoved) continue;
      if (dc.HeatMode == 1) break;
      tag = "calc:progress";
      ReportProgress(dc, hooks);
      tag = "calc:iteration";
      if (SettleDivisor(dc)) break;
    }
  } catch (const checked::FormulaFault& fault) {
    it.fault.emplace(fault.number, tag);
    it.endedInLaterPass = passes > 1;
    return it;
  }
  try {
    tag = "calc:pressure-loss";
    ComputePressureLoss(dc);
    tag = "calc:results";
    ComputeFinalResults(dc);
  } catch (const checked::FormulaFault& fault) {
    it.fault.emplace(fault.number, tag);
  }
  return it;
}

bool Settled(const Iteration& it) { return !it.fault && it.outcome.end == CalcEnd::Finished; }

// A settled retry is a solution only with the heating fluid leaving warmer
// than the boiling liquid and the duties agreeing: the mean temperature
// difference takes |Tto - Tso|, so an outlet below Tso can settle too.
bool IsSolution(const DesignCase& dc) {
  const double qk = static_cast<double>(dc.Qk), qt = static_cast<double>(dc.Qt);
  return dc.Tto > dc.Tso && qt > 0 && std::fabs(qk / qt - 1) < kBalanceTolerance;
}

// The outcome of an iteration that stands as the run's: its fault is
// thrown.
CalcOutcome Standing(const Iteration& it) {
  if (it.fault) throw *it.fault;
  return it.outcome;
}

CalcOutcome Calculate(DesignCase& dc, const CalcHooks& hooks, bool reuse) {
  const DesignCase inputs = FreshCase(dc);
  dc = inputs;
  Iteration given = Iterate(dc, hooks, reuse, 1.0, 0);
  // Where the outlet temperature is recomputed at every pass, an undamped
  // update can swing from pass to pass on an exchanger large for its flow,
  // so that the iteration stops or faults although the equations have a
  // solution. The damped update has the same fixed point. Steam heating
  // fixes the outlet at the inlet temperature.
  if (Settled(given) || inputs.HeatMode == 1 || !given.endedInLaterPass) {
    return Standing(given);
  }

  const DesignCase givenEnd = dc;
  dc = inputs;
  Iteration retry = Iterate(dc, hooks, reuse, kDampedOutletShare, given.outcome.passes);
  DampedRetry facts{kDampedOutletShare, retry.outcome.passes, Settled(retry) && IsSolution(dc)};
  if (facts.settled) {
    retry.outcome.retry = facts;
    return retry.outcome;
  }
  dc = givenEnd;
  given.outcome.retry = facts;
  return Standing(given);
}

}  // namespace

CalcOutcome RunCalculation(DesignCase& dc, const CalcHooks& hooks) {
  return Calculate(dc, hooks, /*reuse=*/true);
}

CalcOutcome RunCalculationReference(DesignCase& dc, const CalcHooks& hooks) {
  return Calculate(dc, hooks, /*reuse=*/false);
}

CalcOutcome RunIteration(DesignCase& dc, double outletShare, const CalcHooks& hooks) {
  dc = FreshCase(dc);
  return Standing(Iterate(dc, hooks, /*reuse=*/true, outletShare, 0));
}

}  // namespace kettle
