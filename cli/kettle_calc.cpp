#include "cli/kettle_calc.h"

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "calc/fault.h"
#include "calc/inputs.h"
#include "calc/model.h"
#include "calc/sample_case.h"
#include "cli/case_file.h"
#include "display/screen_table.h"
#include "forms/unit_captions.h"
#include "print/pdf_report.h"
#include "print/report_lines.h"
#include "text/numtext.h"

namespace kettle {
namespace {

constexpr std::string_view kProgram = "kettle-calc";

struct Options {
  bool help = false;
  bool version = false;
  bool table = false;
  std::optional<std::string> date;
  std::optional<std::string> sample;  // "steam" or "sensible"
  bool fin = false;
  bool si = false;
  std::optional<std::string> pdf;  // --pdf FILE
  std::vector<std::string> operands;
};

// Applies an option to `o`; returns an error message when its value is bad.
using ApplyOption = std::optional<std::string> (*)(Options& o, std::string_view value);

std::optional<std::string> CheckDate(std::string_view d) {
  const auto digit = [&](std::size_t i) { return d[i] >= '0' && d[i] <= '9'; };
  const auto number = [&](std::size_t i) { return (d[i] - '0') * 10 + (d[i + 1] - '0'); };
  const bool shaped = d.size() == 8 && d[2] == '/' && d[5] == '/' && digit(0) && digit(1) &&
                      digit(3) && digit(4) && digit(6) && digit(7);
  if (shaped && number(3) >= 1 && number(3) <= 12 && number(6) >= 1 && number(6) <= 31) {
    return std::nullopt;
  }
  return "--date wants YY/MM/DD, e.g. 24/05/17 (got \"" + std::string(d) + "\")";
}

struct OptionRow {
  std::string_view name;
  std::string_view value;  // what the value is, for the help; empty: a flag
  std::string_view help;
  ApplyOption apply;
};

constexpr OptionRow kOptions[] = {
    {"--table", "", "print the screen result table, with the fluid names, not the report",
     [](Options& o, std::string_view) -> std::optional<std::string> {
       o.table = true;
       return std::nullopt;
     }},
    {"--pdf", "FILE", "write the output into the PDF file FILE, as the program prints it",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.pdf = std::string(v);
       return std::nullopt;
     }},
    {"--date", "YY/MM/DD", "date in the report heading (default: today, local time)",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.date = std::string(v);
       return CheckDate(v);
     }},
    {"--sample", "steam|sensible", "print a complete sample case file (the values OPEN writes)",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.sample = std::string(v);
       if (v == "steam" || v == "sensible") return std::nullopt;
       return "--sample wants steam or sensible (got \"" + std::string(v) + "\")";
     }},
    {"--fin", "", "with --sample: radial fin tubes instead of plain tubes",
     [](Options& o, std::string_view) -> std::optional<std::string> {
       o.fin = true;
       return std::nullopt;
     }},
    {"--si", "", "with --sample: SI units, with the SI texts of the sample values",
     [](Options& o, std::string_view) -> std::optional<std::string> {
       o.si = true;
       return std::nullopt;
     }},
    {"--help", "", "show this help",
     [](Options& o, std::string_view) -> std::optional<std::string> {
       o.help = true;
       return std::nullopt;
     }},
    {"--version", "", "show the version",
     [](Options& o, std::string_view) -> std::optional<std::string> {
       o.version = true;
       return std::nullopt;
     }},
};

// Arguments to options, or the first usage error.
std::variant<Options, std::string> ParseArguments(std::span<const std::string_view> args) {
  Options o;
  bool seen[std::size(kOptions)] = {};
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
      o.operands.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    std::size_t index = 0;
    while (index < std::size(kOptions) && kOptions[index].name != name) ++index;
    if (index == std::size(kOptions)) return "unknown option \"" + std::string(name) + "\"";
    const OptionRow& row = kOptions[index];
    if (seen[index]) return std::string(name) + " given twice";
    seen[index] = true;

    std::string_view value;
    if (row.value.empty()) {
      if (equals != std::string_view::npos) return std::string(name) + " takes no value";
    } else if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return std::string(name) + " needs a value (" + std::string(row.value) + ")";
    }
    if (auto error = row.apply(o, value)) return *error;
  }
  return o;
}

std::optional<std::string> CheckCombination(const Options& o) {
  if (o.help || o.version) return std::nullopt;
  if (o.sample) {
    if (!o.operands.empty()) return "--sample takes no case file";
    if (o.pdf) return "--pdf does not go with --sample";
    if (o.table || o.date) return "--table and --date do not go with --sample";
    return std::nullopt;
  }
  if (o.fin || o.si) return "--fin and --si go with --sample";
  if (o.operands.empty()) return "no case file given";
  if (o.operands.size() > 1) return "one case file at a time";
  return std::nullopt;
}

std::string HelpText() {
  std::string h =
      "Usage: kettle-calc [--table] [--date YY/MM/DD] [--pdf FILE] CASE\n"
      "       kettle-calc --sample steam|sensible [--fin] [--si]\n"
      "       kettle-calc --help | --version\n"
      "\n"
      "Rates the kettle reboiler of the case file CASE with the checks and the\n"
      "calculation of kettle-reboiler, and prints the detailed calculation report\n"
      "to standard output: the SI layout when the case's UnitSys is 2, the\n"
      "engineering-units layout otherwise. CASE may be /dev/stdin.\n"
      "\n"
      "Options:\n";
  std::size_t width = 0;
  for (const OptionRow& s : kOptions) {
    width = std::max(width, s.name.size() + (s.value.empty() ? 0 : s.value.size() + 1));
  }
  for (const OptionRow& s : kOptions) {
    std::string left(s.name);
    if (!s.value.empty()) left += " " + std::string(s.value);
    h += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(s.help) + "\n";
  }
  h +=
      "\n"
      "Case file: UTF-8 text, one \"Key = text\" a line; blank lines and lines whose\n"
      "first character other than a blank is \"#\" are ignored. The text is what\n"
      "would be typed into the field: exactly one blank after \"=\" is dropped and\n"
      "the rest of the line is kept as it stands, so \"TL =  2000\" gives \" 2000\".\n"
      "A key that is not given leaves its field empty; an unknown or repeated key\n"
      "is an error. Keys, with the field of the input form each one fills:\n";
  std::string row = " ";
  for (const CaseFileKey& k : CaseFileKeys()) {
    const std::string item = " " + std::string(k.key) + "(" + std::to_string(k.control) + ")";
    if (row.size() + item.size() > 78) {
      h += row + "\n";
      row = " ";
    }
    row += item;
  }
  h += row + "\n";
  h +=
      "The numbers are those of the EDIT fields of the input form; 90 and 91 are the\n"
      "fluid names and 92 the unit system (1 engineering units, 2 SI units) of the\n"
      "unit dialog. Win and Dvt both name EDIT23: the heating flow in t/h when\n"
      "HeatMode is 2, the steam density otherwise.\n"
      "\n"
      "Exit status:\n"
      "  0  printed\n"
      "  1  usage error, or a case file that cannot be read or has an error\n"
      "  2  an input check failed (its message on standard error)\n"
      "  3  the calculation stopped (its message on standard error)\n"
      "  4  an arithmetic fault or a numeric overflow (the error line on standard error)\n"
      "Nothing is written to standard output unless the whole output is ready.\n";
  return h;
}

std::string SampleHeading(const Options& o) {
  return std::string("kettle-calc sample case: ") +
         (*o.sample == "steam" ? "saturated steam" : "sensible-heat fluid") + ", " +
         (o.fin ? "radial fin tubes" : "plain tubes") + ", " +
         (o.si ? "SI units" : "engineering units") +
         "\nKey = text: the text after \"= \" is the field's text, as typed.";
}

void WriteLines(std::ostream& os, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) os << line << '\n';
}

int RateCase(const Options& o, std::ostream& out, std::ostream& err, std::string_view today) {
  const std::string& path = o.operands.front();
  CaseFileOutcome read = ReadCaseFile(path);
  if (auto* error = std::get_if<CaseFileError>(&read)) {
    err << kProgram << ": " << error->Text() << '\n';
    return kCliUsageError;
  }
  FormTexts texts = std::get<FormTexts>(std::move(read));
  // A message that names a field names it by its caption on the form.
  const bool si = ReadNumber(texts.edit[92]).value == 2.0f;
  const bool sensible = ReadNumber(texts.edit[28]).value == 2.0f;
  for (std::size_t edit = 0; edit < texts.caption.size(); ++edit) {
    texts.caption[edit] = FieldCaptionShown(static_cast<int>(edit), si, sensible);
  }
  const std::string& tubeName = texts.edit[90];
  const std::string& shellName = texts.edit[91];

  std::vector<std::string> lines;
  try {
    InputOutcome checked = ReadAndCheckInputs(texts);
    if (auto* failure = std::get_if<CheckFailure>(&checked)) {
      for (const std::string& line : failure->lines) {
        if (!line.empty()) err << line << '\n';
      }
      return kCliCheckFailed;
    }
    DesignCase dc = std::get<DesignCase>(checked);
    CalcHooks hooks;
    hooks.progress = [](const ProgressStep&) {};
    hooks.keepAlive = [] {};
    const CalcOutcome outcome = RunCalculation(dc, hooks);
    if (outcome.end != CalcEnd::Finished) {
      for (const std::string& line : outcome.stopLines) {
        if (!line.empty()) err << line << '\n';
      }
      return kCliStopped;
    }
    lines = o.table ? ScreenTableLines(dc, true, tubeName, shellName, outcome.retry)
                    : DetailedReportLines(dc, o.date ? *o.date : today, tubeName, shellName,
                                          outcome.retry);
  } catch (const ArithmeticFault& fault) {
    err << fault.line() << '\n';
    return kCliFault;
  }
  if (o.pdf) {
    if (auto message = WritePdfReport(lines, *o.pdf, std::string(kProgram))) {
      err << kProgram << ": " << *message << '\n';
      return kCliUsageError;
    }
    return kCliPrinted;
  }
  WriteLines(out, lines);
  return kCliPrinted;
}

}  // namespace

std::string TodayYyMmDd() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%y/%m/%d", &local);
  return text;
}

int RunKettleCalc(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                  std::string_view today) {
  std::variant<Options, std::string> parsed = ParseArguments(args);
  std::optional<std::string> usage;
  if (auto* message = std::get_if<std::string>(&parsed)) {
    usage = *message;
  } else {
    usage = CheckCombination(std::get<Options>(parsed));
  }
  if (usage) {
    err << kProgram << ": " << *usage << "\nTry 'kettle-calc --help'.\n";
    return kCliUsageError;
  }
  const Options& o = std::get<Options>(parsed);

  int status = kCliPrinted;
  if (o.help) {
    out << HelpText();
  } else if (o.version) {
    out << kProgram << " " << KETTLE_VERSION << "\n";
  } else if (o.sample) {
    out << WriteCaseFile(SampleFormTexts(*o.sample == "steam", o.fin, o.si), SampleHeading(o));
  } else {
    status = RateCase(o, out, err, today);
  }
  out.flush();
  if (status == kCliPrinted && !out) {
    err << kProgram << ": cannot write to standard output\n";
    return kCliUsageError;
  }
  return status;
}

}  // namespace kettle
