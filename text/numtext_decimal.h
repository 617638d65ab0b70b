// The exact decimal expansion of a binary64 value and its rounding to a
// number of significant digits, half away from zero. Shared by the picture
// fields and the free format; the library's own business, not part of the
// number <-> text contract in numtext.h.
#pragma once

#include <array>
#include <cstdint>

namespace kettle::numtext_detail {

// value = d0.d1d2... x 10^exponent, d0 != 0; count == 0 (and exponent 0)
// for zero. Trailing zero digits are not kept.
struct DecimalDigits {
  // 2^-1074 times a 52-bit mantissa has 767 significant digits.
  static constexpr int kCapacity = 800;
  std::array<std::uint8_t, kCapacity> digit;  // 0..9, only the first `count` are set
  int count = 0;
  int exponent = 0;

  // Digit at `index` (0 is d0); 0 beyond the stored ones and before d0.
  int At(int index) const {
    return index >= 0 && index < count ? digit[static_cast<unsigned>(index)] : 0;
  }
};

// The exact expansion of a finite magnitude (>= 0).
void ExactDecimal(double magnitude, DecimalDigits& out);

// Keeps `significant` digits, rounding half away from zero: up when the
// first dropped digit is 5 or more, a carry out of d0 giving 1 x 10^(e+1).
// With significant < 0 the value becomes zero; with 0 it becomes
// 1 x 10^(e+1) when d0 >= 5, zero otherwise. Zero has exponent 0.
void RoundSignificant(DecimalDigits& d, int significant);

}  // namespace kettle::numtext_detail
