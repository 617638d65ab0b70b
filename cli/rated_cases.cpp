#include "cli/rated_cases.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "calc/fault.h"
#include "calc/fluid_key.h"
#include "calc/input_fields.h"
#include "calc/inputs.h"
#include "calc/plausibility.h"
#include "calc/water_fill.h"
#include "cases/case_file.h"
#include "display/heat_flux_text.h"
#include "display/screen_table.h"
#include "display/shell_checks_text.h"
#include "forms/unit_captions.h"
#include "print/report_lines.h"
#include "text/numtext.h"

namespace kettle::cli {

void Captions::Apply(FormTexts& texts) const { texts.caption = For(texts); }

const CaptionTexts& Captions::For(const FormTexts& texts) const {
  const bool si = TextsInSi(texts);
  const bool sensible = ReadNumber(texts.edit[kHeatModeEdit]).value == 2.0f;
  const std::size_t set = (si ? std::size_t{2} : std::size_t{0}) + (sensible ? 1U : 0U);
  std::call_once(made_[set], [&] {
    std::array<std::string, kControlSlots>& shown = shown_[set].emplace();
    for (const InputField& f : kInputFields) {
      shown[static_cast<std::size_t>(f.edit)] =
          std::string(FieldCaptionShown(f.edit, si, sensible));
    }
  });
  return *shown_[set];
}

// The report (or table) of one rated case, with the heat-flux line after
// it under --checks; a fault of the texts is the case's fault.
std::optional<std::vector<std::string>> CaseLines(const Options& o, RatedCase& r,
                                                  std::string_view today) {
  const std::string& tubeName = r.texts.edit[kTubeFluidNameEdit];
  const std::string& shellName = r.texts.edit[kShellFluidNameEdit];
  const CheckInputs checks = ReadCheckInputs(r.texts.check, UsesSiUnits(r.dc));
  try {
    std::vector<std::string> lines =
        o.table
            ? ScreenTableLines(r.dc, true, tubeName, shellName, r.outcome.retry, r.outcome.search)
            : DetailedReportLines(r.dc, o.date ? *o.date : today, tubeName, shellName,
                                  r.outcome.retry, r.outcome.search, checks);
    if (o.checks) {
      if (const auto flux = MakeHeatFluxText(r.dc, o.lang)) lines.push_back(flux->text);
      for (const CheckLine& line : ShellCheckLines(r.dc, checks, o.lang)) {
        lines.push_back(line.text);
      }
    }
    return lines;
  } catch (const ArithmeticFault& fault) {
    r.outcome.end = CaseEnd::Fault;
    r.outcome.lines = {fault.line()};
    r.outcome.tag = fault.tag();
    return std::nullopt;
  }
}

// The files of the run and their variation; a file that cannot be read,
// or more cases than can be counted, is the run's error.
std::variant<CaseSource, std::string> ReadCases(const Options& o) {
  CaseSource source;
  for (const std::string& path : o.operands) {
    CaseFileOutcome read = ReadCaseFile(path);
    if (auto* error = std::get_if<CaseFileError>(&read)) return error->Text();
    source.files.emplace_back(path, std::move(std::get<FormTexts>(read)));
    source.known.push_back(ReadOnce(source.files.back().second));
  }
  std::variant<Variation, std::string> variation;
  if (o.cases) {
    std::variant<std::string, CaseFileError> content =
        ReadCaseFileBytes(*o.cases, ByteLimit::CaseTable);
    if (auto* error = std::get_if<CaseFileError>(&content)) return error->Text();
    variation = ParseCaseTable(std::get<std::string>(content), *o.cases);
  } else {
    variation = o.variation;
  }
  if (auto* error = std::get_if<std::string>(&variation)) return *error;
  source.variation = std::move(std::get<Variation>(variation));
  if (!source.files.empty() &&
      source.variation.count > std::numeric_limits<std::size_t>::max() / source.files.size()) {
    return "more than " + std::to_string(std::numeric_limits<std::size_t>::max()) + " cases";
  }
  return source;
}

// --water, then --fluid: the water tables' or the named fluid's texts of the
// sides asked for, written into the texts; the line of a side refused.
std::optional<std::string> FillWaterTexts(const Options& o, FormTexts& texts) {
  // A study's ShellFluid may name another boiling liquid than the file's
  // ShellMixture, as a case file may not.
  if (auto contradiction = BoilingLiquidContradiction(texts.check)) return contradiction;
  for (const WaterSide side : {WaterSide::Boiling, WaterSide::Heating}) {
    if (!o.water || *o.water == (side == WaterSide::Boiling ? "tube" : "shell")) continue;
    const WaterFill fill = FillWater(texts, side);
    if (!fill.filled()) return fill.line;
    for (const FilledText& t : fill.texts) texts.edit[static_cast<std::size_t>(t.edit)] = t.text;
  }
  if (!o.fluid) return std::nullopt;
  for (const WaterSide side : {WaterSide::Boiling, WaterSide::Heating}) {
    if (*o.fluid == (side == WaterSide::Boiling ? "tube" : "shell")) continue;
    const std::optional<NamedFluidFill> named = FillNamedFluid(texts, side);
    if (!named) {
      return "--fluid: " +
             std::string(side == WaterSide::Boiling ? "ShellFluidName" : "TubeFluidName") +
             " names no fluid of the library (\"" +
             texts.edit[static_cast<std::size_t>(side == WaterSide::Boiling ? kShellFluidNameEdit
                                                                            : kTubeFluidNameEdit)] +
             "\")";
    }
    if (!named->fill.filled()) return named->fill.line;
    for (const FilledText& t : named->fill.texts) {
      texts.edit[static_cast<std::size_t>(t.edit)] = t.text;
    }
  }
  return std::nullopt;
}

namespace {

// A case whose water the tables refuse: its line as the case's check message.
RatedCase WaterRefusal(const std::string& path, FormTexts texts, const std::string& line) {
  RatedCase r;
  r.name = path;
  r.texts = std::move(texts);
  r.outcome.end = CaseEnd::CheckMessage;
  r.outcome.lines = {line};
  r.outcome.tag = "water";
  return r;
}

}  // namespace

// Case i of the run: file i / n with the variation's case i % n, its
// texts made for it, its water filled, rated.
RatedCase RateCase(const Options& o, const CaseSource& source, const Captions& captions,
                   std::size_t i) {
  const Variation& variation = source.variation;
  const std::size_t n = std::max<std::size_t>(1, variation.count);
  const auto& [path, texts] = source.files[i / n];
  FormTexts varied = texts;
  std::vector<std::pair<std::string, std::string>> keys;
  std::optional<std::string> refused;
  if (variation.count != 0) {
    keys.reserve(variation.keys.size());
    for (std::size_t k = 0; k < variation.keys.size(); ++k) {
      const VariedKey& key = variation.keys[k];
      std::string text = variation.Text(i % n, k);
      if (const std::optional<std::string_view> member = FractionKeyMember(key.key)) {
        if (auto error = SetMoleFraction(varied.check, *member, text)) {
          refused = "--vary " + *error;
        }
      } else {
        CaseText(varied, key.control) = text;
      }
      keys.emplace_back(key.key, std::move(text));
    }
  }
  // The captions only where a line may name a field by its caption: the
  // fills' refusals here, the rating's own message (RateContext).
  const CaptionTexts& shown = captions.For(varied);
  if (o.water || o.fluid) varied.caption = shown;
  if (!refused) refused = FillWaterTexts(o, varied);
  RatedCase r = refused ? WaterRefusal(path, std::move(varied), *refused)
                        : RateTexts(path, std::move(varied), {source.KnownOf(texts), &shown});
  r.varied = std::move(keys);
  return r;
}

std::variant<std::vector<StudyColumn>, std::string> Columns(const Options& o,
                                                            std::span<const StudyColumn> all,
                                                            bool text, bool designed) {
  if (o.columns) return ChooseColumns(all, *o.columns);
  return text ? TextStudyColumns(all, o.checks) : DefaultColumns(all, designed);
}

// Whether a case that gave results fails a check (--strict).
bool FailsCheck(const RatedCase& r) {
  return r.outcome.end == CaseEnd::Result &&
         !FailedChecks(r.dc, ReadCheckInputs(r.texts.check, UsesSiUnits(r.dc))).empty();
}

// The run's status under --strict: a failed check stands only where the run
// printed everything, so that the statuses of cases without results (1 to
// 5) are never hidden behind it.
int StrictStatus(const Options& o, int status, bool failedCheck) {
  return o.strict && failedCheck && status == kCliPrinted ? kCliCheckNotMet : status;
}

// The plausibility warnings of a case as lines after its report.
void AddWarnings(const Options& o, const RatedCase& r, std::vector<std::string>& lines) {
  if (!o.checks) return;
  for (const PlausibilityWarning& w : CaseWarnings(r)) lines.push_back(w.In(o.lang));
}

}  // namespace kettle::cli
