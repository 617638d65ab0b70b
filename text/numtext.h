// The number <-> text core: every number the program shows, prints or reads
// passes through these functions. Texts are UTF-8; character columns follow
// the Shift-JIS rule (ASCII and half-width katakana one column, every other
// character two).
//
// This header is the contract: each rule below carries `input -> "output"`
// examples (· stands for one blank; it is never part of a text), and the
// tests use the same rows.
//
// Rounding, everywhere: the magnitude is written as its exact decimal
// expansion d0.d1d2... x 10^e (every binary32 and binary64 value has a finite
// one); keeping N significant digits, the kept digits go up by one in the
// last place when dN is 5 or more. That is half away from zero on the value
// as stored, not on its shortest decimal text, and not ties-to-even:
//   "#.#"  2.25 (exact)              -> "2.3"
//   "#.##" 0.125 (exact)             -> "0.13"
//   "#.#"  2.35 single (2.3499999..) -> "2.3"
//   "#.#"  2.35 double (2.3500000..) -> "2.4"
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kettle {

// A single value is a stored design-case quantity (binary32; 6 significant
// digits in free format, exponent letter E). A double value is computed at
// output time (15 digits, letter D).
enum class ValueKind { Single, Double };

struct Value {
  double number;  // for a single value this holds the binary32 value exactly
  ValueKind kind;
};

inline Value SingleValue(float f) { return Value{static_cast<double>(f), ValueKind::Single}; }
inline Value DoubleValue(double d) { return Value{d, ValueKind::Double}; }

// --- Reading numbers -------------------------------------------------------

// The result of ReadNumber: a binary32 number, or the numeric overflow error
// (a sign with no digit, or a value beyond the binary32 range). With
// `overflow` set, `value` is 0 and must not be used.
struct ReadResult {
  float value = 0.0f;
  bool overflow = false;
};

// ReadNumber(text): the number a typed text holds, rounded once (to nearest,
// ties to even) from its exact decimal value to binary32.
//
// 1. An empty text, or one of blanks only (the single-byte space), is 0.
//      ""        -> 0          "···"      -> 0
// 2. Leading blanks are skipped. What follows must start with a digit; "+"
//    or "-" followed by a digit or "."; "." followed by a digit; or "&"
//    followed by H, h, O or o. Any other start is 0: a letter, a comma, a
//    full-width digit, an ideographic space (U+3000) or a full-width minus
//    are none of these, so the dash texts of the forms read as 0.
//      "abc"     -> 0          "１２"     -> 0        ",5"  -> 0
//      "-"       -> 0          "."        -> 0        "·　·　－" -> 0
//      "···－"   -> 0          "－5"      -> 0        "　5"  -> 0
// 3. The text is cut at the first blank; of the rest, the longest leading
//    part that forms a number is read: sign, digits, "." and digits, then an
//    exponent E, e, D or d with an optional sign and digits. A point with
//    no digit after it still belongs to the number ("5." and "5.e3").
//    Anything after that part is ignored.
//      "··3.5"   -> 3.5        "-.5"      -> -0.5     "1.5E3" -> 1500
//      "12·34"   -> 12         "12abc"    -> 12       "1,000" -> 1
//      "2.5d2"   -> 250        "1e"       -> 1        "5.e3"  -> 5000
//      "······1" -> 1          "······2"  -> 2        "-0"    -> -0
// 4. A sign followed by "." and no digit, and a value that rounds beyond
//    the binary32 range, are the numeric overflow error. A value too small
//    for binary32 reads as 0 (or the nearest subnormal).
//      "-."      -> overflow   "+.e5"     -> overflow
//      "1E39"    -> overflow   "-3.5e38"  -> overflow
//      "3.4028235E38" -> 3.4028235E38 (the largest binary32)
//      "1e-50"   -> 0
// 5. "&H" reads hexadecimal digits, "&O" octal digits (letters in either
//    case), as an unsigned 32-bit value; the digits end at the first other
//    character. No digit reads 0; a value beyond 4294967295 is the overflow
//    error.
//      "&H1F"    -> 31         "&hff"     -> 255      "&O17"  -> 15
//      "&H"      -> 0          "&HFFFFFFFF" -> 4294967296 (nearest binary32)
//      "&H100000000" -> overflow
ReadResult ReadNumber(std::string_view text);

// Bytes of the number at the start of `text` (no blank before it) as
// ReadNumber takes it, for telling what follows the number; 0 when the text
// starts with no number, and for a sign and point with no digit (the
// overflow error's texts). "&H" and "&O" count with no digit after them.
//   "2,000" -> 1   "1.5E3x" -> 5   "5.e3" -> 4   "1e+" -> 3   "&H1FZ" -> 4
//   "&H" -> 2   "-." -> 0   "abc" -> 0   "" -> 0   ".e5" -> 0
std::size_t NumberLength(std::string_view text);

// The text with the full-width digits, "＋", "－", "．", "Ｅ"/"ｅ", "Ｄ"/"ｄ"
// and the ideographic space replaced by their ASCII forms; everything else
// kept. A typist with the input method on gets what the field shows.
//   "２０００" -> "2000"   "　１．５Ｅ－３" -> "·1.5E-3"   "·　·　－" -> "····-"
//   "２ｍ" -> "2ｍ"   " ―" -> " ―"
std::string NarrowFullWidth(std::string_view text);
// The same into `out`, which holds at least text.size() bytes (a narrowed
// text is never longer); returns the bytes written.
std::size_t NarrowFullWidthInto(std::string_view text, std::span<char> out);

// WholeNumber(text): the number a typed text holds when it is wholly one
// number: the one reader of a value that must be a number and nothing else
// (the water fill's temperature, the design dialog's fields, kettle-calc's
// --at and --at-pressure).
//
// 1. The text is narrowed first (NarrowFullWidth); blanks and ideographic
//    spaces at either end are skipped.
//      "60"      -> 60         "·0.01·"   -> 0.01     "　６０　" -> 60
//      "＋１．５Ｅ－３" -> 0.0015
// 2. What is left is one decimal number in ReadNumber's grammar, the fields'
//    own: an optional sign, digits with an optional point (a digit before
//    or after it), then an optional exponent: E, e, D or d with an optional
//    sign and digits, where a letter with no digit after it is exponent 0,
//    as the fields read it.
//      "2.5d2"   -> 250        "1D-3"     -> 0.001    "1e"    -> 1
//      "1e+"     -> 1          "5."       -> 5        ".5"    -> 0.5
//      "-.5"     -> -0.5       "+5"       -> 5        "-0"    -> -0
// 3. Anything else is no number (nullopt): an empty text or one of blanks,
//    a sign or point with no digit, a unit or any text after the number, a
//    second number, a comma, the fields' "&H" and "&O" forms, "inf", "nan".
//      ""        -> nullopt    "··"       -> nullopt  "-"     -> nullopt
//      "-."      -> nullopt    "60C"      -> nullopt  "12·34" -> nullopt
//      "1,000"   -> nullopt    "&H1F"     -> nullopt  "inf"   -> nullopt
//      "nan"     -> nullopt    "1e5x"     -> nullopt  "２ｍ"  -> nullopt
// 4. The value is the double nearest the decimal (not ReadNumber's
//    binary32: "0.1" is 0.1, so that a bound typed is the bound); beyond the
//    double range it is no number, below it 0 with its sign.
//      "0.1"     -> 0.1        "1e400"    -> nullopt  "1e-400" -> 0
//      "1E39"    -> 1e39 (beyond binary32, inside the double range)
std::optional<double> WholeNumber(std::string_view text);

// PlainNumber(text): the number of a text written for a program rather
// than typed into a field (kettle-calc's option values, the check keys of a
// case file): the whole text one decimal number in C's grammar, finite,
// in double (std::from_chars's reading). No blank is skipped, and none of
// the fields' own forms is read: no full-width character, no "+", no D
// exponent, no exponent letter without digits, no "&H".
//   "600"  -> 600          "-0.25"  -> -0.25      "1.5e3" -> 1500
//   ".5"   -> 0.5          "5."     -> 5          "1E-3"  -> 0.001
//   ""     -> nullopt      " 600"   -> nullopt    "+5"    -> nullopt
//   "1D3"  -> nullopt      "1e"     -> nullopt    "６００" -> nullopt
//   "inf"  -> nullopt      "nan"    -> nullopt    "1e400" -> nullopt
//   "1e-400" -> nullopt (below the double range)  "600mm" -> nullopt
std::optional<double> PlainNumber(std::string_view text);

// --- Character columns -----------------------------------------------------

// Columns the UTF-8 text takes: 1 for ASCII and half-width katakana
// (U+FF61..U+FF9F), 2 for every other character. A byte that does not
// begin a well-formed UTF-8 sequence counts as one one-column character.
//   "Kt="   -> 3       "│熱通過率" -> 10      "ｶﾅ" -> 2      "　" -> 2
int TextColumns(std::string_view text);

// Bytes of the character that starts at text[i]: its whole UTF-8 sequence,
// or 1 for a byte that begins no well-formed sequence (a character of its
// own; an overlong form, a surrogate and anything above U+10FFFF are not
// well-formed). Every walk over characters (columns, pictures, the Report
// window, the printer, the case files) steps with this, so they all agree on
// what a character is.
//   ("a管", 0) -> 1    ("a管", 1) -> 3    ("\xe7\xae", 0) -> 1
//   ("\xc0\xaf", 0) -> 1   ("\xed\xa0\x80", 0) -> 1   ("\xf4\x90\x80\x80", 0) -> 1
std::size_t CharacterLength(std::string_view text, std::size_t i);

// Whether the text is well-formed UTF-8: every byte from 0x80 up belongs to
// a character of CharacterLength's.
//   "管a" -> true   "\xe7\xae" -> false   "\xc0\xaf" -> false   "\xed\xa0\x80" -> false
bool IsUtf8(std::string_view text);

// The text split into its characters (CharacterLength's steps).
std::vector<std::string_view> SplitCharacters(std::string_view text);

// --- Round-trip texts ------------------------------------------------------

// The shortest text that reads back (std::from_chars, or ReadNumber for a
// binary32) to the same value, "." as point whatever the locale: a whole
// number below 1e21 in magnitude as its digits, any other value the shorter
// of the plain and the exponent form (the plain one on a tie).
//   100000.0 -> "100000"   300000.0f -> "300000"   2934380.0f -> "2934380"
//   150158.92f -> "150158.92"   0.1f -> "0.1"   0.0007f -> "7e-04"
//   1e21 -> "1e+21"   -0.0 -> "-0"   NaN -> "nan"   -inf -> "-inf"
std::string RoundTripText(double value);
std::string RoundTripText(float value);
// The same, appended to `out` (the study writers write millions of figures).
void AppendRoundTrip(std::string& out, double value);
void AppendRoundTrip(std::string& out, float value);

// --- Pictures and free format ----------------------------------------------

// Free format: the shortest text of one number.
//
// 1. Zero (and negative zero) is a blank and "0"; otherwise a blank or "-",
//    then the magnitude rounded to 6 (single) or 15 (double) significant
//    digits, trailing zeros dropped; let k be its decimal exponent.
// 2. 0 <= k < digits: plain, the point only when digits follow it.
// 3. k < 0 and (-k - 1) zeros plus the digits fit in the digit count:
//    plain, without a leading zero.
// 4. Otherwise exponent notation: first digit, "." and the others if any,
//    "E" (single, 2 exponent digits, 3 from 100 up) or "D" (double, always
//    3 exponent digits).
//      0 single           -> "·0"        1.5 single        -> "·1.5"
//      -0.25 single       -> "-.25"      1200 single       -> "·1200"
//      123456 single      -> "·123456"   1234567 single    -> "·1.23457E+06"
//      999999.4 single    -> "·999999"   999999.5 single   -> "·1E+06"
//      0.5 single         -> "·.5"       0.1 single        -> "·.1"
//      0.000123 single    -> "·.000123"  0.00001 single    -> "·.00001"
//      0.0000123 single   -> "·1.23E-05" -1e-7 single      -> "-1E-07"
//      2.35 single        -> "·2.35"     1e-40 single      -> "·9.99995E-41"
//      1234565 single     -> "·1.23457E+06" (a tie, rounded up)
//      1000000000000005 double -> "·1.00000000000001D+015" (a tie)
//      12.3f * 1 double   -> "·12.3000001907349"
//      0.1 double         -> "·.1"       1e100 double      -> "·1D+100"
//      -2.5e-7 double     -> "-.00000025" 1.5e-20 double   -> "·1.5D-020"
// The number is formatted as given: a single value should hold a binary32
// value (SingleValue does). Infinities and NaN never come from the
// calculation; they are written "·INF", "-INF" and "·NAN".
std::string FreeFormat(double value, ValueKind kind);

// A picture is a line template of literal runs and numeric fields.
//
// Where a field starts: literal text is copied until "#", "+#", ".#", "**",
// two "\" in a row, or the end. "_" makes the next character literal and is
// not copied; a tab advances with blanks to the next multiple of 8 columns
// of the line built so far; every other character (including "-", "=", "/",
// brackets and any non-ASCII character, which is copied whole) is copied
// unchanged. "&", "!" and "@" start text fields, which have no meaning for
// numbers; they are copied as literal text.
// (Examples are single values unless they say otherwise.)
//   "Kt=###"  5          -> "Kt=··5"      "a_###"  5      -> "a#·5"
//   "a+b+##"  5          -> "a+b·+5"      "a\t#"   5      -> "a·······5"
//   "│℃\t#"   5          -> "│℃····5"     "x.y.#"  .5     -> "x.y.5"
//
// Parsing a field from its first character: a "+" (leading plus, one
// position before the point); "*" next turns on asterisk fill; then the run
// of "#", "*", "\", "," and "." -- the first "." sets the point, every later
// character of the run (also a second ".") is a place after it, every
// character before it a position before it; "\" sets the currency sign (the
// single byte 0x5C), "," comma grouping. Then "^^^^" (exponent, 2 digits)
// or "^^^^^" (3 digits); then, with no "+" and no exponent, one "+" or "-"
// directly after the field (trailing sign).
//
// Sign modes, for a value v (zero and negative zero count as positive):
//   default          "-" before the digits when v < 0, taking one position
//   leading plus     "+" or "-" before the digits
//   exponent default " " or "-" in the first position
//   trailing plus    "+" or "-" after the field
//   trailing minus   " " or "-" after the field
//      "##.#-"  -1.5     -> "·1.5-"       "##.#-"  1.5    -> "·1.5·"
//      "##.#+"  1.5      -> "·1.5+"       "+##.#"  1.5    -> "·+1.5"
//      "+##.#"  -1.5     -> "·-1.5"       "+#.#^^^^" 15   -> "+1.5E+01"
//
// Fixed field: with B positions before the point, A places after it, s = 1
// when a sign takes a leading position and y = 1 with the currency sign,
// W = B - s - y positions are left for the integer part (less one in four
// with comma grouping). A value whose integer digits exceed that, before or
// after rounding to A places, overflows: the field text becomes "%" and the
// free format of the value, wider than the field (nothing is cut). A value
// that rounds to zero needs one integer position; a negative one keeps its
// sign. Otherwise the text is exactly as wide as the field.
//      "###.#"  0 / -0 single      -> "··0.0"
//      "###.#"  -12.3 single       -> "-12.3"
//      "###.#"  -2.3 single        -> "·-2.3"
//      "#.###"  0.5 single         -> "0.500"
//      "#.###"  -4.567 single      -> "%-4.567"
//      "#.###"  9.9996 single      -> "%·9.9996"
//      ".####"  0.5 single         -> ".5000"
//      ".####"  1.2 single         -> "%·1.2"
//      ".####"  0 single           -> "%·0"
//      ".####"  0.00001 single     -> "%·.00001"
//      "####.#" 123456.7 single    -> "%·123457"
//      "####.#" 123456.7 double    -> "%·123456.7"
//      "######" 2.5 single         -> "·····3"
//      "######" 1234.5 single      -> "··1235"
//      "#######.##" 1234567.89 single (1234567.875) -> "1234567.88"
//      "##.####" 0.0004 single     -> "·0.0004"
//      "####.##" 0.004 single      -> "···0.00"
//      "####.##" 0.006 single      -> "···0.01"
//      "####.##" -0.001 single     -> "··-0.00"
//      "####.##" 99.995 single     -> "·100.00"
//      "#######.###" 1234.5678 single -> "···1234.568"
//      "####.#####" 12.3456789 single -> "··12.34568"
//      "#.######" 0.99999995 double -> "1.000000"
//      "#.#"    2.25 double        -> "2.3"
//      "#.##"   0.125 double       -> "0.13"
//      "**####" 12 single          -> "****12"
//      "\\###"  -5 single          -> "··-\5"
//      "#,###,###" 1234567 single  -> "1,234,567"
//      "**#,###.#" -1234.56 single -> "*-1,234.6"
//
// Exponent field: I = B - s - y integer digits (s = 1 for the sign
// position), N = I + A significant digits; sign, currency sign, I digits,
// ".", A digits, "E" (single) or "D" (double), the exponent sign and the
// decimal exponent in 2 (four carets) or 3 (five carets) digits. With four
// carets an exponent of 100 or more is written in 3 digits and the field
// text is preceded by "%". Zero is I - 1 fill characters, the sign position
// of a positive value, "0" when I >= 1, the point (when the field has one,
// so that zero keeps the field's width), A zeros, the letter and "+00".
//      "#.####^^^^"  2.941e-7 double   -> "·.2941D-06"
//      "#.####^^^^"  2.941e-7 single   -> "·.2941E-06"
//      "#.####^^^^"  9.99996e-7 double -> "·.1000D-05"
//      "#.####^^^^"  0 double          -> "·.0000D+00"
//      "##.##^^^^"   -1234.5 single    -> "-1.23E+03"
//      "##.##^^^^^"  1234.5 double     -> "·1.23D+003"
//      "##.##^^^^"   1e200 double      -> "%·1.00D+200"
//      "###.#^^^^"   0 single          -> "··0.0E+00"
//
// A line: each value consumes the next field, preceded by the literal text
// before it; after the last value the literal text up to the next field (or
// the end) follows. When values outnumber the fields, the picture starts
// again from its beginning, its leading literal text included.
//      "a##b##c" {1, 2}        -> "a·1b·2c"
//      "a##b##c" {1}           -> "a·1b"
//      "[##]"    {1, 2, 3}     -> "[·1][·2][·3]"
//      "a##b##c" {1, 2, 3}     -> "a·1b·2ca·3b"
//      "a##b"    {}            -> "a"
// A picture without any field gives its literal text, whatever the values.

// Sign mode of a numeric field.
enum class SignMode { Default, LeadingPlus, ExponentDefault, TrailingPlus, TrailingMinus };

// The descriptor of one numeric field of a picture.
struct PictureField {
  int before = 0;      // positions before the point (with "+", "\", "*", ",")
  int after = 0;       // places after the point
  bool point = false;  // the field holds a "."
  SignMode sign = SignMode::Default;
  int exponentDigits = 0;  // 0 fixed field; 2 for "^^^^", 3 for "^^^^^"
  bool asteriskFill = false;
  bool currency = false;
  bool commas = false;

  // Characters the field takes in the picture, which is also the width of
  // its text unless it overflows.
  int Width() const;
};

// A picture parsed once; Format may then be called any number of times.
class Picture {
 public:
  explicit Picture(std::string_view picture);

  std::string Format(std::span<const Value> values) const;
  std::string Format(std::initializer_list<Value> values) const;
  // Appends the line to `line`, which may already hold text: tabs count
  // columns from the start of `line`.
  void AppendTo(std::string& line, std::span<const Value> values) const;

  const std::vector<PictureField>& Fields() const { return fields_; }

 private:
  // Literal text between fields, with its tabs kept for the column rule.
  struct Literal {
    std::string text;
    int columns = 0;  // columns of `text` when it holds no tab
    bool hasTab = false;
  };
  void AppendLiteral(const Literal& literal, std::string& line, int& column) const;

  std::vector<Literal> literals_;  // fields_.size() + 1 runs
  std::vector<PictureField> fields_;
  std::size_t literalBytes_ = 0;  // a hint for reserving the line
};

// Appends the text of one field for one value (the overflow form included).
void AppendField(const PictureField& field, Value value, std::string& out);

std::string FormatPictureLine(std::string_view picture, std::span<const Value> values);
std::string FormatPictureLine(std::string_view picture, std::initializer_list<Value> values);

}  // namespace kettle
