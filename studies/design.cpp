#include "studies/design.h"

#include <algorithm>
#include <map>

#include "calc/input_fields.h"
#include "calc/inputs.h"
#include "display/display_copy.h"
#include "text/numtext.h"

namespace kettle {
namespace {

struct Grid {
  DesignKey key;
  std::string_view name;
  int edit;  // the field the answer is typed into
  std::size_t size;
  const char* unit;  // for the design line; "" for a count
};

// clang-format off
constexpr Grid kGrids[] = {
    {DesignKey::Nt,  "Nt",  4,  100000,   ""},
    {DesignKey::TL,  "TL",  1,  29901,    " mm"},
    {DesignKey::Win, "Win", 23, 7 * 9000 + 1, " t/h"},  // 7 decades of 9000 four-digit values, and 10000
};
// clang-format on
static_assert(FindInputField("Nt")->edit == 4 && FindInputField("TL")->edit == 1 &&
              FindInputField("Win")->edit == 23);

const Grid& GridOf(DesignKey key) {
  return *std::find_if(std::begin(kGrids), std::end(kGrids),
                       [&](const Grid& g) { return g.key == key; });
}

// The Win grid: step k is the four digits 1000 + k % 9000 times ten to the
// power k / 9000 - 6.
std::string FlowText(std::size_t step) {
  const long digits = 1000 + static_cast<long>(step % 9000);
  const int exponent = static_cast<int>(step / 9000) - 6;
  std::string text = std::to_string(digits);
  if (exponent >= 0) return text + std::string(static_cast<std::size_t>(exponent), '0');
  const int point = 4 + exponent;  // digits before the point
  if (point > 0) {
    text.insert(static_cast<std::size_t>(point), ".");
  } else {
    text = "0." + std::string(static_cast<std::size_t>(-point), '0') + text;
  }
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  return text;
}

// One rating of the search.
struct Step {
  CaseEnd end;
  std::optional<float> duty;  // the shown Qk, with a result
  bool withinLimits = true;
};

// The shown results a limit may name.
constexpr std::string_view kLimitKeys[] = {"Ut", "DPt"};

// The trimmed text of a grid value.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" 　");
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

std::optional<DesignKey> DesignKeyNamed(std::string_view name) {
  for (const Grid& g : kGrids) {
    if (g.name == name) return g.key;
  }
  return std::nullopt;
}

std::string_view DesignKeyName(DesignKey key) { return GridOf(key).name; }

int DesignKeyEdit(DesignKey key) { return GridOf(key).edit; }

std::size_t DesignGridSize(DesignKey key) { return GridOf(key).size; }

std::string DesignGridText(DesignKey key, std::size_t step) {
  switch (key) {
    case DesignKey::Nt:
      return " " + std::to_string(step + 1);
    case DesignKey::TL:
      return " " + std::to_string(step + 100);
    case DesignKey::Win:
      return " " + FlowText(step);
  }
  return "";
}

double DesignGridValue(DesignKey key, std::size_t step) {
  return static_cast<double>(ReadNumber(DesignGridText(key, step)).value);
}

std::optional<std::string> DesignRefusal(const FormTexts& base, const DesignRequest& request) {
  if (!(request.duty > 0)) return std::string("--design wants a duty above 0");
  if (!(request.margin >= 0 && request.margin <= 1000)) {
    return std::string("--margin wants a percentage from 0 to 1000");
  }
  const bool sensible = ReadNumber(NarrowFullWidth(base.edit[kHeatModeEdit])).value == 2.0f;
  if (request.key == DesignKey::Win && !sensible) {
    return std::string("--adjust Win needs a sensible-heat case (HeatMode 2)");
  }
  for (std::size_t i = 0; i < request.limits.size(); ++i) {
    const DesignLimit& l = request.limits[i];
    if (l.key == "Ut" && !sensible) {
      return std::string("--max Ut needs a sensible-heat case (HeatMode 2)");
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (request.limits[j].key == l.key) return "--max " + l.key + " is given twice";
    }
  }
  return std::nullopt;
}

std::variant<DesignLimit, std::string> ParseDesignLimit(std::string_view text) {
  const std::size_t equals = text.find('=');
  const std::string_view key = text.substr(0, equals);
  const std::string_view number =
      equals == std::string_view::npos ? std::string_view() : text.substr(equals + 1);
  const std::optional<double> max = PlainNumber(number);
  const bool known =
      std::find(std::begin(kLimitKeys), std::end(kLimitKeys), key) != std::end(kLimitKeys);
  if (!known || !max || !(*max > 0)) {
    return "--max wants Ut=VALUE or DPt=VALUE above 0 (got \"" + std::string(text) + "\")";
  }
  return DesignLimit{std::string(key), *max};
}

DesignOutcome SolveDesign(const std::string& name, const FormTexts& base,
                          const DesignRequest& request,
                          const std::function<void(FormTexts&)>& prepare,
                          const DesignProgress& progress) {
  const int edit = GridOf(request.key).edit;
  const double wanted = request.duty * (1.0 + request.margin / 100.0);
  // Qk is held and shown in binary32: the duty is compared as one.
  const auto target = static_cast<float>(wanted);
  const std::size_t last = DesignGridSize(request.key) - 1;
  DesignOutcome o;
  std::map<std::size_t, Step> rated;
  std::optional<CaseOutcome> firstEnding;
  const auto textsAt = [&](std::size_t k) {
    FormTexts texts = base;
    texts.edit[static_cast<std::size_t>(edit)] = DesignGridText(request.key, k);
    if (prepare) prepare(texts);
    return texts;
  };
  const auto rate = [&](std::size_t k) -> const Step& {
    auto found = rated.find(k);
    if (found != rated.end()) return found->second;
    const RatedCase r = RateTexts(name, textsAt(k));
    Step s{r.outcome.end, std::nullopt};
    if (r.outcome.end == CaseEnd::Result) {
      s.duty = r.shown.Qk;
      for (const DesignLimit& l : request.limits) {
        const ShownResult& shown = ShownResultNamed(l.key);
        if (!(ShownValue(shown, r.dc, r.shown) <= l.max)) s.withinLimits = false;
      }
      if (!o.best || static_cast<double>(*s.duty) > *o.best) {
        o.best = static_cast<double>(*s.duty);
        o.bestText = DesignGridText(request.key, k);
      }
    } else if (!firstEnding) {
      firstEnding = r.outcome;
    }
    return rated.emplace(k, s).first->second;
  };
  const auto dutyMet = [&](std::size_t k) {
    const Step& s = rate(k);
    return s.duty && *s.duty >= target;
  };
  const auto allMet = [&](std::size_t k) { return dutyMet(k) && rate(k).withinLimits; };

  // The smallest value from `from` up that meets: doubling to a bracket,
  // halving it, and the scan where the ratings of the bracket do not rise.
  struct Found {
    std::size_t lo = 0, answer = 0;  // the bracket's lower end (rated, not meeting) and answer
    bool met = false;
  };
  const auto search = [&](std::size_t from, const std::function<bool(std::size_t)>& meets) {
    Found f{from, from, meets(from)};
    if (f.met) return f;
    std::size_t hi = from;
    for (std::size_t k = from; k < last;) {
      // The first step of at least twice the value (the grid rises with k).
      const double twice = 2 * DesignGridValue(request.key, k);
      std::size_t a = k + 1, b = last;
      while (a < b) {
        const std::size_t m = a + (b - a) / 2;
        if (DesignGridValue(request.key, m) < twice) {
          a = m + 1;
        } else {
          b = m;
        }
      }
      if (meets(a)) {
        f.lo = k;
        hi = a;
        f.met = true;
        break;
      }
      k = a;
    }
    if (!f.met) return f;
    const std::size_t top = hi;
    std::size_t lo = f.lo;
    while (hi - lo > 1) {
      const std::size_t mid = lo + (hi - lo) / 2;
      (meets(mid) ? hi : lo) = mid;
    }
    f.answer = hi;
    // A ragged rise shows within a few steps: the values just below the answer.
    for (std::size_t k = hi - 1; k > f.lo && k + 4 >= hi; --k) rate(k);
    bool rises = true;
    std::optional<float> before;
    for (auto at = rated.lower_bound(f.lo); at != rated.end() && at->first <= top; ++at) {
      const Step& s = at->second;
      if (!s.duty) {
        if (at->first > f.lo) rises = false;
        continue;
      }
      if (before && *s.duty < *before) rises = false;
      before = s.duty;
    }
    if (rises || f.answer == f.lo + 1) return f;
    int done = 0;
    if (progress) progress(0, request.scanBound);
    for (std::size_t k = f.lo + 1; k < f.answer; ++k) {
      if (!rated.contains(k)) {
        if (done == request.scanBound) {
          o.figures.scanCut = true;
          break;
        }
        rate(k);
        ++done;
        if (progress) progress(done, request.scanBound);
      }
      if (meets(k)) {
        f.answer = k;
        break;
      }
    }
    o.figures.scanned += done;
    return f;
  };

  Found found = search(0, dutyMet);
  if (found.met && !request.limits.empty() && !allMet(found.answer)) {
    found = search(found.answer, allMet);
  }

  o.figures.key = std::string(DesignKeyName(request.key));
  o.figures.duty = static_cast<double>(target);
  o.figures.margin = request.margin;
  o.figures.ratings = static_cast<int>(rated.size());
  for (const DesignLimit& l : request.limits) o.figures.limits.emplace_back(l.key, l.max);
  if (!found.met) {
    o.answer.name = name;
    o.answer.texts = base;
    if (!o.best) o.firstMessage = firstEnding;
    o.figures.text = o.bestText;
    return o;
  }
  o.met = true;
  const std::size_t answer = found.answer;
  for (const auto& [k, s] : rated) {
    if (k > found.lo && k < answer && s.end != CaseEnd::Result) ++o.figures.stopsInBracket;
    const bool meets = s.duty && *s.duty >= target && s.withinLimits;
    if (k > answer && !meets && o.figures.missedAbove.empty()) {
      o.figures.missedAbove = DesignGridText(request.key, k);
    }
  }
  if (answer > 0) {
    const auto below = rated.find(answer - 1);
    if (below != rated.end() && below->second.duty) {
      o.figures.below = static_cast<double>(*below->second.duty);
    }
  }
  o.figures.text = DesignGridText(request.key, answer);
  o.step = answer;
  o.answer = RateTexts(name, textsAt(answer));
  o.answer.design = o.figures;
  return o;
}

namespace {

// A duty as compared: binary32.
std::string Rated(double duty) { return RoundTripText(static_cast<float>(duty)); }

// ", Ut <= 6 m/s, DPt <= 2000 mmH2O" in the case's units.
std::string LimitsText(const DesignFigures& f, bool si, std::string_view lessOrEqual) {
  std::string text;
  for (const auto& [key, max] : f.limits) {
    text += ", " + key + " " + std::string(lessOrEqual) + " " + RoundTripText(max) + " " +
            ShownUnit(ShownResultNamed(key), si);
  }
  return text;
}

}  // namespace

std::string DesignLine(const DesignOutcome& o, bool si) {
  const DesignFigures& f = o.figures;
  const std::string unit = si ? " kW" : " kcal/h";
  const DesignKey key = *DesignKeyNamed(f.key);
  const std::string keyUnit = GridOf(key).unit;
  const std::string wanted = "Qk >= " + Rated(f.duty) + unit + " (margin " +
                             RoundTripText(f.margin) + " %)" + LimitsText(f, si, "<=");
  const std::string ratings = std::to_string(f.ratings) + " ratings";
  if (!o.met) {
    std::string line = "design: " + wanted + " is not reached with " + f.key + " from " +
                       Trimmed(DesignGridText(key, 0)) + " to " +
                       Trimmed(DesignGridText(key, DesignGridSize(key) - 1)) + keyUnit + ": ";
    if (o.best) {
      line += "the best rated is " + Rated(*o.best) + unit + " at " + f.key + " = " +
              Trimmed(o.bestText) + keyUnit;
    } else {
      line += "no rating ended in a result";
    }
    return line + " (" + ratings + ")";
  }
  std::string line = "design: " + f.key + " = " + Trimmed(f.text) + keyUnit + " meets " + wanted +
                     " with " + RoundTripText(o.answer.shown.Qk) + unit;
  if (f.below) {
    line += "; " + f.key + " = " + Trimmed(DesignGridText(key, o.step - 1)) + keyUnit + " gives " +
            Rated(*f.below) + unit;
  }
  line += " (" + ratings + ")";
  if (!f.missedAbove.empty()) {
    line += "; met below " + f.key + " = " + Trimmed(f.missedAbove) + keyUnit +
            ", which does not meet it (a scan of " + std::to_string(f.scanned) + " ratings)";
  }
  if (f.scanCut) {
    line += "; the scan stopped after " + std::to_string(f.scanned) +
            " ratings, so a smaller value may meet the duty";
  }
  return line;
}

std::string DesignReportLine(const DesignOutcome& o, bool si) {
  const DesignFigures& f = o.figures;
  const std::string unit = si ? " kW" : " kcal/h";
  const std::string keyUnit = GridOf(*DesignKeyNamed(f.key)).unit;
  const std::string margin = "余裕 " + RoundTripText(f.margin) + " %" + LimitsText(f, si, "≦");
  if (o.met) {
    std::string line = "必要交換熱量から求めました：" + f.key + " = " + Trimmed(f.text) + keyUnit +
                       "（Qk " + RoundTripText(o.answer.shown.Qk) + unit + " ≧ " + Rated(f.duty) +
                       unit + "、" + margin + "）";
    if (!f.missedAbove.empty()) {
      line += "、これより大きい " + f.key + " = " + Trimmed(f.missedAbove) + keyUnit +
              " では届きません";
    }
    if (f.scanCut) {
      line += "、" + std::to_string(f.scanned) +
              " 回で確かめを打ち切りました（より小さい値でも届く" + "かもしれません）";
    }
    return line;
  }
  if (o.best) {
    return "★ 必要交換熱量 " + Rated(f.duty) + unit + "（" + margin + "）に届きません：最大 " +
           Rated(*o.best) + unit + "（" + f.key + " = " + Trimmed(o.bestText) + keyUnit + "）";
  }
  std::string first;
  if (o.firstMessage && !o.firstMessage->lines.empty())
    first = Trimmed(o.firstMessage->lines.front());
  return "★ 必要交換熱量から求められません：" + first;
}

std::string DesignLineIn(Language lang, const DesignOutcome& o, bool si) {
  return lang == Language::Ja ? DesignReportLine(o, si) : DesignLine(o, si);
}

}  // namespace kettle
