// libFuzzer harness for FormatPictureLine and FreeFormat. The fuzzer's bytes
// choose a picture built from the field grammar (one to three numeric
// fields, each between the markers "[" and "]", amid literal runs of the
// kinds the system's pictures hold) and values of both kinds.
//
// Properties, beyond not crashing:
// - a field's text is exactly the field's width (characters; fields are
//   ASCII) or starts with "%";
// - the overflow text of a fixed field is "%" and the free format of the
//   value;
// - a plain fixed field that does not overflow reads back within half a
//   unit of its last place;
// - the free format of a value starts with its sign character and reads
//   back within half a unit of the last significant digit it keeps;
// - ReadNumber of the double-kind free format of a binary32 value gives
//   that value back exactly.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "text/numtext.h"

namespace {

using kettle::Value;
using kettle::ValueKind;

struct DrawnField {
  std::string text;  // the field as it stands in the picture
  bool exponent = false;
  bool plain = false;  // no asterisk fill, currency sign or commas
  int after = 0;       // places after the point
  // An exponent field needs a position before the point for its sign (and
  // one more for a currency sign); without it the sign has no place in the
  // field and the text is one wider. No picture of the system is like that.
  bool roomForSign = true;
};

[[noreturn]] void Fail(const std::string& property, const std::string& detail) {
  std::fprintf(stderr, "property broken: %s\n%s\n", property.c_str(), detail.c_str());
  std::abort();
}

std::string Show(const Value& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s value %.17g",
                v.kind == ValueKind::Single ? "single" : "double", v.number);
  return buf;
}

// Literal runs of the kinds the system's pictures hold. None of them starts
// a field or holds a marker, whatever follows it.
const std::vector<std::string> kLiterals = {
    "Kt=", "│", "　", "℃", "(kcal/h)", "\t", "_#",       "_.",   "-", "=", "/",
    "ｶﾅ",  " ", "a",  "&", "!",        "@",  "熱通過率", "DPI=", "^", ",", "QK/QO="};

std::string Literal(FuzzedDataProvider& in) {
  std::string text;
  int pieces = in.ConsumeIntegralInRange(0, 3);
  for (int i = 0; i < pieces; ++i) {
    text += kLiterals[in.ConsumeIntegralInRange<std::size_t>(0, kLiterals.size() - 1)];
  }
  return text;
}

// One numeric field from the grammar: how it starts ("#", "+#", ".#", "**"
// or two "\"), a run of "#" with at most two points and the odd "," "\"
// "*", then an exponent of four or five carets, or a trailing sign.
DrawnField Field(FuzzedDataProvider& in) {
  DrawnField f;
  bool leadingPlus = false;
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
      f.text = "+#";
      leadingPlus = true;
      break;
    case 1:
      f.text = ".#";
      break;
    case 2:
      f.text = "**";
      break;
    case 3:
      f.text = "\\\\";
      break;
    default:
      f.text = "#";
      break;
  }
  const int runLength = in.ConsumeIntegralInRange(0, 14);
  for (int i = 0; i < runLength; ++i) {
    int pick = in.ConsumeIntegralInRange(0, 19);
    f.text += pick == 0 ? '.' : pick == 1 ? ',' : pick == 2 ? '\\' : pick == 3 ? '*' : '#';
  }
  f.plain = f.text.find_first_of("*,\\") == std::string::npos;
  const std::size_t point = f.text.find('.');
  f.after = point == std::string::npos ? 0 : static_cast<int>(f.text.size() - point - 1);
  const std::size_t before = point == std::string::npos ? f.text.size() : point;
  f.roomForSign = before >= (f.text.find('\\') == std::string::npos ? 1u : 2u);
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
      f.text += "^^^^";
      f.exponent = true;
      break;
    case 1:
      f.text += "^^^^^";
      f.exponent = true;
      break;
    case 2:
      if (!leadingPlus) f.text += '+';
      break;
    case 3:
      if (!leadingPlus) f.text += '-';
      break;
    default:
      break;
  }
  return f;
}

Value AnyValue(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) {
    std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) f = 0.0f;
    return kettle::SingleValue(f);
  }
  if (in.ConsumeBool()) {
    // Numbers of a human scale, where the rounding ties live.
    double d = static_cast<double>(in.ConsumeIntegralInRange<std::int64_t>(-99999999, 99999999)) /
               std::pow(10.0, in.ConsumeIntegralInRange(0, 8));
    return kettle::DoubleValue(d);
  }
  std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
  double d;
  std::memcpy(&d, &bits, sizeof d);
  if (!std::isfinite(d)) d = 0.0;
  return kettle::DoubleValue(d);
}

// Decimal exponent of a finite non-zero magnitude, erring upwards at an
// exact power of ten (the bounds below then err on the loose side).
int DecimalExponent(double magnitude) {
  return static_cast<int>(std::floor(std::log10(magnitude) + 1e-12));
}

// Reads a fixed field's text: blanks, one sign anywhere, digits and a point.
double ReadFixed(const std::string& text) {
  std::string digits;
  bool negative = false;
  for (char c : text) {
    if (c == '-') negative = true;
    if ((c >= '0' && c <= '9') || c == '.') digits += c;
  }
  double magnitude = std::strtod(digits.c_str(), nullptr);
  return negative ? -magnitude : magnitude;
}

void CheckField(const DrawnField& field, const Value& v, const std::string& text,
                const std::string& context) {
  const std::string detail =
      context + "\nfield \"" + field.text + "\", " + Show(v) + "\ntext  \"" + text + "\"";
  const bool widthHolds = !field.exponent || field.roomForSign;
  if (widthHolds && text.size() != field.text.size() && (text.empty() || text[0] != '%')) {
    Fail("a field's text is neither its width nor an overflow", detail);
  }
  if (field.exponent) return;
  if (!text.empty() && text[0] == '%') {
    if (text != "%" + kettle::FreeFormat(v.number, v.kind)) {
      Fail("an overflow is not \"%\" and the free format", detail);
    }
    return;
  }
  if (!field.plain) return;
  const double shown = ReadFixed(text);
  const double bound =
      0.5 * std::pow(10.0, -field.after) * (1 + 1e-9) + std::fabs(v.number) * 4 * DBL_EPSILON;
  if (!(std::fabs(shown - v.number) <= bound)) {
    Fail("a fixed field is further than half its last place from the value", detail);
  }
}

void CheckFreeFormat(const Value& v) {
  const std::string text = kettle::FreeFormat(v.number, v.kind);
  const std::string detail = Show(v) + "\ntext \"" + text + "\"";
  if (text.size() < 2 || text[0] != (std::signbit(v.number) && v.number != 0 ? '-' : ' ')) {
    Fail("free format does not start with the value's sign character", detail);
  }
  if (v.number == 0) {
    if (text != " 0") Fail("free format of zero is not \" 0\"", detail);
    return;
  }
  std::string c = text;
  for (char& ch : c) {
    if (ch == 'D' || ch == 'E') ch = 'e';
  }
  // Read back in long double: near the top of the double range the correctly
  // rounded text (1.79769313486232D+308 for the largest double) lies beyond
  // what a double can hold, though it is within half a unit of the value.
  const long double back = std::strtold(c.c_str(), nullptr);
  const int digits = v.kind == ValueKind::Single ? 6 : 15;
  const double magnitude = std::fabs(v.number);
  const long double bound =
      0.5L * std::pow(10.0L, DecimalExponent(magnitude) - digits + 1) * (1 + 1e-9L) +
      static_cast<long double>(magnitude) * static_cast<long double>(DBL_EPSILON);
  if (!(std::fabs(back - static_cast<long double>(v.number)) <= bound)) {
    Fail("free format reads back further than half a unit of its last digit", detail);
  }
}

void CheckRoundTrip(float f) {
  const std::string text = kettle::FreeFormat(static_cast<double>(f), ValueKind::Double);
  const kettle::ReadResult back = kettle::ReadNumber(text);
  if (back.overflow || back.value != f) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "binary32 %.9g, text \"%s\", read back %.9g%s",
                  static_cast<double>(f), text.c_str(), static_cast<double>(back.value),
                  back.overflow ? " (overflow)" : "");
    Fail("ReadNumber of the double free format does not give the binary32 value back", buf);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);

  // The picture: literal, "[" field "]", ... literal.
  std::vector<DrawnField> fields(static_cast<std::size_t>(in.ConsumeIntegralInRange(1, 3)));
  std::string picture = Literal(in);
  for (DrawnField& f : fields) {
    f = Field(in);
    picture += "[" + f.text + "]" + Literal(in);
  }
  std::vector<Value> values;
  for (std::size_t i = 0; i < fields.size(); ++i) values.push_back(AnyValue(in));

  const std::string line = kettle::FormatPictureLine(picture, values);
  const std::string context = "picture \"" + picture + "\"\nline    \"" + line + "\"";

  // Field texts hold neither bracket, so the markers find them again.
  std::size_t pos = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t open = line.find('[', pos);
    const std::size_t close = open == std::string::npos ? open : line.find(']', open + 1);
    if (close == std::string::npos) Fail("the markers of a field are lost", context);
    CheckField(fields[i], values[i], line.substr(open + 1, close - open - 1), context);
    pos = close + 1;
  }

  // More values than fields: the picture starts over and nothing breaks.
  std::vector<Value> more = values;
  more.push_back(AnyValue(in));
  (void)kettle::FormatPictureLine(picture, more);

  for (const Value& v : values) {
    CheckFreeFormat(v);
    if (v.kind == ValueKind::Single) {
      CheckFreeFormat(kettle::DoubleValue(v.number));
      CheckRoundTrip(static_cast<float>(v.number));
    }
  }
  return 0;
}
