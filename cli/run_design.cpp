// --design: the smallest value of the adjusted field that meets the duty.
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cases/case_file.h"
#include "cli/run_modes.h"
#include "studies/design.h"
#include "text/numtext.h"
#include "text/whole_file.h"

namespace kettle::cli {
namespace {

// A failed write of a file named on the command line, in one line.
//   ENXIO -> "a FIFO that no one reads"; others the system's text
std::string WriteErrorText(int error) {
  return error == ENXIO ? "a FIFO that no one reads" : std::strerror(error);
}

}  // namespace

int Design(const Options& o, const CaseSource& source, Output& out, Output& err,
           std::string_view today) {
  const std::string& path = source.files.front().first;
  FormTexts texts = source.files.front().second;
  // The water of the case does not depend on the field sized: filled once.
  if (std::optional<std::string> refused = FillWaterTexts(o, texts)) {
    err << EscapedText(*refused) << '\n';
    return kCliCheckFailed;
  }
  const DesignRequest request{*o.adjust, *o.design, o.margin.value_or(0.0), o.limits};
  if (auto refusal = DesignRefusal(texts, request)) {
    err << kProgram << ": " << *refusal << '\n';
    return kCliUsageError;
  }
  const Captions captions;
  // A scan's count on one terminal line, ended once the search is done.
  bool scanShown = false;
  const auto progress = [&](int done, int bound) {
    if (!err.Terminal()) return;
    err << '\r' << kProgram << ": design: scanning below the answer, " << std::to_string(done)
        << " of at most " << std::to_string(bound) << " ratings";
    err.Flush();
    scanShown = true;
  };
  DesignOutcome d = SolveDesign(
      path, texts, request, [&](FormTexts& t) { captions.Apply(t); }, progress);
  if (scanShown) err << '\n';
  const bool caseSi = TextsInSi(texts);
  if (!d.met) {
    if (d.firstMessage) {
      for (const std::string& line : d.firstMessage->lines) err << EscapedText(line) << '\n';
      return CaseStatus(*d.firstMessage);
    }
    err << kProgram << ": " << DesignLineIn(o.lang, d, caseSi) << '\n';
    return kCliDutyNotMet;
  }
  const std::string line = DesignLineIn(o.lang, d, caseSi);
  const std::string caseFile = WriteCaseFile(d.answer.texts, "kettle-calc " + line);
  if (o.save) {
    // Whole or not at all: an old file of that name stays as it was; a FIFO
    // that no one reads is refused at once.
    if (const std::optional<WriteFailure> failed = WriteWholeFile(*o.save, caseFile)) {
      err << kProgram << ": cannot write the case file " << EscapedText(*o.save) << ": "
          << WriteErrorText(failed->error) << '\n';
      return kCliUsageError;
    }
  }
  const bool si = o.si ? *o.si : caseSi;
  std::string text;
  if (o.format == "case") {
    text = caseFile;
  } else if (o.format == "csv" || o.format == "json") {
    const std::vector<StudyColumn> all = StudyColumns({});
    std::variant<std::vector<StudyColumn>, std::string> chosen = Columns(o, all, false, true);
    if (auto* error = std::get_if<std::string>(&chosen)) {
      err << kProgram << ": " << *error << '\n';
      return kCliUsageError;
    }
    const auto& columns = std::get<std::vector<StudyColumn>>(chosen);
    const StudyRow row = MakeStudyRow(d.answer, si, o.lang);
    text = o.format == "csv"
               ? CsvHeader(columns, si) + CsvRow(columns, row)
               : std::string(kJsonOpen) + JsonCase(columns, row) + std::string(kJsonClose);
  } else {
    std::optional<std::vector<std::string>> lines = CaseLines(o, d.answer, today);
    if (!lines) {
      for (const std::string& l : d.answer.outcome.lines) err << EscapedText(l) << '\n';
      return CaseStatus(d.answer.outcome);
    }
    AddWarnings(o, d.answer, *lines);
    for (const std::string& l : *lines) text += EscapedText(l) + '\n';
    text += EscapedText(line) + '\n';
  }
  out << text;
  return StrictStatus(o, CaseStatus(d.answer.outcome), FailsCheck(d.answer));
}

}  // namespace kettle::cli
