// The seed and the case count of a seeded sweep, from the environment when
// given there (a longer or another sweep by hand), else the test's own.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace kettle::testing {

inline std::uint64_t SweepSeed(const char* variable, std::uint64_t fallback) {
  const char* text = std::getenv(variable);
  return text ? std::strtoull(text, nullptr, 0) : fallback;
}

inline long SweepCases(const char* variable, long fallback) {
  const char* text = std::getenv(variable);
  return text ? std::strtol(text, nullptr, 0) : fallback;
}

}  // namespace kettle::testing
