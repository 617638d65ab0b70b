// Design: the smallest bundle (or heating flow) whose rated duty meets a
// required duty. Every step is a full rating of the case with the program's
// own checks and calculation, fallbacks included; nothing of the rating
// changes.
//
// The adjusted field takes the texts of a grid, smallest first:
//   Nt   1 .. 100000 tubes, whole tubes          -> " 103"
//   TL   100 .. 30000 mm, whole millimetres      -> " 2345"
//   Win  0.001 .. 10000 t/h, 4 significant digits -> " 52.37" (sensible heating only)
// The search rates the smallest value, then doubles it until a rating meets
// the duty (a bracket), then halves the bracket down to one step. The duty is
// the rated Qk as shown in the case's unit system (kcal/h, or kW in SI
// units), with the margin on the required duty: Qk >= duty * (1 + margin /
// 100), compared in binary32 as Qk is held and shown, so that a printed Qk
// typed as the duty gives back its own value.
//
// The answer is the smallest value of that bracket whose rating ends in a
// result that meets the duty, never one whose rating stopped. Where the duty
// rises with the value, halving finds it. Near a pinch it does not rise
// everywhere (a rating settles a step lower, or stops): the ratings seen in
// the bracket, with the four values just below the halving's answer, are
// checked, and where their duties fall anywhere with a rising value or a
// rating stopped, the bracket is scanned from its lower end up to the first
// value that meets. The scan runs at most `scanBound` ratings
// (kDesignScanRatings); where the bound stops it the design line says that
// a smaller value may meet the duty, and where the scan answers below a
// value that does not meet, it says so too.
//
// Limits (--max Ut=..., DPt=...): a value whose shown tube velocity or
// pressure loss exceeds one does not meet. The duty is searched first; where
// its answer exceeds a limit, the search runs again from there with the
// limits (more tubes lower both; longer tubes and more flow raise them, so
// there the search ends at the top of the grid without an answer).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/form_texts.h"
#include "studies/study.h"
#include "text/phrases.h"

namespace kettle {

enum class DesignKey { Nt, TL, Win };

// The ratings a scan below the answer may run (stated in kettle-calc --help).
inline constexpr int kDesignScanRatings = 1000;

// A design limit: the largest value of a result as the Result form shows it
// in the case's unit system (Ut in m/s, DPt in mmH2O or Pa).
struct DesignLimit {
  std::string key;  // "Ut" or "DPt"
  double max = 0;
};

// "Ut=6" -> {"Ut", 6}; the message for anything else:
//   "Qk=5" -> "--max wants Ut=VALUE or DPt=VALUE (got \"Qk=5\")"
std::variant<DesignLimit, std::string> ParseDesignLimit(std::string_view text);

struct DesignRequest {
  DesignKey key = DesignKey::Nt;
  double duty = 0;    // required Qk in the case's unit (kcal/h, or kW in SI units)
  double margin = 0;  // over-design on the duty, %
  std::vector<DesignLimit> limits = {};
  int scanBound = kDesignScanRatings;
};

// The scan's progress: ratings run so far and the bound, called once before
// the first rating of a scan (done 0) and after each.
using DesignProgress = std::function<void(int done, int bound)>;

// "Nt" -> DesignKey::Nt ... ; anything else -> std::nullopt.
std::optional<DesignKey> DesignKeyNamed(std::string_view name);
std::string_view DesignKeyName(DesignKey key);
// The field the answer is typed into: Nt -> 4, TL -> 1, Win -> 23.
int DesignKeyEdit(DesignKey key);

// The grid of a key: its size, and the text of step k (0 the smallest).
//   (Nt, 0) -> " 1"   (TL, 1900) -> " 2000"   (Win, 0) -> " 0.001"
//   (Win, 9000) -> " 0.01"   (Win, 40237) -> " 52.37"   (Win, 63000) -> " 10000"
std::size_t DesignGridSize(DesignKey key);
std::string DesignGridText(DesignKey key, std::size_t step);
double DesignGridValue(DesignKey key, std::size_t step);

struct DesignOutcome {
  bool met = false;
  RatedCase answer;  // met: the case with the answer, rated; otherwise the base case
  DesignFigures figures;
  std::size_t step = 0;        // met: the answer's step on the grid
  std::optional<double> best;  // not met: the highest rated duty, and its text
  std::string bestText;
  std::optional<CaseOutcome> firstMessage;  // not met and nothing rated: the first ending
};

// A request that cannot be searched (Win or a Ut limit outside sensible
// heating, a duty that is not positive, a limit named twice): the message.
std::optional<std::string> DesignRefusal(const FormTexts& base, const DesignRequest& request);

// Solves the design of the case `base` (named `name` in the outcome).
// `prepare` fills the captions of the texts before each rating (as the
// study does), so that a message names the field as the form shows it.
DesignOutcome SolveDesign(const std::string& name, const FormTexts& base,
                          const DesignRequest& request,
                          const std::function<void(FormTexts&)>& prepare,
                          const DesignProgress& progress = {});

// The one line that says what was solved, or what the best reached was;
// duties are round-trip texts in the case's unit:
//   "design: Nt = 103 meets Qk >= 150000 kcal/h (margin 0 %) with 150312.5 kcal/h;
//    Nt = 102 gives 149001.27 kcal/h (25 ratings)"
// with limits "... (margin 0 %), Ut <= 2 m/s with ...", after a scan
// "; met below Nt = 1534, which does not meet it (a scan of 13 ratings)", and
// where the bound stopped the scan "; the scan stopped after 1000 ratings, so
// a smaller value may meet the duty".
std::string DesignLine(const DesignOutcome& outcome, bool si);

// The same for the Report window of the window program, in Japanese:
//   "必要交換熱量から求めました：Nt = 100（Qk 150158.92 kcal/h ≧ 150000 kcal/h、余裕 0 %）"
//   "★ 必要交換熱量 1000000000 kcal/h（余裕 0 %）に届きません：最大 1754036.5 kcal/h（Nt = 4096）"
//   nothing rated: "★ 必要交換熱量から求められません：" and the first message line
// with the limits, the value met below and a cut scan added as in DesignLine.
std::string DesignReportLine(const DesignOutcome& outcome, bool si);

// The design line in `lang`: DesignReportLine in Japanese, DesignLine in
// English (kettle-calc --lang).
std::string DesignLineIn(Language lang, const DesignOutcome& outcome, bool si);

}  // namespace kettle
