// What the modes that rate case files share: the case files of the run and
// their variation, one case rated, its report lines and its statuses.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "calc/design_case.h"
#include "cli/kettle_calc.h"
#include "cli/options.h"
#include "studies/study.h"

namespace kettle::cli {

// The captions of the fields as the form shows them, for the two unit
// systems and the two heating modes: a message that names a field names it
// by its caption (the varied texts may change the unit system or the
// heating mode). Each of the four sets is made once a run, when a case
// first needs it, on whichever thread rates that case.
class Captions {
 public:
  void Apply(FormTexts& texts) const;
  // The set of the texts' unit system and heating mode.
  const CaptionTexts& For(const FormTexts& texts) const;

 private:
  mutable std::array<std::once_flag, 4> made_;
  // A set not made is never touched (a page less of stack for each).
  mutable std::array<std::optional<std::array<std::string, kControlSlots>>, 4> shown_;
};

// The case files of the run and their variation: case i is file
// i / n with the variation's case i % n (n: its count, at least 1).
struct CaseSource {
  std::vector<std::pair<std::string, FormTexts>> files;
  std::vector<KnownReadings> known;  // each file's fields read once (ReadOnce)
  // The readings of `file`, one of `files`' texts; nullptr where none were made.
  const KnownReadings* KnownOf(const FormTexts& file) const {
    for (std::size_t k = 0; k < files.size() && k < known.size(); ++k) {
      if (&files[k].second == &file) return &known[k];
    }
    return nullptr;
  }
  Variation variation;
  std::size_t Count() const { return files.size() * std::max<std::size_t>(1, variation.count); }
};

// The files of the run and their variation; a file that cannot be read,
// or more cases than can be counted, is the run's error.
std::variant<CaseSource, std::string> ReadCases(const Options& o);

// --water, then --fluid: the water tables' or the named fluid's texts of the
// sides asked for (calc/water_fill.h), written into the texts; the line of a
// side refused.
std::optional<std::string> FillWaterTexts(const Options& o, FormTexts& texts);

// Case i of the run, its water filled, rated.
RatedCase RateCase(const Options& o, const CaseSource& source, const Captions& captions,
                   std::size_t i);

// The report (or table) of one rated case, with the heat-flux line after
// it under --checks; a fault of the texts is the case's fault.
std::optional<std::vector<std::string>> CaseLines(const Options& o, RatedCase& r,
                                                  std::string_view today);

// The plausibility warnings of a case as lines after its report (--checks).
void AddWarnings(const Options& o, const RatedCase& r, std::vector<std::string>& lines);

// The columns of --columns, or the default ones of text or of csv and json.
std::variant<std::vector<StudyColumn>, std::string> Columns(const Options& o,
                                                            std::span<const StudyColumn> all,
                                                            bool text, bool designed);

// Whether a case that gave results fails a check (--strict).
bool FailsCheck(const RatedCase& r);

// The run's status under --strict: a failed check stands only where the run
// printed everything, so that the statuses of cases without results (1 to
// 5) are never hidden behind it.
int StrictStatus(const Options& o, int status, bool failedCheck);

}  // namespace kettle::cli
