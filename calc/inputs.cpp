#include "calc/inputs.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "calc/checked.h"
#include "calc/fault.h"
#include "calc/input_fields.h"
#include "calc/units_table.h"
#include "text/json_text.h"
#include "text/numtext.h"

namespace kettle {

namespace {

using Field = float DesignCase::*;

constexpr auto kReadingOrder = InputFieldsByControl();

constexpr std::string_view kIdeographicSpace = "\u3000";

// The text without its leading and trailing blanks, half-width or
// ideographic.
std::string_view TrimBlanks(std::string_view text) {
  for (;;) {
    if (text.starts_with(' ')) {
      text.remove_prefix(1);
    } else if (text.starts_with(kIdeographicSpace)) {
      text.remove_prefix(kIdeographicSpace.size());
    } else if (text.ends_with(' ')) {
      text.remove_suffix(1);
    } else if (text.ends_with(kIdeographicSpace)) {
      text.remove_suffix(kIdeographicSpace.size());
    } else {
      return text;
    }
  }
}

// A quantity that must not be 0, and the message naming it.
struct Required {
  Field field;
  const char* message;
};

constexpr Required kAlwaysRequired[] = {
    {&DesignCase::TL, "\u3000\u3000 \u3000 ★ 管長さをセットしてください"},
    {&DesignCase::Di, "\u3000\u3000  \u3000★ 伝熱管内径をセットしてください"},
    {&DesignCase::Do, " \u3000\u3000\u3000 ★ 伝熱管外径をセットしてください"},
    {&DesignCase::Nt, "  \u3000\u3000  ★ 管本数をセットしてください"},
    {&DesignCase::Pz, "\u3000\u3000  \u3000★ 管ピッチ(管最外径比)をセットしてください"},
    {&DesignCase::Km, "\u3000\u3000 \u3000 ★ 伝熱管熱伝導率をセットしてください"},
    {&DesignCase::Ps, "  \u3000 \u3000 ★ 蒸発蒸気圧力をセットしてください"},
    {&DesignCase::Tso, "  \u3000 \u3000 ★ 蒸発蒸気温度をセットしてください"},
    {&DesignCase::Tsi, "  \u3000 \u3000 ★ 蒸発側液温度をセットしてください"},
    {&DesignCase::Ms, "  \u3000 \u3000 ★ 管材質係数（Cu＝１、クロム鋼=0.7）をセットしてください"},
    {&DesignCase::Cs, "  \u3000 \u3000 ★ 沸騰液比熱をセットしてください"},
    {&DesignCase::Ks, "  \u3000 \u3000 ★ 沸騰液熱伝導率をセットしてください"},
    {&DesignCase::Be, "  \u3000 \u3000 ★ 沸騰液表面張力をセットしてください"},
    {&DesignCase::Ds, "  \u3000 \u3000 ★ 沸騰液密度をセットしてください"},
    {&DesignCase::Dvs, "  \u3000 \u3000 ★ 沸騰蒸気密度をセットしてください"},
    {&DesignCase::Hfs, "  \u3000 \u3000 ★ 沸騰側蒸発潜熱をセットしてください"},
    {&DesignCase::Pn, "   \u3000 \u3000 ★ 伝熱管パス数をセットしてください"},
    {&DesignCase::Bv, "  \u3000 \u3000 ★ 沸騰側液体積膨張率をセットしてください"},
    {&DesignCase::Vs, "  \u3000 \u3000 ★ 沸騰側液動粘性係数をセットしてください"},
};

constexpr Required kFinRequired[] = {
    {&DesignCase::Fh, "  \u3000 \u3000 ★ フィン高さをセットしてください"},
    {&DesignCase::Ft, "  \u3000 \u3000 ★ フィン厚みをセットしてください"},
    {&DesignCase::Fp, "  \u3000 \u3000 ★ フィン枚数をセットしてください"},
};

// clang-format off
constexpr Required kLayoutRequired[] = {
    {&DesignCase::Layout,
     "  \u3000 \u3000 ★ 伝熱管配列（1：三角 or 2：四角）をセットしてください"},
};
// clang-format on

constexpr Required kSteamRequired[] = {
    {&DesignCase::Tti, "  \u3000 \u3000 ★ 加熱側入側温度をセットしてください"},
    {&DesignCase::Ct, "  \u3000 \u3000 ★ 加熱側液比熱をセットしてください"},
    {&DesignCase::Kt, "  \u3000 \u3000 ★ 加熱側熱伝導率をセットしてください"},
    {&DesignCase::Dt, "  \u3000 \u3000 ★ 加熱側液密度をセットしてください"},
    {&DesignCase::Dvt, "  \u3000 \u3000 ★ 加熱側蒸気密度をセットしてください"},
    {&DesignCase::Hft, "  \u3000 \u3000 ★ 加熱側凝縮潜熱をセットしてください"},
    {&DesignCase::Vt, "  \u3000 \u3000 ★ 加熱側動粘性係数をセットしてください"},
};

constexpr Required kSensibleRequired[] = {
    {&DesignCase::Tti, "  \u3000 \u3000 ★ 加熱側入側温度をセットしてください"},
    {&DesignCase::Ct, "  \u3000 \u3000 ★ 加熱側液比熱をセットしてください"},
    {&DesignCase::Kt, "  \u3000 \u3000 ★ 加熱側熱伝導率をセットしてください"},
    {&DesignCase::Dt, "  \u3000 \u3000 ★ 加熱側液密度をセットしてください"},
    {&DesignCase::Win, "  \u3000 \u3000 ★ 加熱側流量をセットしてください"},
    {&DesignCase::Vt, "  \u3000 \u3000 ★ 加熱側動粘性係数をセットしてください"},
};

// The temperature order: `lower` must not exceed `upper`.
struct Order {
  Field lower;
  Field upper;
  const char* message;
};

constexpr const char* kHeatingAboveBoiling =
    "    !! 加熱側温度を蒸発側より高くセットしてください !!";
constexpr Order kTemperatureOrder[] = {
    {&DesignCase::Tsi, &DesignCase::Tso,
     "    !! 蒸発側出側温度は入側と同じか、高くセットしてください !!"},
    {&DesignCase::Tso, &DesignCase::Tti, kHeatingAboveBoiling},
    {&DesignCase::Tsi, &DesignCase::Tti, kHeatingAboveBoiling},
};

constexpr const char* kCheckTag = "input:check";

// A typed text that is not wholly a number, named by its field's caption.
CheckFailure NotANumber(const FormTexts& texts, int edit, std::string_view typed) {
  const std::string_view caption = TrimBlanks(texts.caption[static_cast<std::size_t>(edit)]);
  CheckFailure failure;
  failure.lines.assign(2, std::string());
  failure.lines.push_back("★ " +
                          (caption.empty() ? "EDIT" + std::to_string(edit) : std::string(caption)) +
                          "の「" + std::string(TrimBlanks(typed)) + "」を数値として読めません");
  failure.tag = kCheckTag;
  failure.programMessage = true;
  return failure;
}

std::string FieldTag(int edit) { return "input:EDIT" + std::to_string(edit); }

CheckFailure Failure(int blankLines, const char* message) {
  CheckFailure failure;
  failure.lines.assign(static_cast<std::size_t>(blankLines), std::string());
  failure.lines.emplace_back(message);
  failure.tag = kCheckTag;
  return failure;
}

const Required* FirstMissing(const DesignCase& dc, std::span<const Required> table) {
  for (const Required& r : table) {
    if (dc.*r.field == 0) return &r;
  }
  return nullptr;
}

// The typed value of `f` in the internal unit, computed in double and
// rounded once; a value read alike in both systems is not stored again.
void ConvertToInternalUnit(DesignCase& dc, const InputField& f, bool si) {
  if (ConversionOf(*f.unit, si).step == TypedStep::Held) return;
  try {
    dc.*f.field = checked::Store(ToInternal(*f.unit, dc.*f.field, si));
  } catch (const checked::FormulaFault& fault) {
    throw ArithmeticFault(fault.number, FieldTag(f.edit));
  }
}

}  // namespace

bool HasTextAfterNumber(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  const std::string_view s = text.substr(start);
  const std::size_t length = NumberLength(s);
  if (length == 0) return false;
  return s.find_first_not_of(' ', length) != std::string_view::npos;
}

FieldReading ReadField(std::string_view typed) {
  // Narrowing never lengthens a text, so a field as long as people type
  // them is read in place on the stack; only a longer one takes the heap.
  std::array<char, 256> stack;
  std::string heap;
  std::span<char> buffer(stack);
  if (typed.size() > stack.size()) {
    heap.resize(typed.size());
    buffer = heap;
  }
  const std::string_view narrow(buffer.data(), NarrowFullWidthInto(typed, buffer));
  const ReadResult read = ReadNumber(narrow);
  FieldReading r;
  r.value = read.value;
  r.overflow = read.overflow;
  r.textAfter = HasTextAfterNumber(narrow);
  r.digit = std::any_of(narrow.begin(), narrow.end(), [](char c) { return c >= '0' && c <= '9'; });
  return r;
}

KnownReadings ReadOnce(const FormTexts& texts) {
  KnownReadings known;
  for (const InputField& f : kInputFields) {
    const auto edit = static_cast<std::size_t>(f.edit);
    known.edit[edit] = texts.edit[edit];
  }
  known.read = ReadFields(texts);
  for (const InputField& f : kInputFields) {
    const auto edit = static_cast<std::size_t>(f.edit);
    const FieldReading& r = known.read[edit];
    if (r.digit && !r.overflow) known.shortest[edit] = RoundTripText(r.value);
    known.json[edit] = JsonString(known.edit[edit]);
  }
  return known;
}

FieldReadings ReadFields(const FormTexts& texts, const KnownReadings* known) {
  FieldReadings read{};
  for (const InputField& f : kInputFields) {
    const auto edit = static_cast<std::size_t>(f.edit);
    const std::string& typed = texts.edit[edit];
    read[edit] =
        known != nullptr && known->edit[edit] == typed ? known->read[edit] : ReadField(typed);
  }
  return read;
}

InputOutcome ReadAndCheckInputs(const FormTexts& texts) {
  return ReadAndCheckInputs(texts, ReadFields(texts));
}

InputOutcome ReadAndCheckInputs(const FormTexts& texts, const FieldReadings& read) {
  DesignCase dc;
  for (const InputField* f : kReadingOrder) {
    const FieldReading& r = read[static_cast<std::size_t>(f->edit)];
    if (r.textAfter)
      return NotANumber(texts, f->edit, texts.edit[static_cast<std::size_t>(f->edit)]);
    if (r.overflow) throw ArithmeticFault(kOverflow, FieldTag(f->edit));
    dc.*f->field = r.value;
  }

  if (const Required* r = FirstMissing(dc, kAlwaysRequired)) return Failure(2, r->message);
  if (dc.TubeType != 1) {
    if (const Required* r = FirstMissing(dc, kFinRequired)) return Failure(2, r->message);
  }
  if (dc.Layout != 2) {
    if (const Required* r = FirstMissing(dc, kLayoutRequired)) return Failure(2, r->message);
  }
  const std::span<const Required> heating = dc.HeatMode == 2
                                                ? std::span<const Required>(kSensibleRequired)
                                                : std::span<const Required>(kSteamRequired);
  if (const Required* r = FirstMissing(dc, heating)) return Failure(2, r->message);
  for (const Order& o : kTemperatureOrder) {
    if (dc.*o.lower > dc.*o.upper) return Failure(4, o.message);
  }

  // Lengths to metres, temperatures to kelvin, and in SI units the other
  // typed values to the internal units. Only an SI factor can take a value
  // beyond binary32; the fault names the first such field of the form.
  const bool si = UsesSiUnits(dc);
  for (const InputField& f : kInputFields) ConvertToInternalUnit(dc, f, si);
  return dc;
}

}  // namespace kettle
