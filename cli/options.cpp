#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <system_error>
#include <utility>

#include "cases/case_file.h"

namespace kettle::cli {
namespace {

std::optional<std::string> CheckDate(std::string_view d) {
  const auto digit = [&](std::size_t i) { return d[i] >= '0' && d[i] <= '9'; };
  const auto number = [&](std::size_t i) { return (d[i] - '0') * 10 + (d[i + 1] - '0'); };
  const bool shaped = d.size() == 8 && d[2] == '/' && d[5] == '/' && digit(0) && digit(1) &&
                      digit(3) && digit(4) && digit(6) && digit(7);
  if (shaped && number(3) >= 1 && number(3) <= 12 && number(6) >= 1 && number(6) <= 31) {
    return std::nullopt;
  }
  return "--date wants YY/MM/DD, e.g. 24/05/17 (got \"" + EscapedText(d) + "\")";
}

// The option rows of the flags: each sets its field.
template <bool Options::*flag>
std::optional<std::string> SetFlag(Options& o, std::string_view) {
  o.*flag = true;
  return std::nullopt;
}

// The option rows of --water and --fluid: shell, tube or both.
constexpr char kWaterOption[] = "--water";
constexpr char kFluidOption[] = "--fluid";
template <std::optional<std::string> Options::*side, const char* name>
std::optional<std::string> SetSide(Options& o, std::string_view v) {
  o.*side = std::string(v);
  if (v == "shell" || v == "tube" || v == "both") return std::nullopt;
  return std::string(name) + " wants shell, tube or both (got \"" + EscapedText(v) + "\")";
}

constexpr OptionRow kOptions[] = {
    {"--table", "", kRateMode | kDesignMode,
     "print the screen result table, with the fluid names, not the report",
     "print the screen result table, with the fluid names, instead of the report.",
     &SetFlag<&Options::table>},
    {"--pdf", "FILE", kRateMode,
     "write the output into the PDF file FILE, as the program prints it",
     "write the output into the PDF file *FILE*, as the program prints it.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.pdf = std::string(v);
       return std::nullopt;
     }},
    {"--date", "YY/MM/DD", kRateMode | kStudyMode | kDesignMode,
     "date in the report heading (default: today, local time)",
     "the date in the report heading (default: today, local time).",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.date = std::string(v);
       return CheckDate(v);
     }},
    {"--sample", "steam|sensible", kSampleMode,
     "print a complete sample case file (the values OPEN writes)",
     "print a complete sample case file (the values OPEN writes).",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.sample = std::string(v);
       if (v == "steam" || v == "sensible") return std::nullopt;
       return "--sample wants steam or sensible (got \"" + EscapedText(v) + "\")";
     }},
    {"--convert", "si|engineering", kConvertMode,
     "print the case file CASE in SI or engineering units (it rates the same)",
     "print the case file *CASE* typed in SI or engineering units: each number as the other "
     "system reads the same quantity, so that it rates the same; a case already in that system "
     "is printed as it stands.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       if (v != "si" && v != "engineering") {
         return "--convert wants si or engineering (got \"" + EscapedText(v) + "\")";
       }
       o.convert = v == "si";
       return std::nullopt;
     }},
    {"--fin", "", kSampleMode, "with --sample: radial fin tubes instead of plain tubes",
     "with --sample: radial fin tubes instead of plain tubes.", &SetFlag<&Options::fin>},
    {"--si", "", kSampleMode | kPropertiesMode,
     "with --sample: SI units, with the SI texts of the sample values; with --properties: "
     "--at in kelvin, --at-pressure in MPa",
     "with --sample: SI units, with the SI texts of the sample values; with --properties: --at in "
     "kelvin, --at-pressure in MPa.",
     &SetFlag<&Options::sampleSi>},
    {"--format", "text|csv|json|jsonl|case", kRateMode | kStudyMode | kDesignMode | kPropertiesMode,
     "the report or table (text), every input and result of every case, or (--design) the case",
     "text: the report or table (with --vary, a table of one row per case); csv: one header row "
     "and one row per case; json: one object per case; jsonl (a study): the same objects, one "
     "per line. csv, json and jsonl are written as the cases are rated, in case order; a study "
     "interrupted (SIGINT, SIGTERM) leaves the rows written so far whole and ends with 128 + the "
     "signal number, one whose reader went away ends with 1. Every column is in one unit system, "
     "the "
     "first case's or the one of --units; csv and json hold the inputs as the numbers the "
     "calculation reads (json keeps the typed texts under \"typed\"), every result (json also in "
     "internal units), the heat-flux margin, the plausibility warnings, the outcome and the pass "
     "count, with \".\" decimals and the shortest text that reads back to the stored value. A "
     "figure that does not apply to a case is empty (json: null). case (with --design): the sized "
     "case file.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.format = std::string(v);
       if (v == "text" || v == "csv" || v == "json" || v == "jsonl" || v == "case") {
         return std::nullopt;
       }
       return "--format wants text, csv, json, jsonl or case (got \"" + EscapedText(v) + "\")";
     }},
    {"--bom", "", kRateMode | kStudyMode | kDesignMode | kPropertiesMode,
     "with --format csv: begin with the UTF-8 byte-order mark (for spreadsheets)",
     "with --format csv: begin the output with the UTF-8 byte-order mark (EF BB BF), by which a "
     "spreadsheet of a Japanese locale reads the file as UTF-8 and shows the degree signs, the "
     "fluid names and the messages as they are. Only csv takes it: with another format it is "
     "refused. Nothing is written, the mark neither, when the run writes nothing.",
     &SetFlag<&Options::bom>},
    {"--units", "engineering|si", kRateMode | kStudyMode | kDesignMode,
     "csv, json and tables in these units (default: the first case's)",
     "the unit system of every column of csv, json or a study's table (default: the first "
     "case's).",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       if (v == "engineering" || v == "si") {
         o.si = v == "si";
         return std::nullopt;
       }
       return "--units wants engineering or si (got \"" + EscapedText(v) + "\")";
     }},
    {"--columns", "KEY,...", kStudyMode | kDesignMode,
     "the columns of csv, json or the table (keys as in the csv header)",
     "the columns of csv, json or the table, by the keys of the csv header.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.columns = std::string(v);
       return std::nullopt;
     }},
    {"--vary", "KEY=FROM:TO:STEP", kStudyMode,
     "rate the case for each text of KEY (or KEY=v1,v2,...; x:NAME=...: a boiling mixture "
     "member's mole fraction); a second --vary is nested",
     "rate the case for each text of *KEY*: FROM, FROM+STEP, ... up to TO (downwards where TO is "
     "below FROM), or the texts of *KEY=v1,v2,...*. A second --vary runs inside the first. Ranges "
     "that make more than 100000000 cases together are refused as a mistake (--max-cases). "
     "*x:NAME* (x:propane=0.1:0.9:0.1) "
     "varies the mole fraction of the member *NAME* of the boiling liquid's mixture (ShellFluid, "
     "or ShellMixture), each from 0 to 1; the other members are scaled by one factor, their "
     "ratios kept, so that the fractions still sum to 1, and the key is rewritten in mole "
     "fractions (a mass-fraction mixture too). The study's column \"vary x:NAME\" shows the "
     "fraction, ShellFluid's the whole mixture. A case whose boiling liquid is no mixture holding "
     "*NAME* is its own message (status 2); x:NAME and ShellFluid cannot be varied together.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       std::variant<VariedKey, std::string> parsed = ParseVary(v);
       if (auto* error = std::get_if<std::string>(&parsed)) return *error;
       o.vary.push_back(std::move(std::get<VariedKey>(parsed)));
       o.linked.push_back(0);
       return std::nullopt;
     },
     2},
    {"--with", "KEY=FROM:TO:STEP", kStudyMode,
     "vary KEY together with the --vary before it (as many values, taken in step)",
     "vary *KEY* together with the --vary before it, value for value.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       std::variant<VariedKey, std::string> parsed = ParseVary(v, "--with");
       if (auto* error = std::get_if<std::string>(&parsed)) return *error;
       o.vary.push_back(std::move(std::get<VariedKey>(parsed)));
       o.linked.push_back(1);
       return std::nullopt;
     },
     8},
    {"--cases", "FILE.csv", kStudyMode,
     "rate the case once per row of FILE (a header of keys, texts as typed)",
     "rate the case once per row of a csv table whose header names case-file keys. A table with a "
     "header and no row rates nothing: status 1, its message names the file. A table in a file "
     "is read at any size; one from a pipe or a device stops at 16 MiB, as a case file does.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.cases = std::string(v);
       return std::nullopt;
     }},
    {"--max-cases", "N|none", kRateMode | kStudyMode,
     "refuse --vary values making over N cases (default 100000000; none: no bound)",
     "refuse --vary and --with whose values make more than *N* cases (default 100000000), a "
     "guard against an accidental product of ranges; none lifts it. There is no other bound on "
     "the cases: csv, json and jsonl are written as the cases are rated, in memory that does not "
     "grow with them, while the text table and --plot gather every row before they are written "
     "(the table aligns its columns over all of them, the chart draws them all), so that their "
     "memory grows with the cases.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       if (v == "none") {
         o.maxCases.reset();
         return std::nullopt;
       }
       std::size_t n = 0;
       const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
       if (ec != std::errc() || end != v.data() + v.size() || n < 1) {
         return "--max-cases wants a number of at least 1, or none (got \"" + EscapedText(v) +
                "\")";
       }
       o.maxCases = n;
       return std::nullopt;
     }},
    {"--jobs", "N", kRateMode | kStudyMode | kDesignMode,
     "rate a study on N threads (default: one per core); the output is the same",
     "rate a study on *N* threads (default: one per core); the output does not depend on it.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       unsigned n = 0;
       const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
       if (ec != std::errc() || end != v.data() + v.size() || n < 1 || n > 1024) {
         return "--jobs wants a number from 1 to 1024 (got \"" + EscapedText(v) + "\")";
       }
       o.jobs = n;
       return std::nullopt;
     }},
    {"--design", "Qk=VALUE", kDesignMode,
     "find the smallest --adjust value whose rated duty meets VALUE (kcal/h, or kW in SI)",
     "with --adjust: the smallest tube count, the shortest tube length (to 1 mm) or the smallest "
     "flow (4 significant digits) whose rated duty meets VALUE (kcal/h, or kW in SI units) with "
     "the --margin over-design (compared in binary32, as Qk is held); each step a full rating. "
     "Where the duties rated in the last bracket do not rise with the value (near a pinch) or a "
     "rating stopped, the bracket is scanned below the answer, at most 1000 ratings (their count "
     "on standard error when it is a terminal); the design line says when the duty is met below a "
     "value that does not meet it, and when the bound stopped the scan. Status 5 when no value "
     "within the bounds meets it.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       const std::optional<double> duty =
           v.starts_with("Qk=") ? PlainNumber(v.substr(3)) : std::nullopt;
       if (!duty) return "--design wants Qk=VALUE (got \"" + EscapedText(v) + "\")";
       o.design = *duty;
       return std::nullopt;
     }},
    {"--adjust", "Nt|TL|Win", kDesignMode,
     "with --design: the field to size (Win in sensible heating only)",
     "with --design: the field to size, the tube count, the tube length or (only for a "
     "sensible-heat fluid) the heating flow.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.adjust = DesignKeyNamed(v);
       if (o.adjust) return std::nullopt;
       return "--adjust wants Nt, TL or Win (got \"" + EscapedText(v) + "\")";
     }},
    {"--margin", "PCT", kDesignMode, "with --design: over-design on the duty, in % (default 0)",
     "with --design: the over-design on the duty, in % (default 0).",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       const std::optional<double> pct = PlainNumber(v);
       if (!pct) return "--margin wants a number (got \"" + EscapedText(v) + "\")";
       o.margin = *pct;
       return std::nullopt;
     }},
    {"--max", "KEY=VALUE", kDesignMode,
     "with --design: Ut (m/s) or DPt (mmH2O, Pa in SI) at most VALUE",
     "with --design, once for each of Ut and DPt: a value whose tube velocity (m/s) or pressure "
     "loss (mmH2O, or Pa in SI units), as the Result form shows it, exceeds VALUE is not an "
     "answer.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       std::variant<DesignLimit, std::string> limit = ParseDesignLimit(v);
       if (auto* message = std::get_if<std::string>(&limit)) return *message;
       o.limits.push_back(std::get<DesignLimit>(limit));
       return std::nullopt;
     },
     2},
    {"--save", "FILE", kDesignMode, "with --design: write the sized case into the case file FILE",
     "with --design: write the sized case file *FILE*: a regular file, or a FIFO or a device that "
     "takes it at once (a FIFO that no one reads is refused, as for --pdf).",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.save = std::string(v);
       return std::nullopt;
     }},
    {"--plot-y", "KEY,...", kStudyMode, "with --plot: chart these figures instead, one panel each",
     "with --plot: chart the chosen figures instead, one panel each.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.plotY = std::string(v);
       return std::nullopt;
     }},
    {"--plot", "FILE", kStudyMode,
     "with --vary: chart of Qk, KO and Tw against the first key (.svg or .png)",
     "with --vary: a chart of the duty, the overall coefficient and the wall temperature against "
     "the first varied key, as SVG or PNG by the file's ending. Every axis title carries its "
     "unit, in the study's unit system (the varied key too, whose values the x axis shows in "
     "those units); the legend names the panel and axis of each line. An axis spans at least a "
     "thousandth of its values' magnitude, so that a figure which does not change (or changes "
     "only in its last binary digit) is drawn flat in the middle of its axis.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.plot = std::string(v);
       if (v.ends_with(".svg") || v.ends_with(".png")) return std::nullopt;
       return "--plot wants a FILE ending in .svg or .png (got \"" + EscapedText(v) + "\")";
     }},
    {"--checks", "", kRateMode | kStudyMode | kDesignMode,
     "text output: heat-flux margin, vapour space, second opinion and warnings after the table",
     "text output, after the report's table: the bundle's mean heat flux against its maximum "
     "nucleate-boiling heat flux (Zuber's maximum times Palen's bundle factor); the vapour space "
     "by Sinnott's rules (Coulson & Richardson Vol. 6: vapour at the liquid surface at most "
     "0.2((rhoL-rhov)/rhov)^0.5 m/s, a freeboard of 0.25 m), the smallest shell or the shell of "
     "the case key Dshell, worded as it passes, is near the rules (a freeboard under 275 mm, or a "
     "surface velocity above 90 % of the allowed) or fails them (a shell at or below the liquid "
     "level fails too, and says so); the boiling coefficient beside Mostinski and Cooper at the "
     "case's heat flux where the case keys ShellFluid (water, a component of the library or a "
     "mixture of them), Pc and M give the boiling liquid's "
     "constants, and for a mixture (ShellFluid, or the older key ShellMixture, mole fractions of "
     "the component library's rows) its bubble and dew points and boiling range at Ps by Raoult's "
     "law (the ideal-solution limit, with a warning where a polar component, a dipole moment of "
     "1 D or more, meets a non-polar one: the range can be far off then) and Palen and Small's "
     "factor "
     "fm = exp(-0.0083 range) with fm·Hs (the model's Hs unchanged); KO with the tube wall; and "
     "the plausibility warnings (a layout angle of the "
     "other layout, Di >= Do, a negative length, count or flow, Pz <= 1, a surface tension typed "
     "in N/m, a property more than 5 % or 25 % from the value of the fluid ShellFluid, TubeFluid "
     "or a fluid-name field names, and a heat balance that the iteration left open: Qk/Qt or "
     "Qs/Qk 0.1 % or more from 1, by how much), which change nothing of the calculation. The csv "
     "and json output carry the "
     "same figures with their units: json's objects \"vapour_space\" and \"boiling_opinion\" "
     "hold the csv's columns under their csv keys, in the table's unit system like every other "
     "figure (they used to have keys and SI units of their own: \"kind\", \"mostinski\", "
     "\"mostinski_to_Hs\", the shell in m). Where a check fails (the vapour space of Dshell, the "
     "heat-flux margin above 70 %) the report, with or without --checks, ends with one note line "
     "after its last line that names it; with --pdf the check lines follow the report on paper.",
     &SetFlag<&Options::checks>},
    {"--strict", "", kRateMode | kStudyMode | kDesignMode,
     "end with status 6 when a check of a rated case fails (vapour space, heat-flux margin)",
     "end with status 6 when a check of a rated case fails; without it a failed check leaves the "
     "status as it is.",
     &SetFlag<&Options::strict>},
    {"--lang", "ja|en", kRateMode | kStudyMode | kDesignMode | kPropertiesMode,
     "kettle-calc's own lines in Japanese (the window program's texts) or English (default)",
     "the language of kettle-calc's own lines: en (the default, as --help and the messages "
     "are) or ja, the window program's Japanese texts as its Result form, check window and "
     "Report window show them. They are the lines --checks adds after a report (the heat-flux "
     "line, the vapour space and boiling-coefficient lines, the plausibility warnings), the "
     "design line of --design (ja: the Report window's line of the design dialog), the "
     "plausibility warnings of csv and json (the column warnings, json's \"warnings\" texts) and "
     "the text of --properties (its headings, quantities and refusals; its csv and json keep "
     "their English data). The detailed report and the screen table are the form's own "
     "Japanese texts in either language, the report's note of a failed check with them; so are "
     "the messages of a case that stops before its results (the input checks, the calculation's "
     "stops and faults, a water fill refused), which name the fields by the form's captions. "
     "Before this option the --checks lines were always Japanese and the design line always "
     "English: --lang ja gives the former lines as they were.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       if (const std::optional<Language> lang = LanguageNamed(v)) {
         o.lang = *lang;
         return std::nullopt;
       }
       return "--lang wants ja or en (got \"" + EscapedText(v) + "\")";
     }},
    {"--water", "shell|tube|both", kRateMode | kStudyMode | kDesignMode,
     "fill the boiling side at Tso, the heating side at Tti, or both, from the water tables "
     "before each case is rated (following --vary Tso=/Tti=)",
     "before each case is rated, and after --vary has set its texts, fill the properties of the "
     "boiling side (shell: Ps, Cs, Ks, Be, Ds, Dvs, Hfs, Vs, Bv as saturated water at Tso), of "
     "the heating side (tube: Ct, Kt, Dt, Dvt, Hft, Vt as saturated steam and its condensate at "
     "Tti; in sensible heating Ct, Kt, Dt, Vt as liquid water at Tti, at its saturation pressure "
     "or at 1 atm below 100 degC), or both, from the water tables (IAPWS-IF97 regions 1 to 4; "
     "viscosity IAPWS R12-08; thermal conductivity IAPWS R15-11 with its critical enhancement; "
     "surface tension IAPWS R1-76), as texts in the case's unit system: physically true values (1 "
     "kgf/cm2 = 0.0980665 MPa, 1 kcal = 4.1868 kJ; surface tension in kgf/m in both systems). The "
     "temperature is read in degC, or in kelvin in SI units, and the tables' bounds hold for the "
     "number as typed: saturated water from 0.01 degC (273.16 K) up to the critical point 373.946 "
     "degC (647.096 K), which is not included; liquid water in sensible heating from 0 to 350 "
     "degC. One outside the tables is the case's message (status 2).",
     &SetSide<&Options::water, kWaterOption>},
    {"--fluid", "shell|tube|both", kRateMode | kStudyMode | kDesignMode,
     "fill a side from the fluid ShellFluid/TubeFluid (or the name field) names: water, a "
     "library component or a mixture",
     "as --water, after --vary (and after --water), fill the boiling side at Tso, the heating "
     "side at Tti, or both, from the fluid the case key ShellFluid (or the older ShellMixture) "
     "or TubeFluid names, else the name field ShellFluidName or TubeFluidName: "
     "water (水, water, 純水) from the water tables, a component of the library (as "
     "--properties NAME matches it) saturated at the temperature, each value its correlation "
     "refuses left as typed; a mixture of them (the case keys only) by Raoult's law and the "
     "mixing rules of --properties MIXTURE: on the boiling side Ps is the bubble pressure at "
     "Tso, the liquid's properties mixed at Tso, Dvs the bubble's vapour by Peng-Robinson with "
     "Kay's pseudo-critical constants and Bv from the members' volumes; on the heating side the "
     "liquid at Tti in sensible heating (a mixture is never the condensing steam). A name that "
     "names no such fluid, a mixture as steam, or a temperature at or above a member's critical "
     "one, is the case's message (status 2).",
     &SetSide<&Options::fluid, kFluidOption>},
    {"--properties", "water|NAME|MIXTURE|--list", kPropertiesMode,
     "with --at: print saturated water and steam, a component of the library or a mixture, in both "
     "unit systems (--format as for studies); --list: the library's components",
     "with --at or --at-pressure: print the saturated water-and-steam set, each quantity in both "
     "unit systems with its unit; --format csv or json as for studies. The heading shows the "
     "temperature or the pressure as typed and the other unit or the saturation temperature. "
     "*NAME* is a component of the library, English or Japanese, case, blanks and hyphens as "
     "typed (toluene, n-butane, トルエン): its saturated set as the library's correlations give "
     "it, a value outside a correlation's range printed as refused with that range. *MIXTURE* is "
     "names with their mole fractions between commas (\"propane 0.3, n-butane 0.7\"), mass "
     "fractions after \"mass:\" (\"mass: propane 0.3, n-butane 0.7\"), summing to 1 within "
     "1e-6: the liquid at its bubble point by the mixing rules, with its bubble and dew "
     "temperatures at the set's pressure (Raoult's law, the ideal-solution limit; where a polar "
     "component, a dipole moment of 1 D or more, meets a non-polar one, a warning line says that "
     "they can be far off: csv's row \"warning\", json's field \"warning\"; csv's row "
     "\"source\" names Raoult's law and the mixing rules, as the text's second line and json's "
     "field \"source\" do). *--list* prints "
     "the library's components (English and Japanese names, CAS) and takes only --format.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.properties = std::string(v);
       if (!v.empty()) return std::nullopt;
       return "--properties wants water, a component, a mixture or --list (got \"\")";
     }},
    {"--at", "T", kPropertiesMode, "with --properties: the temperature, ℃ (kelvin with --si)",
     "with --properties: the temperature *T* in degC (kelvin with --si), from 0.01 degC up to "
     "373.946 degC, not included; within 0.04 mK of the critical point IF97's region 3 gives no "
     "two phases at the saturation pressure, and such a temperature is refused with its own "
     "message. *T* (and *P* below) is read as the input form's fields read a number: a sign, a D "
     "exponent and full-width digits are taken; a unit or any other text is not.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.at = std::string(v);
       return std::nullopt;
     }},
    {"--at-pressure", "P", kPropertiesMode,
     "with --properties: the saturation pressure instead, kg/cm2 absolute (MPa with --si)",
     "with --properties: the saturation pressure *P* instead, in the unit of Ps: kg/cm2 (kgf/cm2, "
     "absolute), or MPa with --si; from the triple point's 611.657 Pa up to the critical pressure "
     "22.064 MPa, not included.",
     [](Options& o, std::string_view v) -> std::optional<std::string> {
       o.atPressure = std::string(v);
       return std::nullopt;
     }},
    {"--help", "", kAnyMode, "show this help", "show the help, with every key of a case file.",
     &SetFlag<&Options::help>},
    {"-h", "", kAnyMode, "the same as --help", "", &SetFlag<&Options::help>},
    {"--version", "", kAnyMode, "show the version", "print the version.",
     &SetFlag<&Options::version>},
};

}  // namespace

std::span<const OptionRow> OptionRows() { return kOptions; }

std::variant<Options, std::string> ParseArguments(std::span<const std::string_view> args) {
  Options o;
  int seen[std::size(kOptions)] = {};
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
    if (index == std::size(kOptions)) return "unknown option \"" + EscapedText(name) + "\"";
    const OptionRow& row = kOptions[index];
    if (seen[index] == row.most) {
      return std::string(name) + (row.most == 1 ? " given twice" : " given too often");
    }
    if (seen[index]++ == 0) o.given.push_back(index);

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

namespace {

// The first option given outside `mode`, or none.
const OptionRow* OutsideMode(const Options& o, RunMode mode) {
  for (const std::size_t index : o.given) {
    if ((kOptions[index].modes & mode) == 0) return &kOptions[index];
  }
  return nullptr;
}

}  // namespace

// The rules of pairs come first, in the order that picks their messages;
// what they leave, an option outside the run's mode, is the last rule.
std::optional<std::string> CheckCombination(const Options& o) {
  if (o.help || o.version) return std::nullopt;
  if (o.bom && o.format != "csv") return "--bom goes with --format csv";
  const bool study = o.format != "text" || !o.vary.empty() || o.plot || o.checks || o.cases ||
                     o.columns || o.si || o.design;
  if (o.properties || o.at || o.atPressure) {
    if (o.at && o.atPressure) return "--at and --at-pressure do not go together";
    if (o.properties == "--list") {
      if (o.at || o.atPressure || !o.operands.empty() ||
          OutsideMode(o, kPropertiesMode) != nullptr || o.sampleSi) {
        return "--properties --list takes only --format";
      }
      return o.format == "case" ? std::optional<std::string>("--format case goes with --design")
                                : std::nullopt;
    }
    if (!o.properties || (!o.at && !o.atPressure)) {
      return o.atPressure ? "--properties and --at-pressure go together"
                          : "--properties and --at go together";
    }
    if (!o.operands.empty() || o.sample || o.water || o.fluid || o.table || o.date || o.pdf ||
        o.fin || !o.vary.empty() || o.plot || o.checks || o.strict) {
      return "--properties takes only --at or --at-pressure, --si and --format";
    }
    if (o.format == "case") return "--format case goes with --design";
    if (o.format == "jsonl") return "--format jsonl goes with a study";
    if (OutsideMode(o, kPropertiesMode) != nullptr) {
      return "--properties takes only --at or --at-pressure, --si and --format";
    }
    return std::nullopt;
  }
  if (o.sample) {
    if (!o.operands.empty()) return "--sample takes no case file";
    if (o.pdf) return "--pdf does not go with --sample";
    if (o.table || o.date) return "--table and --date do not go with --sample";
    if (study) return "--format, --vary, --plot, --checks and --design do not go with --sample";
    if (o.water) return "--water does not go with --sample";
    if (o.fluid) return "--fluid does not go with --sample";
    if (o.strict) return "--strict does not go with --sample";
    if (const OptionRow* stray = OutsideMode(o, kSampleMode)) {
      return std::string(stray->name) + " does not go with --sample";
    }
    return std::nullopt;
  }
  if (o.convert) {
    if (o.operands.size() != 1) return "--convert takes one case file";
    if (study || OutsideMode(o, kConvertMode) != nullptr) {
      return "--convert takes only one case file";
    }
    return std::nullopt;
  }
  if (o.fin || o.sampleSi) return "--fin and --si go with --sample";
  if (o.operands.empty()) return "no case file given";
  if (std::count(o.operands.begin(), o.operands.end(), "-") > 1) {
    return "the standard input (-) given twice";
  }
  if (o.table && (o.format != "text" || !o.vary.empty())) {
    return "--table goes with --format text and without --vary";
  }
  if (o.pdf && (o.format != "text" || !o.vary.empty() || o.operands.size() > 1)) {
    return "--pdf takes one case file, --format text and no --vary";
  }
  if (o.plot && (o.vary.empty() || o.operands.size() > 1)) {
    return "--plot goes with --vary and one case file";
  }
  if (o.design) {
    if (!o.adjust) return "--design needs --adjust Nt|TL|Win";
    if (o.operands.size() > 1 || !o.vary.empty() || o.cases || o.plot || o.pdf) {
      return "--design takes one case file, without --vary, --with, --cases, --plot and --pdf";
    }
    if (o.format == "jsonl") return "--format jsonl goes with a study";
  } else if (o.adjust || o.margin || o.save || o.format == "case") {
    return "--adjust, --margin, --save and --format case go with --design";
  } else if (!o.limits.empty()) {
    return "--max goes with --design";
  }
  if (o.cases && !o.vary.empty()) return "--cases does not go with --vary or --with";
  if (o.plot && o.cases) return "--plot goes with --vary, not with --cases";
  if (o.plotY && !o.plot) return "--plot-y goes with --plot";
  // The mode as Rate() picks it.
  const bool studied = o.format != "text" || !o.vary.empty() || o.cases || o.columns;
  const RunMode mode = o.design ? kDesignMode : studied ? kStudyMode : kRateMode;
  if (const OptionRow* stray = OutsideMode(o, mode)) {
    return std::string(stray->name) +
           (mode == kStudyMode ? " does not go with a study (--vary, --cases, --columns, csv, json)"
                               : " does not go with --design");
  }
  return std::nullopt;
}

}  // namespace kettle::cli
