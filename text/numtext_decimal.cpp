#include "text/numtext_decimal.h"

#include <bit>
#include <cstdint>

namespace kettle::numtext_detail {
namespace {

constexpr std::uint32_t kLimbBase = 1000000000;  // 10^9 per limb
// 5^1074 * 2^52 needs 86 limbs; 2^1024 needs 35.
constexpr int kMaxLimbs = 96;

// A non-negative integer in base 10^9, least significant limb first, on the
// stack: formatting a line must not allocate for its numbers.
struct BigDecimal {
  std::array<std::uint32_t, kMaxLimbs> limb;
  int size = 0;

  explicit BigDecimal(std::uint64_t v) {
    while (v != 0) {
      limb[static_cast<unsigned>(size++)] = static_cast<std::uint32_t>(v % kLimbBase);
      v /= kLimbBase;
    }
  }

  // factor * 10^9 + carry must fit 64 bits: factor < 2^34.
  void MultiplyBy(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size; ++i) {
      const std::uint64_t t = limb[static_cast<unsigned>(i)] * factor + carry;
      limb[static_cast<unsigned>(i)] = static_cast<std::uint32_t>(t % kLimbBase);
      carry = t / kLimbBase;
    }
    while (carry != 0) {
      limb[static_cast<unsigned>(size++)] = static_cast<std::uint32_t>(carry % kLimbBase);
      carry /= kLimbBase;
    }
  }

  void MultiplyByPowerOfTwo(int n) {
    for (; n >= 32; n -= 32) MultiplyBy(std::uint64_t{1} << 32);
    if (n > 0) MultiplyBy(std::uint64_t{1} << n);
  }

  void MultiplyByPowerOfFive(int n) {
    constexpr std::uint64_t kFive13 = 1220703125;  // 5^13
    for (; n >= 13; n -= 13) MultiplyBy(kFive13);
    std::uint64_t rest = 1;
    for (; n > 0; --n) rest *= 5;
    if (rest != 1) MultiplyBy(rest);
  }

  // Writes the decimal digits, most significant first; returns their count.
  int WriteDigits(std::array<std::uint8_t, DecimalDigits::kCapacity>& out) const {
    int n = 0;
    std::uint32_t top = limb[static_cast<unsigned>(size - 1)];
    std::uint8_t head[10];
    int h = 0;
    while (top != 0) {
      head[h++] = static_cast<std::uint8_t>(top % 10);
      top /= 10;
    }
    while (h > 0) out[static_cast<unsigned>(n++)] = head[--h];
    for (int i = size - 2; i >= 0; --i) {
      std::uint32_t v = limb[static_cast<unsigned>(i)];
      for (int j = 8; j >= 0; --j) {
        out[static_cast<unsigned>(n + j)] = static_cast<std::uint8_t>(v % 10);
        v /= 10;
      }
      n += 9;
    }
    return n;
  }
};

void DropTrailingZeros(DecimalDigits& d) {
  while (d.count > 0 && d.digit[static_cast<unsigned>(d.count - 1)] == 0) --d.count;
}

void SetZero(DecimalDigits& d) {
  d.count = 0;
  d.exponent = 0;
}

}  // namespace

void ExactDecimal(double magnitude, DecimalDigits& out) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exp2 = -1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exp2 = biased - 1075;
  }
  if (mantissa == 0) {
    SetZero(out);
    return;
  }
  // An odd mantissa keeps the big number as small as it can be.
  const int shift = std::countr_zero(mantissa);
  mantissa >>= shift;
  exp2 += shift;

  // magnitude = mantissa * 2^exp2; for exp2 < 0 that is
  // mantissa * 5^-exp2 / 10^-exp2, an integer shifted by -exp2 places.
  BigDecimal big(mantissa);
  if (exp2 > 0) big.MultiplyByPowerOfTwo(exp2);
  if (exp2 < 0) big.MultiplyByPowerOfFive(-exp2);
  out.count = big.WriteDigits(out.digit);
  out.exponent = out.count - 1 + (exp2 < 0 ? exp2 : 0);
  DropTrailingZeros(out);
}

void RoundSignificant(DecimalDigits& d, int significant) {
  if (d.count == 0) {
    SetZero(d);
    return;
  }
  if (significant < 0) {
    SetZero(d);
    return;
  }
  if (significant >= d.count) return;
  const bool up = d.digit[static_cast<unsigned>(significant)] >= 5;
  d.count = significant;
  if (up) {
    int i = significant - 1;
    while (i >= 0 && d.digit[static_cast<unsigned>(i)] == 9) --i;
    if (i < 0) {
      d.digit[0] = 1;
      d.count = 1;
      ++d.exponent;
      return;
    }
    ++d.digit[static_cast<unsigned>(i)];
    d.count = i + 1;
  }
  DropTrailingZeros(d);
  if (d.count == 0) SetZero(d);
}

}  // namespace kettle::numtext_detail
