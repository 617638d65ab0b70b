// Watches the floating-point exception flags over one piece of work: the
// model must raise none of invalid operation, division by zero or overflow
// (it tests its operands first), so that it also runs with traps enabled.
#pragma once

#include <cfenv>

namespace kettle::testing {

class FpFlagWatch {
 public:
  FpFlagWatch() { std::feclearexcept(FE_ALL_EXCEPT); }
  // True when none of the three flags was raised since construction.
  bool Clean() const { return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) == 0; }
};

// Enables the traps for its lifetime: a stray operation ends the test
// binary with SIGFPE instead of producing an infinity or NaN.
class FpTraps {
 public:
  FpTraps() {
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  }
  ~FpTraps() { fedisableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }
  FpTraps(const FpTraps&) = delete;
  FpTraps& operator=(const FpTraps&) = delete;
};

}  // namespace kettle::testing
