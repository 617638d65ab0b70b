// The number/text core against an independent exact reference built on GMP:
// the reference rounds rationals, the library rounds digit strings.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/numtext.h"

namespace kettle {
namespace {

constexpr std::uint64_t kSweepStride = 65521;  // prime: about 65,500 of the 2^32 patterns
constexpr std::uint64_t kSeed = 20240611;

mpz_class Pow(unsigned long base, unsigned long exponent) {
  mpz_class r;
  mpz_ui_pow_ui(r.get_mpz_t(), base, exponent);
  return r;
}

mpq_class TimesPowerOf10(const mpq_class& q, int n) {
  mpq_class r = q;
  if (n >= 0) {
    r *= mpq_class(Pow(10, static_cast<unsigned long>(n)));
  } else {
    r /= mpq_class(Pow(10, static_cast<unsigned long>(-n)));
  }
  return r;
}

mpq_class TimesPowerOf2(const mpq_class& q, int n) {
  mpq_class r = q;
  if (n >= 0) {
    mpq_mul_2exp(r.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(n));
  } else {
    mpq_div_2exp(r.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(-n));
  }
  return r;
}

mpz_class Floor(const mpq_class& q) {
  mpz_class r;
  mpz_fdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  return r;
}

mpz_class RoundHalfAwayFromZero(const mpq_class& nonNegative) {
  return Floor(nonNegative + mpq_class(1, 2));
}

// 10^e <= q < 10^(e+1), q > 0.
int DecimalExponent(const mpq_class& q) {
  int e = static_cast<int>(std::floor(std::log10(q.get_d())));
  while (q < TimesPowerOf10(mpq_class(1), e)) --e;
  while (q >= TimesPowerOf10(mpq_class(1), e + 1)) ++e;
  return e;
}

struct Digits {
  std::string digits;  // no trailing zeros
  int exponent;        // d0.d1... x 10^exponent
};

Digits Significant(const mpq_class& q, int n) {
  int e = DecimalExponent(q);
  mpz_class i = RoundHalfAwayFromZero(TimesPowerOf10(q, n - 1 - e));
  if (i == Pow(10, static_cast<unsigned long>(n))) {
    i = Pow(10, static_cast<unsigned long>(n - 1));
    ++e;
  }
  std::string d = i.get_str();
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  return {d, e};
}

std::string ExponentText(int exponent, int minDigits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%c%0*d", exponent < 0 ? '-' : '+', minDigits,
                std::abs(exponent));
  return buffer;
}

std::string ReferenceFree(double v, ValueKind kind) {
  if (v == 0) return " 0";
  const int p = kind == ValueKind::Single ? 6 : 15;
  const Digits r = Significant(abs(mpq_class(v)), p);
  const int m = static_cast<int>(r.digits.size());
  const int k = r.exponent;
  std::string out = v < 0 ? "-" : " ";
  if (k >= 0 && k < p) {
    std::string integer = r.digits.substr(0, static_cast<std::size_t>(std::min(m, k + 1)));
    integer.resize(static_cast<std::size_t>(k + 1), '0');
    out += integer;
    if (m > k + 1) out += "." + r.digits.substr(static_cast<std::size_t>(k + 1));
  } else if (k < 0 && (-k - 1) + m <= p) {
    out += "." + std::string(static_cast<std::size_t>(-k - 1), '0') + r.digits;
  } else {
    out += r.digits.substr(0, 1);
    if (m > 1) out += "." + r.digits.substr(1);
    if (kind == ValueKind::Single) {
      out += "E" + ExponentText(k, std::abs(k) >= 100 ? 3 : 2);
    } else {
      out += "D" + ExponentText(k, 3);
    }
  }
  return out;
}

// A fixed field of `before` "#" and `after` places in the default sign
// mode, rounded at the last place rather than at a digit count.
std::string ReferenceFixed(int before, int after, double v, ValueKind kind) {
  const bool negative = v < 0;
  const mpz_class scaled = RoundHalfAwayFromZero(TimesPowerOf10(abs(mpq_class(v)), after));
  const mpz_class unit = Pow(10, static_cast<unsigned long>(after));
  const mpz_class integer = scaled / unit;
  const mpz_class fraction = scaled % unit;
  std::string integerText;
  if (integer != 0) {
    integerText = integer.get_str();
  } else if (scaled == 0 || before > 0) {
    integerText = "0";  // a value rounded to zero still shows its zero
  }
  const int needed = static_cast<int>(integerText.size()) + (negative ? 1 : 0);
  if (needed > before) return "%" + ReferenceFree(v, kind);
  std::string out(static_cast<std::size_t>(before - needed), ' ');
  if (negative) out += '-';
  out += integerText;
  if (after > 0) {
    std::string places = fraction.get_str();
    out += "." + std::string(static_cast<std::size_t>(after) - places.size(), '0') + places;
  }
  return out;
}

std::string FieldPicture(int before, int after) {
  std::string p(static_cast<std::size_t>(before), '#');
  if (after > 0) p += "." + std::string(static_cast<std::size_t>(after), '#');
  return p;
}

// The binary32 nearest to q > 0 (ties to even), infinity beyond the range.
float ReferenceToFloat(const mpq_class& q) {
  int e = std::ilogb(q.get_d());
  while (q < TimesPowerOf2(mpq_class(1), e)) --e;
  while (q >= TimesPowerOf2(mpq_class(1), e + 1)) ++e;
  const int quantum = std::max(e, -126) - 23;
  const mpq_class scaled = TimesPowerOf2(q, -quantum);
  mpz_class n = Floor(scaled);
  const mpq_class rest = scaled - n;
  if (rest > mpq_class(1, 2) || (rest == mpq_class(1, 2) && mpz_odd_p(n.get_mpz_t()))) ++n;
  const double value = std::ldexp(n.get_d(), quantum);
  if (value > static_cast<double>(FLT_MAX)) return std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

std::vector<float> SweepFloats() {
  std::vector<float> out;
  for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += kSweepStride) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (std::isfinite(f)) out.push_back(f);
  }
  return out;
}

std::vector<double> RandomDoubles(std::size_t count) {
  std::mt19937_64 rng(kSeed);
  std::vector<double> out;
  while (out.size() < count) {
    const double d = std::bit_cast<double>(rng());
    if (std::isfinite(d)) out.push_back(d);
  }
  return out;
}

// Magnitudes a field can show: log-uniform over 1e-9..1e11, both signs.
std::vector<double> FieldSizedDoubles(std::size_t count) {
  std::mt19937_64 rng(kSeed + 1);
  std::uniform_real_distribution<double> exponent(-9.0, 11.0);
  std::vector<double> out;
  for (std::size_t i = 0; i < count; ++i) {
    const double d = std::pow(10.0, exponent(rng));
    out.push_back(i % 2 == 0 ? d : -d);
  }
  return out;
}

// Exact ties at `places` decimals: odd multiples of 2^-(places + 1).
std::vector<double> TiesAt(int places, std::size_t count) {
  std::mt19937_64 rng(kSeed + 2 + static_cast<std::uint64_t>(places));
  std::uniform_int_distribution<std::int64_t> odd(0, 1 << 20);
  std::vector<double> out;
  for (std::size_t i = 0; i < count; ++i) {
    const double d = std::ldexp(static_cast<double>(2 * odd(rng) + 1), -(places + 1));
    out.push_back(i % 2 == 0 ? d : -d);
  }
  return out;
}

TEST(NumTextProperty, FreeFormatOfSweptBinary32MatchesExactReference) {
  int checked = 0;
  for (const float f : SweepFloats()) {
    const double x = static_cast<double>(f);
    ASSERT_EQ(FreeFormat(x, ValueKind::Single), ReferenceFree(x, ValueKind::Single))
        << std::hexfloat << x;
    ASSERT_EQ(FreeFormat(x, ValueKind::Double), ReferenceFree(x, ValueKind::Double))
        << std::hexfloat << x;
    ++checked;
  }
  EXPECT_GT(checked, 65000);
}

TEST(NumTextProperty, FreeFormatOfRandomBinary64MatchesExactReference) {
  for (const double x : RandomDoubles(20000)) {
    ASSERT_EQ(FreeFormat(x, ValueKind::Double), ReferenceFree(x, ValueKind::Double))
        << std::hexfloat << x;
  }
}

TEST(NumTextProperty, FixedFieldsMatchExactReference) {
  const struct {
    int before, after;
  } fields[] = {{6, 0}, {5, 2}, {1, 3}, {0, 4}, {3, 1}, {2, 4}, {1, 6}, {10, 5}, {4, 2}};
  std::vector<double> values = FieldSizedDoubles(4000);
  // Of the swept values far beyond every field's reach (all overflow or
  // round to zero) every eighth is enough.
  std::size_t farOff = 0;
  for (const float f : SweepFloats()) {
    const float m = std::fabs(f);
    if ((m > 1e-10f && m < 1e12f) || farOff++ % 8 == 0) values.push_back(static_cast<double>(f));
  }
  for (int places = 0; places <= 6; ++places) {
    const std::vector<double> ties = TiesAt(places, 500);
    values.insert(values.end(), ties.begin(), ties.end());
  }
  for (const auto& field : fields) {
    const Picture picture(FieldPicture(field.before, field.after));
    for (const double v : values) {
      const float f = static_cast<float>(v);
      if (!std::isfinite(f)) continue;
      const double single = static_cast<double>(f);
      ASSERT_EQ(picture.Format({SingleValue(f)}),
                ReferenceFixed(field.before, field.after, single, ValueKind::Single))
          << FieldPicture(field.before, field.after) << ' ' << std::hexfloat << single;
      ASSERT_EQ(picture.Format({DoubleValue(v)}),
                ReferenceFixed(field.before, field.after, v, ValueKind::Double))
          << FieldPicture(field.before, field.after) << ' ' << std::hexfloat << v;
    }
  }
}

// A random fixed field of the grammar: its text is exactly as wide as the
// field, or it is the overflow form.
std::string RandomFixedField(std::mt19937_64& rng) {
  constexpr const char* kStarts[] = {"#", "+#", ".#", "**", "\\\\"};
  std::string field = kStarts[rng() % 5];
  const bool hasPoint = field == ".#";
  const int more = static_cast<int>(rng() % 8);
  for (int i = 0; i < more; ++i) {
    const auto pick = rng() % 10;
    field += pick == 0 ? ',' : pick == 1 ? '\\' : pick == 2 ? '*' : '#';
  }
  if (!hasPoint && rng() % 2 == 0) field += "." + std::string(rng() % 5, '#');
  if (field[0] != '+' && rng() % 3 == 0) field += rng() % 2 == 0 ? '+' : '-';
  return field;
}

TEST(NumTextProperty, FixedFieldTextIsFieldWideOrOverflows) {
  std::mt19937_64 rng(kSeed + 300);
  std::vector<double> values = FieldSizedDoubles(300);
  const std::vector<double> ties = TiesAt(2, 50);
  values.insert(values.end(), ties.begin(), ties.end());
  values.insert(values.end(), {0.0, -0.0, 0.5, -0.5, 9.9996, -9.9996, 999.5, 1e-30, -1e30});
  for (int i = 0; i < 400; ++i) {
    const std::string text = RandomFixedField(rng);
    const Picture picture(text);
    ASSERT_EQ(picture.Fields().size(), 1u) << text;
    const PictureField& field = picture.Fields().front();
    ASSERT_EQ(field.Width(), static_cast<int>(text.size())) << text;
    for (const double v : values) {
      for (const Value value : {DoubleValue(v), SingleValue(static_cast<float>(v))}) {
        const std::string shown = picture.Format({value});
        if (shown.front() == '%') {
          ASSERT_EQ(shown.substr(1), FreeFormat(value.number, value.kind)) << text << ' ' << v;
        } else {
          ASSERT_EQ(static_cast<int>(shown.size()), field.Width())
              << text << ' ' << v << " gave " << shown;
        }
      }
    }
  }
}

TEST(NumTextProperty, DoubleFreeFormatReadsBackExactly) {
  for (const float x : SweepFloats()) {
    const std::string text = FreeFormat(static_cast<double>(x), ValueKind::Double);
    const ReadResult r = ReadNumber(text);
    ASSERT_FALSE(r.overflow) << text;
    if (x == 0.0f) {
      ASSERT_EQ(r.value, 0.0f) << text;
    } else {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(r.value), std::bit_cast<std::uint32_t>(x)) << text;
    }
  }
}

// The six-digit text lies within half a unit of its sixth digit of x, and
// reading it rounds that text once more to the nearest binary32.
TEST(NumTextProperty, SingleFreeFormatReadsBackWithinHalfAUnitOfTheSixthDigit) {
  for (const float x : SweepFloats()) {
    if (x == 0.0f) continue;
    const std::string text = FreeFormat(static_cast<double>(x), ValueKind::Single);
    const ReadResult r = ReadNumber(text);
    ASSERT_FALSE(r.overflow) << text;
    const mpq_class exact(static_cast<double>(x));
    const Digits shown = Significant(abs(exact), 6);
    mpq_class decimal = TimesPowerOf10(mpq_class(mpz_class(shown.digits, 10)),
                                       shown.exponent - static_cast<int>(shown.digits.size()) + 1);
    if (x < 0) decimal = -decimal;
    const mpq_class halfUnit = TimesPowerOf10(mpq_class(1, 2), DecimalExponent(abs(exact)) - 5);
    ASSERT_LE(abs(decimal - exact), halfUnit) << text;
    const float nearest = ReferenceToFloat(abs(decimal));
    ASSERT_EQ(r.value, x < 0 ? -nearest : nearest) << text;
  }
}

// Decimal texts close to and exactly at the midpoint between two binary32
// values: a detour through binary64 would round some of them twice.
TEST(NumTextProperty, ReadNumberRoundsTheExactDecimalOnce) {
  std::mt19937_64 rng(kSeed + 100);
  std::uniform_int_distribution<std::uint32_t> bits(0, 0x7F7FFFFE);
  for (int i = 0; i < 3000; ++i) {
    const float low = std::bit_cast<float>(bits(rng));
    const float high = std::nextafter(low, std::numeric_limits<float>::infinity());
    const mpq_class midpoint =
        (mpq_class(static_cast<double>(low)) + mpq_class(static_cast<double>(high))) / 2;
    // midpoint = n / 2^j exactly: its decimal digits are n * 5^j, j places.
    const mpz_class den = midpoint.get_den();
    const auto j = static_cast<unsigned long>(mpz_sizeinbase(den.get_mpz_t(), 2) - 1);
    const mpz_class digits = midpoint.get_num() * Pow(5, j);
    const mpz_class shift = Pow(10, 25);
    const std::string exponent = "e-" + std::to_string(j);
    const std::string exponentShifted = "E-" + std::to_string(j + 25);
    const float even = (std::bit_cast<std::uint32_t>(low) & 1) == 0 ? low : high;
    const struct {
      std::string text;
      float expected;
    } cases[] = {
        {digits.get_str() + exponent, even},
        {mpz_class(digits * shift + 1).get_str() + exponentShifted, high},
        {mpz_class(digits * shift - 1).get_str() + exponentShifted, low},
        {"-" + mpz_class(digits * shift - 1).get_str() + "d-" + std::to_string(j + 25), -low},
    };
    for (const auto& c : cases) {
      const ReadResult r = ReadNumber(c.text);
      ASSERT_FALSE(r.overflow) << c.text;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(r.value), std::bit_cast<std::uint32_t>(c.expected))
          << c.text;
    }
  }
}

TEST(NumTextProperty, ReadNumberOfRandomDecimalTextsMatchesExactReference) {
  std::mt19937_64 rng(kSeed + 200);
  std::uniform_int_distribution<int> digitCount(1, 30);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponentValue(-70, 60);
  const char letters[] = {'E', 'e', 'D', 'd'};
  for (int i = 0; i < 20000; ++i) {
    const int n = digitCount(rng);
    std::string mantissa;
    for (int k = 0; k < n; ++k) mantissa += static_cast<char>('0' + digit(rng));
    const int point = std::uniform_int_distribution<int>(0, n)(rng);
    const int exponent = exponentValue(rng);
    const bool negative = rng() % 2 == 0;
    std::string text = negative ? "-" : "";
    text += mantissa.substr(0, static_cast<std::size_t>(point)) + "." +
            mantissa.substr(static_cast<std::size_t>(point));
    text += letters[rng() % 4] + std::to_string(exponent);

    const mpq_class value =
        TimesPowerOf10(mpq_class(mpz_class(mantissa, 10)), exponent - (n - point));
    const ReadResult r = ReadNumber(text);
    if (value == 0) {
      ASSERT_FALSE(r.overflow) << text;
      ASSERT_EQ(r.value, 0.0f) << text;
      continue;
    }
    const float nearest = ReferenceToFloat(value);
    if (std::isinf(nearest)) {
      ASSERT_TRUE(r.overflow) << text;
      continue;
    }
    ASSERT_FALSE(r.overflow) << text;
    ASSERT_EQ(r.value, negative ? -nearest : nearest) << text;
  }
}

}  // namespace
}  // namespace kettle
