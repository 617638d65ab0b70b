// Reading and checking the inputs of one press of the start button: a pure
// function from the texts of the input controls to either an accepted design
// case (lengths converted to m, temperatures to K, SI values to internal
// units) or the first failed check with its message lines.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "calc/design_case.h"
#include "calc/form_texts.h"

namespace kettle {

// A failed check: the lines to append to the Report window (the blank lines
// before the message included, as empty strings) and the position tag of the
// interruption notice.
struct CheckFailure {
  std::vector<std::string> lines;
  std::string tag;
};

// Accepted: the design case ready for the calculation.
// CheckFailure: the first failed check.
// Throws ArithmeticFault (number 6, tag naming the field, e.g.
// "input:EDIT5") when a field holds a number beyond binary32.
using InputOutcome = std::variant<DesignCase, CheckFailure>;
InputOutcome ReadAndCheckInputs(const FormTexts& texts);

}  // namespace kettle
