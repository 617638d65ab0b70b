// A study: every case of the files and their variation in one table, csv
// or json.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "cases/case_file.h"
#include "cli/run_modes.h"

namespace kettle::cli {
namespace {

unsigned Jobs(const Options& o) {
  return o.jobs != 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
}

std::vector<std::string> VariedKeys(const Variation& v) {
  std::vector<std::string> keys;
  for (const VariedKey& k : v.keys) keys.push_back(k.key);
  return keys;
}

// Text for a terminal: every line with its control characters escaped
// (EscapedText), so that a text of the input (a fluid name holding ESC or
// CR, an OSC sequence) cannot move the cursor, wipe a line or retitle the
// terminal.
std::string EscapedLines(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out += EscapedText(text.substr(0, end));
    if (end == std::string_view::npos) break;
    out += '\n';
    text.remove_prefix(end + 1);
  }
  return out;
}

// The signal that interrupts a streamed study. A handler can reach only
// what lives outside every call; it sets the number and the study stops
// between its rows, never inside one.
std::atomic<int> interrupted{0};
extern "C" void Interrupt(int signal) { interrupted.store(signal); }

// SIGINT and SIGTERM caught while a study streams, the previous actions back
// after it. SA_RESTART: a row being written when the signal comes is written
// whole.
class StreamSignals {
 public:
  StreamSignals() {
    interrupted.store(0);
    struct sigaction action {};
    action.sa_handler = Interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &int_);
    sigaction(SIGTERM, &action, &term_);
  }
  ~StreamSignals() {
    sigaction(SIGINT, &int_, nullptr);
    sigaction(SIGTERM, &term_, nullptr);
  }
  StreamSignals(const StreamSignals&) = delete;
  StreamSignals& operator=(const StreamSignals&) = delete;

 private:
  struct sigaction int_ {};
  struct sigaction term_ {};
};

// What one case of a study leaves for the output.
struct CaseOutput {
  std::string text;                // its csv row or json object
  std::vector<std::string> cells;  // its row of the text table
  std::string message;             // the text table's message after the row
  PlotPoint point;
  std::string curve;
  int status = 0;
  bool failedCheck = false;
};

// The texts of a chunk's cases after `into`, in one copy; in json a comma
// before each case but the study's first.
void JoinTexts(std::string& into, const std::vector<CaseOutput>& outputs, bool json,
               std::size_t start) {
  std::size_t size = into.size();
  for (const CaseOutput& c : outputs) size += c.text.size() + 1;
  into.reserve(size);
  for (std::size_t j = 0; j < outputs.size(); ++j) {
    if (json && start + j > 0) into += ',';
    into += outputs[j].text;
  }
}

}  // namespace

// Rated in chunks, written in case order.
int Study(const Options& o, const CaseSource& source, Output& out, Output& err,
          const PrintModule* module) {
  const Captions captions;
  const std::size_t count = source.Count();
  const RatedCase first = RateCase(o, source, captions, 0);
  const bool si = o.si ? *o.si : TextsInSi(first.texts);
  const std::vector<StudyColumn> all = StudyColumns(VariedKeys(source.variation));
  const bool text = o.format == "text";
  std::variant<std::vector<StudyColumn>, std::string> chosen = Columns(o, all, text, false);
  if (auto* error = std::get_if<std::string>(&chosen)) {
    err << kProgram << ": " << *error << '\n';
    return kCliUsageError;
  }
  const std::vector<StudyColumn>& columns = std::get<std::vector<StudyColumn>>(chosen);
  std::vector<StudyColumn> plotted;
  if (o.plotY) {
    std::variant<std::vector<StudyColumn>, std::string> y = ChooseColumns(all, *o.plotY);
    if (auto* error = std::get_if<std::string>(&y)) {
      err << kProgram << ": --plot-y" << error->substr(error->find(':')) << '\n';
      return kCliUsageError;
    }
    plotted = std::move(std::get<std::vector<StudyColumn>>(y));
  }

  // csv, json and jsonl go out chunk by chunk as the cases are rated, in
  // case order, so that memory does not grow with the number of cases; the
  // text table aligns its columns over every row and is written at the end,
  // and a study with --plot is written whole once its plot is.
  const bool json = o.format == "json";
  const bool jsonl = o.format == "jsonl";
  const bool streamed = (o.format == "csv" || json || jsonl) && !o.plot;
  std::optional<StreamSignals> signals;
  if (streamed) signals.emplace();
  std::string body;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> messages;
  if (o.format == "csv") body = CsvHeader(columns, si);
  if (json) body = count == 0 ? std::string(kJsonEmpty) : std::string(kJsonOpen);
  if (text) {
    std::vector<std::string> header;
    header.reserve(columns.size());
    for (const StudyColumn& c : columns) header.push_back(TextHeaderCell(c, si));
    rows.push_back(std::move(header));
  }
  PlotData plot = StudyPlotFrame(first, si);
  for (const StudyColumn& c : plotted) plot.chosen.push_back(TextHeaderCell(c, si));
  int status = kCliPrinted;
  bool failedCheck = false;
  constexpr std::size_t kChunk = 1024;
  // The threads, kept for the whole study.
  WorkerPool pool(static_cast<unsigned>(
      std::clamp<std::size_t>(std::min<std::size_t>(count, kChunk), 1, Jobs(o))));
  std::vector<CaseOutput> outputs;
  // One chunk is written while the next is rated; a chunk goes out only
  // after the one before it, so the rows keep the cases' order.
  bool writeFailed = false;
  std::jthread writer;
  for (std::size_t start = 0; start < count; start += kChunk) {
    const std::size_t n = std::min(kChunk, count - start);
    outputs.assign(n, CaseOutput{});
    pool.Run(n, [&](std::size_t j, unsigned) {
      if (streamed && interrupted.load() != 0) return;
      const std::size_t i = start + j;
      const RatedCase r = i == 0 ? first : RateCase(o, source, captions, i);
      const StudyRow row = MakeStudyRow(r, si, o.lang);
      CaseOutput& c = outputs[j];
      c.status = CaseStatus(r.outcome);
      c.failedCheck = o.strict && FailsCheck(r);
      if (o.format == "csv") c.text = CsvRow(columns, row);
      if (json) c.text = JsonCase(columns, row);
      if (jsonl) c.text = JsonLine(columns, row);
      if (text) {
        c.cells = TextCells(columns, row);
        c.message = r.outcome.end == CaseEnd::Result || r.outcome.lines.empty()
                        ? ""
                        : r.outcome.lines.front();
        // Under --checks the warnings follow the row, after its message.
        if (o.checks && !row.warnings.empty()) {
          c.message += (c.message.empty() ? "" : "  ") + JoinedWarnings(row.warnings, o.lang);
        }
      }
      if (o.plot) {
        c.point = StudyPlotPoint(row);
        for (const StudyColumn& y : plotted) {
          const StudyCell cell = y.cell(row);
          c.point.chosen.push_back(cell.kind == StudyCell::Kind::Number
                                       ? std::optional<double>(cell.number)
                                       : std::nullopt);
        }
        c.curve = StudyPlotCurve(r);
      }
    });
    // A chunk cut short by a signal is not written: the rows out so far
    // stay the last.
    if (streamed && interrupted.load() != 0) break;
    for (std::size_t j = 0; j < n; ++j) {
      CaseOutput& c = outputs[j];
      status = std::max(status, c.status);
      failedCheck = failedCheck || c.failedCheck;
      if (text) {
        rows.push_back(std::move(c.cells));
        messages.push_back(std::move(c.message));
      }
      if (o.plot) {
        auto curve = std::find_if(plot.curves.begin(), plot.curves.end(),
                                  [&](const PlotCurve& p) { return p.label == c.curve; });
        if (curve == plot.curves.end()) {
          curve = plot.curves.insert(plot.curves.end(), PlotCurve{c.curve, {}});
        }
        curve->points.push_back(std::move(c.point));
      }
    }
    JoinTexts(body, outputs, json, start);
    if (!streamed) continue;
    if (writer.joinable()) writer.join();
    // Nobody reads any more (a closed pipe, a full disk): the caller says so.
    if (writeFailed) return status;
    if (interrupted.load() != 0) break;
    writer = std::jthread([&, lead = std::move(body)] {
      out << lead;
      writeFailed = !out.Flush() || out.Failed();
    });
    body.clear();
  }
  if (writer.joinable()) writer.join();
  if (streamed && writeFailed) return status;
  if (streamed && interrupted.load() != 0) return 128 + interrupted.load();
  if (json && count > 0) body += kJsonClose;
  if (text) body = EscapedLines(TextTable(rows, messages));
  if (o.plot) {
    if (auto message = module->writePlot(plot, *o.plot)) {
      err << kProgram << ": " << *message << '\n';
      return kCliUsageError;
    }
  }
  out << body;
  return StrictStatus(o, status, failedCheck);
}

}  // namespace kettle::cli
