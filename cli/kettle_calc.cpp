#include "cli/kettle_calc.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "calc/sample_case.h"
#include "cases/case_file.h"
#include "cli/help.h"
#include "cli/options.h"
#include "cli/run_modes.h"
#include "print/print_loader.h"
#include "text/date_text.h"

namespace kettle {
namespace {

using cli::kProgram;
using cli::Options;

SampleVariant SampleOf(const Options& o) {
  return {*o.sample == "steam" ? Heating::Steam : Heating::SensibleHeat,
          o.fin ? Tubes::Fin : Tubes::Plain, o.sampleSi ? Units::Si : Units::Engineering};
}

std::string SampleHeading(const Options& o) {
  return std::string("kettle-calc sample case: ") +
         (*o.sample == "steam" ? "saturated steam" : "sensible-heat fluid") + ", " +
         (o.fin ? "radial fin tubes" : "plain tubes") + ", " +
         (o.sampleSi ? "SI units" : "engineering units") +
         "\nKey = text: the text after \"= \" is the field's text, as typed.";
}

// Puts the UTF-8 byte-order mark before the first text that reaches `out`:
// a run that writes nothing (a usage error, a case that cannot be rated)
// leaves its output empty, and the mark comes once however the text is cut.
class MarkedOutput : public Output {
 public:
  explicit MarkedOutput(Output& out) : out_(out) {}
  void Write(std::string_view text) override {
    if (text.empty()) return;
    if (!marked_) out_.Write("\xEF\xBB\xBF");
    marked_ = true;
    out_.Write(text);
  }
  bool Flush() override { return out_.Flush(); }
  bool Terminal() const override { return out_.Terminal(); }

 private:
  Output& out_;
  bool marked_ = false;
};

}  // namespace

std::string TodayYyMmDd() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ShortDateText({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

int RunKettleCalc(std::span<const std::string_view> args, Output& out, Output& err,
                  std::string_view today) {
  return RunKettleCalc(args, out, err, today, &LoadPrintModule);
}

int RunKettleCalc(std::span<const std::string_view> args, Output& out, Output& err,
                  std::string_view today, const PrintModuleSource& printing) {
  std::variant<Options, std::string> parsed = cli::ParseArguments(args);
  std::optional<std::string> usage;
  if (auto* message = std::get_if<std::string>(&parsed)) {
    usage = *message;
  } else {
    usage = cli::CheckCombination(std::get<Options>(parsed));
  }
  if (!usage) {
    std::variant<Variation, std::string> varied =
        CrossVaried(std::get<Options>(parsed).vary, std::get<Options>(parsed).linked,
                    std::get<Options>(parsed).maxCases);
    if (auto* message = std::get_if<std::string>(&varied)) usage = *message;
    if (auto* v = std::get_if<Variation>(&varied))
      std::get<Options>(parsed).variation = std::move(*v);
  }
  if (usage) {
    err << kProgram << ": " << *usage << "\nTry 'kettle-calc --help'.\n";
    return kCliUsageError;
  }
  const Options& o = std::get<Options>(parsed);

  int status = kCliPrinted;
  if (o.help) {
    out << cli::HelpText();
  } else if (o.version) {
    out << kProgram << " " << KETTLE_VERSION << "\n";
  } else if (o.sample) {
    out << WriteCaseFile(SampleFormTexts(SampleOf(o)), SampleHeading(o));
  } else if (o.convert) {
    status = cli::Convert(o, out, err);
  } else {
    MarkedOutput marked(out);
    Output& to = o.bom ? static_cast<Output&>(marked) : out;
    status = o.properties ? cli::Properties(o, to, err) : cli::Rate(o, to, err, today, printing);
  }
  if (!out.Flush() && status != kCliUsageError) {
    err << kProgram << ": cannot write to standard output\n";
    return kCliUsageError;
  }
  return status;
}

}  // namespace kettle
