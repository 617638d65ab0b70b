// Picture formatting and free format of numbers.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/numtext.h"
#include "text/numtext_decimal.h"

namespace kettle {
namespace {

using numtext_detail::DecimalDigits;
using numtext_detail::ExactDecimal;
using numtext_detail::RoundSignificant;

constexpr char kCurrencySign = '\\';  // 0x5C, the yen sign of the printer's character set

char DigitChar(int d) { return static_cast<char>('0' + d); }

// Rounds toward minus infinity for positive b. FloorDiv(-1, 4) is -1 where plain division gives 0,
// which matters when the sign and currency positions push a field's width below zero.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A count of zero or less appends nothing, so callers can pass a plain difference; cast unguarded,
// a negative one would become a huge size.
void AppendCount(std::string& out, int count, char c) {
  if (count > 0) out.append(static_cast<std::size_t>(count), c);
}

// The exponent's sign and at least `minDigits` digits of its magnitude.
void AppendExponent(std::string& out, int exponent, int minDigits) {
  out += exponent < 0 ? '-' : '+';
  char buffer[12];
  int n = 0;
  unsigned magnitude = static_cast<unsigned>(std::abs(exponent));
  do {
    buffer[n++] = DigitChar(static_cast<int>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  AppendCount(out, minDigits - n, '0');
  while (n > 0) out += buffer[--n];
}

// Each result starts with a sign position, blank or minus. The value is cut to 6 or 15 significant
// digits before the notation is chosen, so a carry from rounding already shows in k.
void AppendFree(double value, ValueKind kind, std::string& out) {
  if (std::isnan(value)) {
    out += " NAN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF" : " INF";
    return;
  }
  if (value == 0) {
    out += " 0";
    return;
  }
  out += value < 0 ? '-' : ' ';
  const int precision = kind == ValueKind::Single ? 6 : 15;
  DecimalDigits d;
  ExactDecimal(std::fabs(value), d);
  RoundSignificant(d, precision);
  const int m = d.count;
  const int k = d.exponent;
  // Plain digits serve while the integer part fits the precision: as Single, 123456 has k = 5 and
  // prints " 123456", but 1000000 has k = 6 and becomes " 1E+06".
  if (k >= 0 && k < precision) {
    for (int i = 0; i <= k; ++i) out += DigitChar(d.At(i));
    if (m > k + 1) {
      out += '.';
      for (int i = k + 1; i < m; ++i) out += DigitChar(d.At(i));
    }
  } else if (k < 0 && (-k - 1) + m <= precision) {
    // Small fractions have no 0 before the point: 0.05 has k = -2 and m = 1, giving " .05". When
    // zeros and digits together exceed the precision, the exponent form below is used.
    out += '.';
    AppendCount(out, -k - 1, '0');
    for (int i = 0; i < m; ++i) out += DigitChar(d.At(i));
  } else {
    out += DigitChar(d.At(0));
    if (m > 1) {
      out += '.';
      for (int i = 1; i < m; ++i) out += DigitChar(d.At(i));
    }
    if (kind == ValueKind::Single) {
      out += 'E';
      AppendExponent(out, k, std::abs(k) >= 100 ? 3 : 2);
    } else {
      out += 'D';
      AppendExponent(out, k, 3);
    }
  }
}

// A field that cannot hold its value shows "%" and the value's free format.
void AppendOverflow(double value, ValueKind kind, std::string& out) {
  out += '%';
  AppendFree(value, kind, out);
}

void AppendFixedField(const PictureField& f, double value, ValueKind kind, std::string& out) {
  // Taken from the unrounded value, so -0.001 in "##.##" keeps its minus and prints "-0.00".
  const bool negative = value < 0;
  // A leading sign uses up one of the positions in `before`; trailing signs have a position of
  // their own and cost nothing here.
  const int s =
      (f.sign == SignMode::LeadingPlus || (f.sign == SignMode::Default && negative)) ? 1 : 0;
  const int y = f.currency ? 1 : 0;
  const int width = f.before - s - y;  // integer positions, commas included
  // One position in four, counted from the right, goes to a comma: a width of 5 leaves 4 digits,
  // as in "1,234".
  const int available = f.commas ? width - FloorDiv(width, 4) : width;

  DecimalDigits d;
  ExactDecimal(std::fabs(value), d);
  if (d.exponent >= 0 && d.exponent + 1 > available) return AppendOverflow(value, kind, out);
  // Turns decimal places into significant digits: 12.25 with one place has exponent 1, so 3 digits
  // are kept, giving 12.3. The count can reach zero or below for small values, which
  // RoundSignificant handles. It may change the exponent, so k is read only afterwards.
  RoundSignificant(d, f.after + d.exponent + 1);
  const int k = d.exponent;
  // A value below 1 shows a 0 if the field has any position before the point: 0.5 gives "0.50" in
  // "#.##" and ".50" in ".##".
  const int integerChars = k < 0 ? (f.before > 0 ? 1 : 0) : k + 1 + (f.commas ? k / 3 : 0);
  // Rounding may have grown a digit (9.9996 in "#.###").
  if (integerChars > width) return AppendOverflow(value, kind, out);

  AppendCount(out, width - integerChars, f.asteriskFill ? '*' : ' ');
  if (s == 1) out += negative ? '-' : '+';
  if (y == 1) out += kCurrencySign;
  if (k < 0) {
    if (integerChars == 1) out += '0';
  } else {
    for (int i = 0; i <= k; ++i) {
      // A comma goes where the digits still to come are a multiple of three: 1234567 gets them
      // before i = 1 and i = 4.
      if (f.commas && i > 0 && (k + 1 - i) % 3 == 0) out += ',';
      out += DigitChar(d.At(i));
    }
  }
  if (f.point) out += '.';
  // At() returns 0 outside the stored digits, which supplies both leading and trailing zeros. For
  // 0.005 in "#.###", k is -3 and the indexes are -2, -1 and 0.
  for (int j = 0; j < f.after; ++j) out += DigitChar(d.At(k + 1 + j));
  if (f.sign == SignMode::TrailingPlus) out += negative ? '-' : '+';
  if (f.sign == SignMode::TrailingMinus) out += negative ? '-' : ' ';
}

// Fills all digit positions before the point with significant digits and adjusts the exponent to
// match, so only zero needs padding on the left.
void AppendExponentField(const PictureField& f, double value, ValueKind kind, std::string& out) {
  const bool negative = value < 0;
  const int y = f.currency ? 1 : 0;
  // The first position is the sign's.
  const int digits = std::max(0, f.before - 1 - y);
  const char letter = kind == ValueKind::Single ? 'E' : 'D';
  const char positiveSign = f.sign == SignMode::LeadingPlus ? '+' : ' ';

  DecimalDigits d;
  ExactDecimal(std::fabs(value), d);
  RoundSignificant(d, digits + f.after);
  if (d.count == 0) {
    AppendCount(out, digits - 1, f.asteriskFill ? '*' : ' ');
    out += positiveSign;
    if (y == 1) out += kCurrencySign;
    if (digits >= 1) out += '0';
    if (f.point) out += '.';
    AppendCount(out, f.after, '0');
    out += letter;
    out += '+';
    AppendCount(out, f.exponentDigits, '0');
    return;
  }
  // d.exponent assumes one digit before the point; each further one lowers it by 1. 1234 in
  // "###.#^^^^" has two digit positions and exponent 3, giving " 12.3E+02".
  const int exponent = d.exponent - digits + 1;
  // Four carets leave no room for a three-digit exponent.
  if (f.exponentDigits == 2 && std::abs(exponent) >= 100) out += '%';
  out += negative ? '-' : positiveSign;
  if (y == 1) out += kCurrencySign;
  for (int i = 0; i < digits; ++i) out += DigitChar(d.At(i));
  if (f.point) out += '.';
  for (int j = 0; j < f.after; ++j) out += DigitChar(d.At(digits + j));
  out += letter;
  AppendExponent(out, exponent, f.exponentDigits);
}

bool IsRunChar(char c) { return c == '#' || c == '*' || c == '\\' || c == ',' || c == '.'; }

// The bytes that may begin a field, or escape the character after them.
bool IsPictureMark(char c) {
  return c == '#' || c == '+' || c == '.' || c == '*' || c == '\\' || c == '_';
}

// A lone '*', '\\', '+' or '.' is ordinary text; it opens a field only with the right character
// after it.
bool FieldStartsAt(std::string_view p, std::size_t i) {
  const char c = p[i];
  const char next = i + 1 < p.size() ? p[i + 1] : '\0';
  return c == '#' || (c == '+' && next == '#') || (c == '.' && next == '#') ||
         (c == '*' && next == '*') || (c == '\\' && next == '\\');
}

// Parses the field starting at p[i]; leaves i after it.
PictureField ParseField(std::string_view p, std::size_t& i) {
  PictureField f;
  if (p[i] == '+') {
    f.sign = SignMode::LeadingPlus;
    // The plus counts as a position here, and the formatting functions take it off again for the
    // sign.
    f.before = 1;
    ++i;
  }
  if (i < p.size() && p[i] == '*') f.asteriskFill = true;
  // Each character of the run is one position, whatever it is: "\\\\#,###.##" has 7 before the
  // point and 2 after. A second point counts as a decimal place.
  for (; i < p.size() && IsRunChar(p[i]); ++i) {
    const char c = p[i];
    if (c == '.' && !f.point) {
      f.point = true;
    } else if (f.point) {
      ++f.after;
    } else {
      ++f.before;
    }
    if (c == '\\') f.currency = true;
    if (c == ',') f.commas = true;
  }
  // Fewer than four carets are left for the literal that follows. At the end of the picture substr
  // yields an empty view, so no bounds check is needed.
  if (p.substr(i, 4) == "^^^^") {
    i += 4;
    f.exponentDigits = 2;
    if (i < p.size() && p[i] == '^') {
      ++i;
      f.exponentDigits = 3;
    }
    // The carets end the field: a '+' or '-' after them stays literal text, as it does after a
    // field with a leading plus.
    if (f.sign == SignMode::Default) f.sign = SignMode::ExponentDefault;
  } else if (f.sign == SignMode::Default && i < p.size() && (p[i] == '+' || p[i] == '-')) {
    f.sign = p[i] == '+' ? SignMode::TrailingPlus : SignMode::TrailingMinus;
    ++i;
  }
  return f;
}

}  // namespace

int PictureField::Width() const {
  // The carets stand for the letter, the exponent's sign and its digits: 2 digits make 4 carets, 3
  // make 5.
  const int carets = exponentDigits == 0 ? 0 : exponentDigits + 2;
  const int trailing = (sign == SignMode::TrailingPlus || sign == SignMode::TrailingMinus) ? 1 : 0;
  return before + (point ? 1 : 0) + after + carets + trailing;
}

void AppendField(const PictureField& field, Value value, std::string& out) {
  // Must come first, since ExactDecimal accepts only finite values.
  if (!std::isfinite(value.number)) return AppendOverflow(value.number, value.kind, out);
  if (field.exponentDigits == 0) return AppendFixedField(field, value.number, value.kind, out);
  AppendExponentField(field, value.number, value.kind, out);
}

std::string FreeFormat(double value, ValueKind kind) {
  std::string text;
  AppendFree(value, kind, text);
  return text;
}

// Splits the picture into alternating literals and fields. literals_[i] precedes fields_[i] and
// one literal closes the list, even if empty, so there is always one more literal than fields.
// AppendTo indexes by this rule.
Picture::Picture(std::string_view picture) {
  // The system's pictures hold one or two fields.
  literals_.reserve(3);
  fields_.reserve(2);
  Literal literal;
  std::size_t i = 0;
  while (i < picture.size()) {
    // A run of plain bytes at once: the marks of a field and the escape are
    // ASCII, which no byte of a multi-byte character is.
    const std::size_t run = i;
    while (i < picture.size() && !IsPictureMark(picture[i])) ++i;
    literal.text.append(picture.substr(run, i - run));
    if (i == picture.size()) break;
    if (FieldStartsAt(picture, i)) {
      literals_.push_back(std::move(literal));
      literal = Literal{};
      fields_.push_back(ParseField(picture, i));
      continue;
    }
    if (picture[i] == '_') {
      // The escaped character is copied below without being tested as a mark, so "_#" prints "#".
      // A '_' at the very end is dropped.
      ++i;
      if (i == picture.size()) break;
    }
    const std::size_t n = CharacterLength(picture, i);
    literal.text.append(picture.substr(i, n));
    i += n;
  }
  literals_.push_back(std::move(literal));
  for (Literal& l : literals_) {
    l.hasTab = l.text.find('\t') != std::string::npos;
    // With a tab the width depends on the starting column, so AppendLiteral works it out each time
    // and `columns` stays unused.
    if (!l.hasTab) l.columns = TextColumns(l.text);
    literalBytes_ += l.text.size();
  }
}

void Picture::AppendLiteral(const Literal& literal, std::string& line, int& column) const {
  if (!literal.hasTab) {
    line += literal.text;
    column += literal.columns;
    return;
  }
  std::string_view rest = literal.text;
  while (true) {
    const std::size_t tab = rest.find('\t');
    const std::string_view piece = rest.substr(0, tab);
    line += piece;
    column += TextColumns(piece);
    if (tab == std::string_view::npos) return;
    // A tab always advances by 1 to 8 columns: from column 3 it adds 5 blanks, from column 8 a
    // full 8.
    const int blanks = 8 - column % 8;
    AppendCount(line, blanks, ' ');
    column += blanks;
    rest.remove_prefix(tab + 1);
  }
}

// Values beyond the last field restart the picture: "A#B" with 1 and 2 gives "A1BA2B". With too
// few values the line stops before the first unfilled field, so "A#B#C" with 1 gives "A1B".
// Without fields the values are ignored.
void Picture::AppendTo(std::string& line, std::span<const Value> values) const {
  // Counting starts from the text already in the line, so tabs align to the whole line and not to
  // this picture.
  int column = TextColumns(line);
  if (fields_.empty()) {
    AppendLiteral(literals_.front(), line, column);
    return;
  }
  line.reserve(line.size() + literalBytes_ + 24 * values.size());
  std::size_t next = 0;
  for (const Value& value : values) {
    if (next == fields_.size()) {  // the picture starts again
      AppendLiteral(literals_.back(), line, column);
      next = 0;
    }
    AppendLiteral(literals_[next], line, column);
    const std::size_t before = line.size();
    AppendField(fields_[next], value, line);
    column += static_cast<int>(line.size() - before);  // field texts are ASCII
    ++next;
  }
  AppendLiteral(literals_[next], line, column);
}

std::string Picture::Format(std::span<const Value> values) const {
  std::string line;
  AppendTo(line, values);
  return line;
}

std::string Picture::Format(std::initializer_list<Value> values) const {
  return Format(std::span<const Value>(values.begin(), values.size()));
}

// Parses the picture on each call; a Picture kept by the caller does that once for many lines.
std::string FormatPictureLine(std::string_view picture, std::span<const Value> values) {
  return Picture(picture).Format(values);
}

std::string FormatPictureLine(std::string_view picture, std::initializer_list<Value> values) {
  return Picture(picture).Format(values);
}

}  // namespace kettle
