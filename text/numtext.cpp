// Reading typed numbers, and the column width of text.
#include "text/numtext.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace kettle {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr ReadResult kZero{};
constexpr ReadResult kOverflow{0.0f, true};

// Digits of an "&H" or "&O" number up to the first other character.
int RadixDigit(char c, int radix) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < radix ? v : -1;
}

ReadResult ReadRadix(std::string_view digits, int radix) {
  std::uint64_t value = 0;
  for (char c : digits) {
    value = value * static_cast<std::uint64_t>(radix) +
            static_cast<std::uint64_t>(RadixDigit(c, radix));
    if (value > UINT32_MAX) return kOverflow;
  }
  return ReadResult{static_cast<float>(static_cast<std::uint32_t>(value)), false};
}

std::size_t SkipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

std::size_t SkipRadixDigits(std::string_view s, std::size_t i, int radix) {
  while (i < s.size() && RadixDigit(s[i], radix) >= 0) ++i;
  return i;
}

// The number at the start of a text (its leading blanks already skipped),
// split into its parts: the one scanner of the number grammar, for reading
// and for telling where the number ends.
struct NumberScan {
  enum class Form { None, Decimal, Radix } form = Form::None;
  int radix = 10;
  bool negative = false;
  std::string_view integer;    // digits before the point (the radix digits)
  std::string_view fraction;   // digits after the point
  std::string_view mantissa;   // integer "." fraction, without the sign
  char exponentLetter = '\0';  // E, e, D or d; '\0' when there is none
  bool exponentNegative = false;
  std::string_view exponentDigits;
  std::string_view magnitude;  // the mantissa and the exponent part
  std::size_t length = 0;      // bytes of the whole number
};

NumberScan Scan(std::string_view s) {
  NumberScan n;
  const char c0 = s.empty() ? '\0' : s[0];
  const char c1 = s.size() > 1 ? s[1] : '\0';
  if (c0 == '&') {
    if (c1 == 'H' || c1 == 'h') n.radix = 16;
    if (c1 == 'O' || c1 == 'o') n.radix = 8;
    if (n.radix == 10) return n;
    n.form = NumberScan::Form::Radix;
    n.length = SkipRadixDigits(s, 2, n.radix);
    n.integer = s.substr(2, n.length - 2);
    return n;
  }
  const bool starts = IsDigit(c0) || ((c0 == '+' || c0 == '-') && (IsDigit(c1) || c1 == '.')) ||
                      (c0 == '.' && IsDigit(c1));
  if (!starts) return n;
  n.form = NumberScan::Form::Decimal;
  std::size_t i = 0;
  n.negative = c0 == '-';
  if (c0 == '+' || c0 == '-') ++i;
  const std::size_t intBegin = i;
  i = SkipDigits(s, i);
  n.integer = s.substr(intBegin, i - intBegin);
  if (i < s.size() && s[i] == '.') {
    const std::size_t fracBegin = ++i;
    i = SkipDigits(s, i);
    n.fraction = s.substr(fracBegin, i - fracBegin);
  }
  n.mantissa = s.substr(intBegin, i - intBegin);
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    n.exponentLetter = s[i++];
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) n.exponentNegative = s[i++] == '-';
    const std::size_t expBegin = i;
    i = SkipDigits(s, i);
    n.exponentDigits = s.substr(expBegin, i - expBegin);
  }
  n.magnitude = s.substr(intBegin, i - intBegin);
  n.length = i;
  return n;
}

// The decimal exponent of the leading non-zero digit of digits "." digits
// E exponent. Only its sign matters, to tell an overflow from an
// underflow, so the exponent may saturate beyond any text's length.
long LeadingExponent(std::string_view integer, std::string_view fraction, long exponent) {
  const auto first = integer.find_first_not_of('0');
  if (first != std::string_view::npos)
    return exponent + static_cast<long>(integer.size() - first) - 1;
  const auto firstFraction = fraction.find_first_not_of('0');
  return exponent - static_cast<long>(firstFraction) - 1;
}

long SaturatedExponent(std::string_view digits, bool negative) {
  long v = 0;
  for (char c : digits) {
    v = v * 10 + (c - '0');
    if (v > 1000000000000000L) break;
  }
  return negative ? -v : v;
}

// from_chars is locale independent and rounds once; it takes "e" and "E"
// but not the "D" of a double, so only that number is copied, into a
// buffer on the stack unless it is longer than any number a person types.
template <typename T>
std::from_chars_result FromChars(const NumberScan& n, T& value) {
  const std::string_view number = n.magnitude;
  if (n.exponentLetter != 'D' && n.exponentLetter != 'd') {
    return std::from_chars(number.data(), number.data() + number.size(), value);
  }
  constexpr std::size_t kStackBytes = 64;
  char stack[kStackBytes];
  std::string heap;
  char* text = stack;
  if (number.size() > kStackBytes) {
    heap.resize(number.size());
    text = heap.data();
  }
  number.copy(text, number.size());
  text[n.mantissa.size()] = 'e';
  const auto result = std::from_chars(text, text + number.size(), value);
  return {number.data() + (result.ptr - text), result.ec};
}

// The value of a decimal number (Scan's Form::Decimal).
ReadResult ReadDecimal(const NumberScan& n) {
  if (n.integer.empty() && n.fraction.empty()) return kOverflow;  // "-." and "+."
  float value = 0.0f;
  const auto result = FromChars(n, value);
  if (result.ec == std::errc::result_out_of_range) {
    // Either beyond the largest binary32 or below half the smallest one.
    const long lead = LeadingExponent(n.integer, n.fraction,
                                      SaturatedExponent(n.exponentDigits, n.exponentNegative));
    if (lead >= 0) return kOverflow;
    value = 0.0f;
  }
  return ReadResult{n.negative ? -value : value, false};
}

// Bytes of the UTF-8 sequence that starts with `lead`, 0 for a byte that
// cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The second byte after `lead`: narrower after E0 (no overlong form), ED (no
// surrogate), F0 (no overlong form) and F4 (nothing above U+10FFFF).
bool SecondByteFits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0:
      return second >= 0xA0 && second <= 0xBF;
    case 0xED:
      return second >= 0x80 && second <= 0x9F;
    case 0xF0:
      return second >= 0x90 && second <= 0xBF;
    case 0xF4:
      return second >= 0x80 && second <= 0x8F;
    default:
      return IsContinuation(second);
  }
}

}  // namespace

ReadResult ReadNumber(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return kZero;
  const NumberScan n = Scan(text.substr(start));
  switch (n.form) {
    case NumberScan::Form::None:
      return kZero;
    case NumberScan::Form::Radix:
      return ReadRadix(n.integer, n.radix);
    case NumberScan::Form::Decimal:
      return ReadDecimal(n);
  }
  return kZero;
}

std::size_t NumberLength(std::string_view text) {
  const NumberScan n = Scan(text);
  const bool noDigit =
      n.form == NumberScan::Form::Decimal && n.integer.empty() && n.fraction.empty();
  return noDigit ? 0 : n.length;
}

std::optional<double> WholeNumber(std::string_view text) {
  const std::string narrowed = NarrowFullWidth(text);
  std::string_view s = narrowed;
  while (s.starts_with(' ')) s.remove_prefix(1);
  while (s.ends_with(' ')) s.remove_suffix(1);
  const NumberScan n = Scan(s);
  if (n.form != NumberScan::Form::Decimal || n.length != s.size() ||
      (n.integer.empty() && n.fraction.empty())) {
    return std::nullopt;
  }
  double value = 0;
  const auto result = FromChars(n, value);
  if (result.ec == std::errc::result_out_of_range) {
    const long lead = LeadingExponent(n.integer, n.fraction,
                                      SaturatedExponent(n.exponentDigits, n.exponentNegative));
    if (lead >= 0) return std::nullopt;
    value = 0;
  }
  return n.negative ? -value : value;
}

std::optional<double> PlainNumber(std::string_view text) {
  const NumberScan n = Scan(text);
  const bool plain =
      n.form == NumberScan::Form::Decimal && n.length == text.size() && !text.starts_with('+') &&
      !(n.integer.empty() && n.fraction.empty()) &&
      (n.exponentLetter == 'e' || n.exponentLetter == 'E' || n.exponentLetter == '\0') &&
      (n.exponentLetter == '\0' || !n.exponentDigits.empty());
  if (!plain) return std::nullopt;
  double value = 0;
  if (FromChars(n, value).ec != std::errc()) return std::nullopt;
  return n.negative ? -value : value;
}

std::size_t NarrowFullWidthInto(std::string_view text, std::span<char> out) {
  constexpr std::string_view kIdeographicSpace = "\u3000";
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharacterLength(text, i);
    const std::string_view character = text.substr(i, length);
    i += length;
    if (character == kIdeographicSpace) {
      out[n++] = ' ';
      continue;
    }
    // U+FF01..U+FF5E are EF BC 81..EF BD 9E, the ASCII forms 0x21..0x7E.
    if (length == 3 && static_cast<unsigned char>(character[0]) == 0xEF) {
      const auto b1 = static_cast<unsigned char>(character[1]);
      const auto b2 = static_cast<unsigned char>(character[2]);
      const int code = (b1 == 0xBC) ? b2 - 0x80 : (b1 == 0xBD) ? b2 - 0x80 + 0x40 : -1;
      const int ascii = code + 0x20;  // U+FF00 + n is ASCII 0x20 + n
      const bool mapped = (ascii >= '0' && ascii <= '9') || ascii == '+' || ascii == '-' ||
                          ascii == '.' || ascii == 'E' || ascii == 'e' || ascii == 'D' ||
                          ascii == 'd';
      if (code >= 0 && mapped) {
        out[n++] = static_cast<char>(ascii);
        continue;
      }
    }
    character.copy(out.data() + n, length);
    n += length;
  }
  return n;
}

std::string NarrowFullWidth(std::string_view text) {
  std::string out(text.size(), '\0');
  out.resize(NarrowFullWidthInto(text, out));
  return out;
}

std::size_t CharacterLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const auto length = static_cast<std::size_t>(SequenceLength(lead));
  if (length <= 1 || i + length > text.size()) return 1;
  if (!SecondByteFits(lead, static_cast<unsigned char>(text[i + 1]))) return 1;
  for (std::size_t j = 2; j < length; ++j)
    if (!IsContinuation(static_cast<unsigned char>(text[i + j]))) return 1;
  return length;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharacterLength(text, i);
    if (length == 1 && static_cast<unsigned char>(text[i]) >= 0x80) return false;
    i += length;
  }
  return true;
}

std::vector<std::string_view> SplitCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharacterLength(text, i);
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

int TextColumns(std::string_view text) {
  int columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharacterLength(text, i);
    if (length == 1) {
      ++columns;
    } else {
      std::uint32_t cp = static_cast<unsigned char>(text[i]) & (0x7Fu >> length);
      for (std::size_t j = 1; j < length; ++j)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3Fu);
      columns += (cp >= 0xFF61 && cp <= 0xFF9F) ? 1 : 2;
    }
    i += length;
  }
  return columns;
}

namespace {

template <typename T>
void AppendRoundTripOf(std::string& out, T v) {
  if (std::isnan(v)) {
    out += "nan";
    return;
  }
  if (std::isinf(v)) {
    out += v > 0 ? "inf" : "-inf";
    return;
  }
  char buffer[64];
  // Below 2^24 (binary32) or 2^53 (binary64) a whole number's neighbours
  // lie a whole unit away or closer, so its shortest fixed text is its
  // exact digits: written as an integer, without the shortest search.
  constexpr T kExactWhole =
      sizeof(T) == sizeof(float) ? static_cast<T>(16777216.0) : static_cast<T>(9007199254740992.0);
  if (v != 0 && std::fabs(v) < kExactWhole && std::trunc(v) == v) {
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(v));
    out.append(buffer, static_cast<std::size_t>(end - buffer));
    return;
  }
  // A whole number reads best as its digits, however short its exponent form.
  const bool whole = std::fabs(v) < static_cast<T>(1e21) && std::trunc(v) == v;
  const auto [end, ec] =
      whole ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed)
            : std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(ec == std::errc() ? std::string_view(buffer, static_cast<std::size_t>(end - buffer))
                               : std::string_view("nan"));
}

}  // namespace

void AppendRoundTrip(std::string& out, double value) { AppendRoundTripOf(out, value); }
void AppendRoundTrip(std::string& out, float value) { AppendRoundTripOf(out, value); }

std::string RoundTripText(double value) {
  std::string out;
  AppendRoundTrip(out, value);
  return out;
}

std::string RoundTripText(float value) {
  std::string out;
  AppendRoundTrip(out, value);
  return out;
}

}  // namespace kettle
