// The columns of a study: one table (StudyColumns) of every input, the
// outcome, every result, the heat-flux margin, the vapour space and the
// second opinion of the boiling coefficient (one column per row of
// kBoilingCorrelations and its ratio to Hs), the plausibility warnings and
// the design figures. Each column carries its key (the csv header before
// the unit, the json key, the --columns key), its unit in each system and
// the accessor of its value in the study's units; csv, json (its objects
// too), the text table, --columns and the chart all read this table. A new
// figure is one row there, in its group. No Qt.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/heat_flux.h"
#include "calc/input_fields.h"
#include "calc/plausibility.h"
#include "calc/shell_checks.h"
#include "display/display_copy.h"
#include "studies/rating.h"
#include "text/phrases.h"

namespace kettle {

// One cell of a study table: nothing (the figure does not apply to the case,
// or the case has no results), a number, or a text.
struct StudyCell {
  enum class Kind { None, Number, Text } kind = Kind::None;
  double number = 0;
  bool single = true;  // a binary32 figure (its shortest binary32 text)
  std::string text;
  // A binary32 figure's shortest text where it is known already (an input
  // as its case file holds it, calc/inputs.h KnownReadings): not made again.
  std::string_view digits = {};
};

// The groups of columns; in json each group but Case is an object of its own
// ("vapour_space" and "boiling_opinion" for the checks beside the results).
enum class ColumnGroup {
  Case,
  Input,
  Result,
  HeatFlux,
  Check,
  VapourSpace,
  BoilingOpinion,
  Design
};

// The checks beside the results of a rated case: the vapour space and the
// second opinion on the boiling coefficient (calc/shell_checks.h).
struct ShellCheckFigures {
  bool checked = false;  // a shell of the case file checked, not the smallest one
  std::optional<VapourSpace> vapour;
  std::optional<BoilingOpinion> opinion;
};

// A row of the study as the columns see it: the rated case and its display
// copies in the study's unit system.
struct StudyRow {
  const RatedCase& r;
  bool si;
  DisplayCopy shown;
  std::optional<HeatFluxMargin> margin;       // with results, where the case gives one
  std::vector<PlausibilityWarning> warnings;  // CaseWarnings
  ShellCheckFigures shellChecks;              // with results
  Language lang = Language::Ja;               // of the program's own texts (the warnings)
  bool typedSi = false;                       // TextsInSi of the case's texts
  FieldReadings read{};                       // the readings of its input fields
};

struct StudyColumn {
  std::string key;  // the --columns key, the csv header before the unit, the json key
  ColumnGroup group;
  std::string_view engineering, si;                    // the unit in each system; "" for none
  std::function<StudyCell(const StudyRow& row)> cell;  // in the row's unit system
  // The text table's own header and cell text, where they differ from the csv's.
  std::string_view textHeader = {};
  std::string (*textCell)(const StudyCell& cell) = nullptr;
  bool text = false;   // a text column: json gives its cell as it stands, not {"value", "unit"}
  int control = -1;    // an input: the control whose typed text json's "typed" holds
  bool named = false;  // shown only where --columns names it (the check keys)
  // A result: the stored value in its internal unit (json's "results").
  std::function<StudyCell(const StudyRow& row)> stored = nullptr;
  std::string_view storedUnit = {};
  // The json pieces of the column, made once with the table (StudyColumns)
  // rather than escaped again for every case: `"KEY": `, `"KEY": {"value": `,
  // and `, "unit": "UNIT"}` in each system and for the stored value.
  std::string jsonKey = {};
  std::string jsonOpen = {};
  std::array<std::string, 2> jsonClose = {};
  std::string jsonStoredClose = {};
  std::string_view Unit(bool inSi) const { return inSi ? si : engineering; }
};

// Every column, in the csv's order: the case, the varied keys ("vary KEY"),
// the inputs, the outcome, the results, the heat-flux margin, the vapour
// space and the second opinion ("Hs_opinion" beside the results' "Hs"), the
// warnings, the design figures. The inputs are the numbers the calculation reads, in
// the study's unit, the check keys among them; Dvt and Win are two columns, each empty where
// HeatMode gives the other. Results that do not apply are empty: Rei, Pri, Ut in steam heating, Wt
// in sensible heating.
std::vector<StudyColumn> StudyColumns(std::span<const std::string> variedKeys);

// The columns named by --columns (KEY,KEY,...), in that order; an unknown
// key is an error naming it and listing none.
//   "Nt,Qk,KO" -> Nt, Qk, KO     "Nt,Q" -> error "--columns: unknown key \"Q\""
std::variant<std::vector<StudyColumn>, std::string> ChooseColumns(std::span<const StudyColumn> all,
                                                                  std::string_view keys);

// The columns csv and json show by default: all but the design figures
// when no case was designed, and but the check keys (Dshell, ShellFluid,
// Pc, M, Rp), which only --columns shows.
std::vector<StudyColumn> DefaultColumns(std::span<const StudyColumn> all, bool designed);

// The columns of the text table by default: the case, the varied keys, Qk,
// KO, Tw, and with `checks` the heat-flux ratio.
std::vector<StudyColumn> TextStudyColumns(std::span<const StudyColumn> all, bool checks);

StudyRow MakeStudyRow(const RatedCase& r, bool si, Language lang = Language::Ja);

// Whether the row's case gave results.
bool Rated(const StudyRow& row);

// The typed number of an input in the other unit system than it was typed
// in, and the unit an input's column names ("" for a dimensionless one).
//   (kTemperature, 60, toSi) -> 333
double InOtherSystem(const InputUnit& u, double typed, bool toSi);
std::string_view ColumnUnit(const InputUnit& u, bool si);

}  // namespace kettle
