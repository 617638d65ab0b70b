// kettle-calc's options: what the command line sets, the table of the
// options (the parser, --help and the manual's list follow it) and the
// check of their combination.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "studies/design.h"
#include "studies/study.h"
#include "text/phrases.h"

namespace kettle::cli {

inline constexpr std::string_view kProgram = "kettle-calc";

struct Options {
  bool help = false;
  bool version = false;
  bool table = false;
  std::optional<std::string> date;
  std::optional<std::string> sample;  // "steam" or "sensible"
  std::optional<bool> convert;        // --convert: to SI (true) or engineering units
  bool fin = false;
  bool sampleSi = false;
  std::optional<std::string> pdf;      // --pdf FILE
  std::string format = "text";         // --format text|csv|json
  bool bom = false;                    // --bom: the UTF-8 byte-order mark before a csv
  std::vector<VariedKey> vary;         // --vary (at most two, the second nested) and --with
  std::vector<char> linked;            // for each of `vary`: given as --with (1)
  std::optional<std::string> cases;    // --cases FILE.csv
  Variation variation;                 // of --vary and --with, once they are checked
  std::optional<std::string> columns;  // --columns KEY,...
  std::optional<std::string> plotY;    // --plot-y KEY,...
  std::optional<bool> si;              // --units: SI (true) or engineering units
  unsigned jobs = 0;                   // --jobs; 0: one thread per core
  std::optional<std::string> plot;     // --plot FILE.svg|FILE.png
  bool checks = false;
  bool strict = false;
  // --max-cases: the bound on the cases of --vary; none: no bound
  std::optional<std::size_t> maxCases = kDefaultMaxCases;
  Language lang = Language::En;           // --lang: of kettle-calc's own lines
  std::optional<double> design;           // --design Qk=VALUE
  std::optional<DesignKey> adjust;        // --adjust Nt|TL|Win
  std::optional<double> margin;           // --margin PCT
  std::optional<std::string> save;        // --save FILE
  std::vector<DesignLimit> limits;        // --max KEY=VALUE...
  std::optional<std::string> water;       // --water shell|tube|both
  std::optional<std::string> fluid;       // --fluid shell|tube|both
  std::optional<std::string> properties;  // --properties water|NAME|MIXTURE|--list
  std::optional<std::string> at;          // --at T
  std::optional<std::string> atPressure;  // --at-pressure P
  std::vector<std::string> operands;
  std::vector<std::size_t> given;  // the rows of OptionRows() given, each once
};

// Applies an option to `o`; returns an error message when its value is bad.
using ApplyOption = std::optional<std::string> (*)(Options& o, std::string_view value);

// The run modes an option belongs to, as bits: which mode a run is comes
// from its options (--properties, --sample, --design, a study's, else the
// reports); an option given outside its modes is refused.
enum RunMode : unsigned {
  kRateMode = 1U << 0,        // the reports of case files
  kStudyMode = 1U << 1,       // a study of case files: --vary, --cases, a table, csv or json
  kDesignMode = 1U << 2,      // --design
  kPropertiesMode = 1U << 3,  // --properties water
  kSampleMode = 1U << 4,      // --sample
  kConvertMode = 1U << 5,     // --convert
  kAnyMode = (1U << 6) - 1,   // --help and --version: nothing else is looked at
};

// An option: the parser, --help's list and the manual page's OPTIONS
// follow the rows. A new option is a row here and its field in Options
// (and, where it conflicts with others beyond its modes, a rule in
// CheckCombination).
struct OptionRow {
  std::string_view name;
  std::string_view value;  // what the value is, for the help; empty: a flag
  unsigned modes;          // RunMode bits
  std::string_view help;   // --help's line
  // The manual page's paragraph; empty: the help's line. An option named in
  // it ("--vary") is set in bold, *KEY* in italics.
  std::string_view manual;
  ApplyOption apply;
  int most = 1;  // how often it may be given
};

// Every option, in the order --help lists them.
std::span<const OptionRow> OptionRows();

// Arguments to options, or the first usage error.
std::variant<Options, std::string> ParseArguments(std::span<const std::string_view> args);

// The first usage error of options that do not go together.
std::optional<std::string> CheckCombination(const Options& o);

}  // namespace kettle::cli
