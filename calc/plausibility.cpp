#include "calc/plausibility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

#include "calc/input_fields.h"
#include "calc/inputs.h"
#include "calc/water_fill.h"
#include "text/numtext.h"

namespace kettle {
namespace {

// An input field by its key, found when the program is compiled: a key
// the table lacks does not compile.
struct Key {
  // Implicit: the keys are written as literals.
  consteval Key(const char* name)
      : key(name), slot(static_cast<std::size_t>(FindInputField(name)->edit)) {}
  const char* key;
  std::size_t slot;
};

// The number a field reads as, as the input reading reads it.
double Typed(const FieldReadings& read, Key key) {
  const FieldReading& r = read[key.slot];
  return r.overflow ? 0.0 : static_cast<double>(r.value);
}

// The shortest text of a typed value, "." as decimal point.
std::string Shown(double v) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v));
  return ec == std::errc() ? std::string(buffer, end) : "?";
}

struct LayoutAngles {
  int layout;
  double a, b;
  Phrase name;
  Phrase angles;
};

// The warnings' texts, one row a message; "{n}" is the n-th figure.
enum class Text : std::uint8_t {
  DegLayout,
  Diameters,
  Negative,
  Pitch,
  TensionUnit,
  FluidProperty,
  Balance,
  Comma,
};

// clang-format off
constexpr Phrase kTexts[] = {
    {"注意: 配列角度 {1}° は{2}（{3}）に合いません", "warning: layout angle {1}° does not fit the {2} ({3})"},
    {"注意: 管内径 {1} mm が管外径 {2} mm 以上です", "warning: tube inside diameter {1} mm is not below the outside diameter {2} mm"},
    {"注意: 負の値があります（{1}）", "warning: negative values ({1})"},
    {"注意: ピッチ比 Pz {1} は 1 以下です（管が接します）", "warning: pitch ratio Pz {1} is 1 or less (the tubes touch)"},
    {"注意: 表面張力 {1} kg/m は大きすぎます（N/m で入力していませんか。kg/m = N/m ÷ 9.8）",
     "warning: surface tension {1} kg/m is too large (typed in N/m? kg/m = N/m ÷ 9.8)"},
    {"注意: {1} {2} は{3}の値 {4} と {5} % 違います", "warning: {1} {2} is {5} % off the value of {3}, {4}"},
    {"注意: 熱収支が {1} % 合っていません（Qk/Qt={2}、Qs/Qk={3}）",
     "warning: the heat balance is {1} % open (Qk/Qt={2}, Qs/Qk={3})"},
    {"、", ", "},
};
constexpr LayoutAngles kLayoutAngles[] = {
    {1, 30, 60, {"三角配列", "triangular layout"}, {"30° か 60°", "30° or 60°"}},
    {2, 45, 90, {"正方配列", "square layout"}, {"45° か 90°", "45° or 90°"}},
};
constexpr Key kNonNegative[] = {"TL", "Di", "Do", "Fh", "Ft", "Nt", "Pn", "Fp"};
// clang-format on

// Above water's surface tension at 0 °C in kgf/m (0.0772 N/m / 9.80665).
constexpr double kMostTension = 0.008;

// `digits` significant digits; whole numbers from 10^digits on, without an
// exponent.
std::string Significant(double v, int digits) {
  char buffer[32];
  if (std::fabs(v) >= std::pow(10.0, digits)) {
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
  }
  return buffer;
}

// A warning in both languages, the figures filled into each.
PlausibilityWarning Warning(std::string code, Text t, std::initializer_list<std::string_view> ja,
                            std::initializer_list<std::string_view> en) {
  const Phrase& p = kTexts[static_cast<std::size_t>(t)];
  return {std::move(code), Phrased(p, Language::Ja, ja), Phrased(p, Language::En, en)};
}

PlausibilityWarning Warning(std::string code, Text t,
                            std::initializer_list<std::string_view> figures) {
  return Warning(std::move(code), t, figures, figures);
}

}  // namespace

std::vector<PlausibilityWarning> PlausibilityWarnings(const FormTexts& texts) {
  return PlausibilityWarnings(texts, ReadFields(texts));
}

std::vector<PlausibilityWarning> PlausibilityWarnings(const FormTexts& texts,
                                                      const FieldReadings& read) {
  std::vector<PlausibilityWarning> out;
  const double deg = Typed(read, "Deg");
  for (const LayoutAngles& l : kLayoutAngles) {
    if (Typed(read, "Layout") == l.layout && deg != 0 && deg != l.a && deg != l.b) {
      const std::string angle = Shown(deg);
      out.push_back(Warning("deg-layout", Text::DegLayout, {angle, l.name.ja, l.angles.ja},
                            {angle, l.name.en, l.angles.en}));
    }
  }
  const double di = Typed(read, "Di"), dOut = Typed(read, "Do");
  if (di > 0 && dOut > 0 && di >= dOut) {
    out.push_back(Warning("diameters", Text::Diameters, {Shown(di), Shown(dOut)}));
  }
  std::vector<std::string_view> negative;
  for (const Key& key : kNonNegative) {
    if (Typed(read, key) < 0) negative.emplace_back(key.key);
  }
  const bool sensible = Typed(read, "HeatMode") == 2;
  if (sensible && Typed(read, "Win") < 0) negative.emplace_back("Win");
  if (!negative.empty()) {
    const auto listed = [&negative](Language lang) {
      std::string keys;
      for (const std::string_view key : negative) {
        keys +=
            (keys.empty() ? ""
                          : std::string(kTexts[static_cast<std::size_t>(Text::Comma)].In(lang))) +
            std::string(key);
      }
      return keys;
    };
    out.push_back(
        Warning("negative", Text::Negative, {listed(Language::Ja)}, {listed(Language::En)}));
  }
  const double pz = Typed(read, "Pz");
  if (pz != 0 && pz <= 1) {
    out.push_back(Warning("pitch", Text::Pitch, {Shown(pz)}));
  }
  const double be = Typed(read, "Be");
  if (be > kMostTension) {
    out.push_back(Warning("tension-unit", Text::TensionUnit, {Shown(be)}));
  }
  for (const WaterSide side : {WaterSide::Boiling, WaterSide::Heating}) {
    const std::optional<NamedFluidFill> named = FillNamedFluid(texts, side);
    if (!named) continue;
    for (std::size_t i = 0; i < named->fill.texts.size(); ++i) {
      const FilledText& t = named->fill.texts[i];
      const std::string& typedText = texts.edit[static_cast<std::size_t>(t.edit)];
      const std::optional<double> typed = WholeNumber(typedText);
      const std::optional<double> library = WholeNumber(t.text);
      if (!typed || !library || *library == 0) continue;
      const double off = std::fabs(*typed / *library - 1);
      if (!(off > named->tolerance[i])) continue;
      const auto field = std::find_if(std::begin(kInputFields), std::end(kInputFields),
                                      [&](const InputField& f) { return f.edit == t.edit; });
      out.push_back(Warning("fluid-property", Text::FluidProperty,
                            {field->key, Shown(*typed), named->name,
                             std::string_view(t.text).substr(t.text.starts_with(' ') ? 1 : 0),
                             Significant(100 * off, 2)}));
    }
  }
  return out;
}

std::optional<PlausibilityWarning> OpenBalanceWarning(const DesignCase& dc, CalcRoute route) {
  if (route != CalcRoute::Given) return std::nullopt;
  const double qk = dc.Qk, qt = dc.Qt, qs = dc.Qs;
  if (!(qt != 0 && qk != 0)) return std::nullopt;
  const double kt = qk / qt, sk = qs / qk;
  const double open = std::max(std::fabs(kt - 1), std::fabs(sk - 1));
  if (!(open >= kBalanceTolerance) || !std::isfinite(open)) return std::nullopt;
  return Warning("balance", Text::Balance,
                 {Significant(100 * open, 2), Significant(kt, 4), Significant(sk, 4)});
}

std::string JoinedWarnings(const std::vector<PlausibilityWarning>& warnings, Language lang) {
  std::string line;
  for (const PlausibilityWarning& w : warnings) line += (line.empty() ? "" : "; ") + w.In(lang);
  return line;
}

}  // namespace kettle
