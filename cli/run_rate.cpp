// The reports of the case files, one after the other.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cases/case_file.h"
#include "cli/run_modes.h"
#include "display/line_table.h"

namespace kettle::cli {

int Rate(const Options& o, Output& out, Output& err, std::string_view today,
         const PrintModuleSource& printing) {
  std::variant<CaseSource, std::string> read = ReadCases(o);
  if (auto* error = std::get_if<std::string>(&read)) {
    err << kProgram << ": " << *error << '\n';
    return kCliUsageError;
  }
  const CaseSource& source = std::get<CaseSource>(read);
  if (o.design) return Design(o, source, out, err, today);

  const PrintModule* module = nullptr;
  if (o.pdf || o.plot) {
    std::variant<const PrintModule*, std::string> loaded = printing();
    if (auto* error = std::get_if<std::string>(&loaded)) {
      err << kProgram << ": " << *error << '\n';
      return kCliUsageError;
    }
    module = std::get<const PrintModule*>(loaded);
  }
  const bool table = o.format != "text" || source.variation.count != 0 || o.columns;
  if (table) return Study(o, source, out, err, module);

  // One report after the other; a case's message goes to standard error,
  // named by its file when there are several.
  const Captions captions;
  int status = kCliPrinted;
  bool failedCheck = false;
  std::string text;
  const std::size_t count = source.Count();
  for (std::size_t i = 0; i < count; ++i) {
    RatedCase r = RateCase(o, source, captions, i);
    std::optional<std::vector<std::string>> lines;
    if (r.outcome.end == CaseEnd::Result) lines = CaseLines(o, r, today);
    status = std::max(status, CaseStatus(r.outcome));  // after a fault of the report's texts
    if (!lines) {
      // A search that found several roots says so after the message.
      std::vector<std::string> said = r.outcome.lines;
      for (std::string& note : CalculationNotes(r.outcome.retry, r.outcome.search)) {
        said.push_back(std::move(note));
      }
      for (const std::string& line : said) {
        err << (count > 1 ? EscapedText(r.name) + ": " : "") << EscapedText(line) << '\n';
      }
      continue;
    }
    AddWarnings(o, r, *lines);
    failedCheck = failedCheck || (o.strict && FailsCheck(r));
    if (o.pdf) {
      if (auto message = module->writePdfReport(*lines, *o.pdf, std::string(kProgram))) {
        err << kProgram << ": " << *message << '\n';
        return kCliUsageError;
      }
      continue;
    }
    for (const std::string& line : *lines) text += EscapedText(line) + '\n';
  }
  out << text;
  return StrictStatus(o, status, failedCheck);
}

}  // namespace kettle::cli
