// The heat-transfer model and its iteration, on an accepted design case.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "calc/design_case.h"

namespace kettle {

struct CalcHooks {
  // The three progress lines (rows 6, 7, 8 of the Report window), handed
  // over at every outer step of a sensible-heat calculation.
  std::function<void(const std::string& row6, const std::string& row7, const std::string& row8)>
      progress;
  // Called every `keepAliveInterval` passes (never when it is 0 or less) so
  // that a window program can keep its windows painted; the model knows
  // nothing about windows. Whatever it throws ends the calculation.
  std::function<void()> keepAlive;
  int keepAliveInterval = 64;
};

enum class CalcEnd { Finished, Stopped };

struct CalcOutcome {
  CalcEnd end = CalcEnd::Finished;
  // For a stop: the lines to append (three empty lines, then the message).
  std::vector<std::string> stopLines;
  std::string stopTag;  // position tag of the interruption notice
  long passes = 0;      // passes run, outside area to wall temperature test
};

// Runs the calculation in place on a design case whose inputs have passed
// the input checks (every other field is reset to 0 first). Throws
// ArithmeticFault on a fault, tagged with the step: "calc:start",
// "calc:outside-area" or "calc:fin", "calc:tube-side", "calc:balance",
// "calc:bundle", "calc:boiling", "calc:overall", "calc:iteration",
// "calc:progress", "calc:pressure-loss", "calc:results".
// Stops: "calc:wall-temperature" (wall colder than the boiling liquid) and
// "calc:iteration" (no convergence within 100000 passes).
//
// Quantities fixed by the inputs are computed once per calculation.
CalcOutcome RunCalculation(DesignCase& dc, const CalcHooks& hooks = {});

// The same calculation evaluating every formula at every pass. It gives
// bit-identical design cases; it is the baseline the tests and the
// benchmark compare RunCalculation with.
CalcOutcome RunCalculationReference(DesignCase& dc, const CalcHooks& hooks = {});

}  // namespace kettle
