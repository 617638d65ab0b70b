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
  // Called every `keepAliveInterval` passes so that a window program can
  // keep its windows painted; the model knows nothing about windows.
  std::function<void()> keepAlive;
  int keepAliveInterval = 64;
};

enum class CalcEnd { Finished, Stopped };

struct CalcOutcome {
  CalcEnd end = CalcEnd::Finished;
  // For a stop: the lines to append (three empty lines, then the message).
  std::vector<std::string> stopLines;
  std::string stopTag;  // position tag of the interruption notice
  long passes = 0;
};

// Runs the calculation in place. Throws ArithmeticFault on a fault.
CalcOutcome RunCalculation(DesignCase& dc, const CalcHooks& hooks = {});

}  // namespace kettle
