// An arithmetic fault of the calculation, or a numeric overflow while reading
// a field: it carries the fault number (5 invalid operation, 6 overflow,
// 11 division by zero) and a position tag naming the step, e.g.
// "calc:boiling". It is thrown, caught by the caller of the calculation and
// shown as "<tag> エラー [<number>]"; it never ends the program.
#pragma once

#include <stdexcept>
#include <string>

namespace kettle {

enum FaultNumber : int { kInvalidOperation = 5, kOverflow = 6, kDivisionByZero = 11 };

class ArithmeticFault : public std::runtime_error {
 public:
  ArithmeticFault(int number, std::string tag)
      : std::runtime_error(tag + " エラー [" + std::to_string(number) + "]"),
        number_(number),
        tag_(std::move(tag)) {}
  int number() const { return number_; }
  const std::string& tag() const { return tag_; }
  // The error line shown in the Report window.
  std::string line() const { return what(); }

 private:
  int number_;
  std::string tag_;
};

}  // namespace kettle
