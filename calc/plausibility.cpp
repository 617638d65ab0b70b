#include "calc/plausibility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>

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
  const char* name;
  const char* angles;
};

// clang-format off
constexpr LayoutAngles kLayoutAngles[] = {
    {1, 30, 60, "三角配列", "30° か 60°"},
    {2, 45, 90, "正方配列", "45° か 90°"},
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
      out.push_back({"deg-layout", "注意: 配列角度 " + Shown(deg) + "° は" + l.name + "（" +
                                       l.angles + "）に合いません"});
    }
  }
  const double di = Typed(read, "Di"), dOut = Typed(read, "Do");
  if (di > 0 && dOut > 0 && di >= dOut) {
    out.push_back({"diameters",
                   "注意: 管内径 " + Shown(di) + " mm が管外径 " + Shown(dOut) + " mm 以上です"});
  }
  std::string negative;
  for (const Key& key : kNonNegative) {
    if (Typed(read, key) < 0) negative += (negative.empty() ? "" : "、") + std::string(key.key);
  }
  const bool sensible = Typed(read, "HeatMode") == 2;
  if (sensible && Typed(read, "Win") < 0)
    negative += (negative.empty() ? "" : "、") + std::string("Win");
  if (!negative.empty()) out.push_back({"negative", "注意: 負の値があります（" + negative + "）"});
  const double pz = Typed(read, "Pz");
  if (pz != 0 && pz <= 1) {
    out.push_back({"pitch", "注意: ピッチ比 Pz " + Shown(pz) + " は 1 以下です（管が接します）"});
  }
  const double be = Typed(read, "Be");
  if (be > kMostTension) {
    out.push_back(
        {"tension-unit", "注意: 表面張力 " + Shown(be) +
                             " kg/m は大きすぎます（N/m で入力していませんか。kg/m = N/m ÷ 9.8）"});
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
      out.push_back({"fluid-property", "注意: " + std::string(field->key) + " " + Shown(*typed) +
                                           " は" + named->name + "の値 " +
                                           t.text.substr(t.text.starts_with(' ') ? 1 : 0) + " と " +
                                           Significant(100 * off, 2) + " % 違います"});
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
  return PlausibilityWarning{"balance", "注意: 熱収支が " + Significant(100 * open, 2) +
                                            " % 合っていません（Qk/Qt=" + Significant(kt, 4) +
                                            "、Qs/Qk=" + Significant(sk, 4) + "）"};
}

std::string JoinedWarnings(const std::vector<PlausibilityWarning>& warnings) {
  std::string line;
  for (const PlausibilityWarning& w : warnings) line += (line.empty() ? "" : "; ") + w.text;
  return line;
}

}  // namespace kettle
