#include "cli/help.h"

#include <algorithm>
#include <string_view>

#include "calc/check_inputs.h"
#include "calc/input_fields.h"
#include "cases/case_file.h"
#include "cli/kettle_calc.h"
#include "cli/options.h"
#include "studies/study.h"

namespace kettle::cli {

// One line per case-file key: key, control number, meaning, unit.
//   "  Km             6   tube wall thermal conductivity           kcal/mhC | W/mK"
namespace {

std::string KeyTable() {
  const auto keys = CaseFileKeys();
  std::size_t keyWidth = 0, meaningWidth = 0;
  for (const CaseFileKey& k : keys) {
    keyWidth = std::max(keyWidth, k.key.size());
    meaningWidth = std::max(meaningWidth, k.meaning.size());
  }
  const auto padded = [](std::string s, std::size_t width) {
    s.resize(std::max(s.size(), width), ' ');
    return s;
  };
  std::string table;
  for (const CaseFileKey& k : keys) {
    std::string line = "  " + padded(std::string(k.key), keyWidth + 1) +
                       padded(std::to_string(k.control), 4) + std::string(k.meaning);
    if (k.unit != nullptr && !k.unit->engineering.empty()) {
      line = padded(line, 2 + keyWidth + 1 + 4 + meaningWidth + 1);
      line += k.unit->engineering;
      if (k.unit->si != k.unit->engineering) line += " | " + std::string(k.unit->si);
    }
    table += line + "\n";
  }
  return table;
}

}  // namespace

std::string WrappedText(std::string_view lead, std::string_view text, std::size_t indent,
                        std::size_t width) {
  std::string wrapped(lead);
  std::size_t lineStart = 0;
  bool first = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (word.empty()) continue;
    // Columns, not bytes: a UTF-8 character takes one.
    const auto columns = [](std::string_view t) {
      return static_cast<std::size_t>(
          std::count_if(t.begin(), t.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    if (!first &&
        columns(std::string_view(wrapped).substr(lineStart)) + 1 + columns(word) > width) {
      wrapped += '\n';
      lineStart = wrapped.size();
      wrapped.append(indent, ' ');
    } else if (!first) {
      wrapped += ' ';
    }
    wrapped += word;
    first = false;
  }
  return wrapped;
}

namespace {

// The second opinion's columns follow its correlations.
std::string OpinionColumnsText() {
  std::string keys;
  for (const StudyColumn& c : StudyColumns({})) {
    if (c.group == ColumnGroup::BoilingOpinion) keys += "\"" + c.key + "\", ";
  }
  keys.resize(keys.size() - 2);
  return WrappedText("",
                     keys +
                         " (json: the objects \"vapour_space\" and \"boiling_opinion\", under the "
                         "csv's keys and in the table's units like every other figure).",
                     0, 78) +
         "\n";
}

}  // namespace

std::string HelpText() {
  std::string h =
      "Usage: kettle-calc [--table] [--date YY/MM/DD] [--pdf FILE] CASE\n"
      "       kettle-calc [--format text|csv|json|jsonl] [--checks] [--strict]\n"
      "                   [--units engineering|si]\n"
      "                   [--vary KEY=FROM:TO:STEP [--with KEY=...]...]... | [--cases FILE.csv]\n"
      "                   [--columns KEY,...] [--jobs N] [--max-cases N|none]\n"
      "                   [--plot FILE.svg|FILE.png]\n"
      "                   [--water shell|tube|both] [--fluid shell|tube|both] CASE...\n"
      "       kettle-calc --design Qk=VALUE --adjust Nt|TL|Win [--margin PCT] [--save FILE]\n"
      "                   [--max Ut=VALUE] [--max DPt=VALUE] [--format text|csv|json|case] CASE\n"
      "       kettle-calc --sample steam|sensible [--fin] [--si]\n"
      "       kettle-calc --convert si|engineering CASE\n"
      "       kettle-calc --properties water|NAME|MIXTURE --at T | --at-pressure P [--si]\n"
      "                   [--format text|csv|json]\n"
      "       kettle-calc --properties --list [--format text|csv|json]\n"
      "       kettle-calc --help | --version\n"
      "\n"
      "Rates the kettle reboiler of the case file CASE with the checks and the\n"
      "calculation of kettle-reboiler, and prints the detailed calculation report\n"
      "to standard output: the SI layout when the case's UnitSys is 2, the\n"
      "engineering-units layout otherwise. CASE may be /dev/stdin, or - for the\n"
      "standard input.\n"
      "\n"
      "Several case files are rated in turn, in one run. --vary rates each case\n"
      "for every text of KEY: FROM, FROM+STEP, ... up to TO (downwards where TO is\n"
      "below FROM: TL=3000:1000:500), or the listed texts; KEY is any case-file\n"
      "key, Dshell, ShellFluid, Pc, M and Rp included (in --with and --cases too);\n"
      "x:NAME=FROM:TO:STEP varies the mole fraction of the member NAME of the\n"
      "boiling liquid's mixture (x:propane=0.1:0.9:0.1), the other members scaled\n"
      "so that the fractions still sum to 1 (--vary and --with only);\n"
      "with two --vary the second runs inside the first; --with KEY=... takes its\n"
      "texts together with the --vary before it (--vary Di=15,20 --with Do=17,22\n"
      "rates 15/17 and 20/22); values whose product makes more than 100000000\n"
      "cases are refused as a mistake unless --max-cases moves or lifts the bound.\n"
      "--cases FILE.csv rates the case once per row of a csv table whose header\n"
      "names case-file keys, each row's texts typed over the case. Text output is\n"
      "then a table of one row per case; csv has one header row and one row per\n"
      "case, json one object per case. Every column is in one\n"
      "unit system, the first case's or the one --units names; the inputs are the\n"
      "numbers the calculation reads (json keeps the typed texts under \"typed\"),\n"
      "the outcome tells how a result was reached (given, damped retry or outlet\n"
      "search, with the fallbacks tried), and a figure that does not apply to a\n"
      "case is empty (json: null): Dvt in sensible heating, Win in steam heating,\n"
      "Rei, Pri and Ut in steam heating, Wt in sensible heating. Numbers have \".\"\n"
      "decimals and are the shortest text that reads back to the stored value.\n"
      "--columns picks the columns by their keys (the csv header without its\n"
      "unit): any input, Dshell, ShellFluid, Pc, M, Rp (shown only when named),\n"
      "\"case\", \"vary KEY\", \"outcome\", \"message\", \"passes\",\n"
      "\"retry\", \"reached\", \"search\", \"evaluations\", any result, \"q\",\n"
      "\"q_max_flat\", \"q_max_bundle\", \"bundle_factor\", \"q/q_max_bundle\",\n"
      "\"warnings\" and the design figures \"design_adjust\", \"design_answer\",\n"
      "\"design_duty\", \"design_below\", \"design_margin\", \"design_ratings\",\n"
      "\"design_stops_in_bracket\".\n"
      "The heat-flux margin is q = Qk/As against Zuber's maximum times Palen's\n"
      "bundle factor; above 70 % the bundle is near its limit. The warnings name\n"
      "inputs the checks accept but that look mistyped (a layout angle of the\n"
      "other layout, Di >= Do, a negative length, count or flow, Pz <= 1, a\n"
      "surface tension typed in N/m, a property more than 5 % (pressure,\n"
      "densities, heat capacity, latent heat) or 25 % (the others) from the value\n"
      "of the fluid ShellFluid, TubeFluid or a fluid-name field names: 水, water,\n"
      "a library component or a mixture)\n"
      "and a heat balance that the iteration left open (Qk/Qt or Qs/Qk 0.1 % or\n"
      "more from 1, by how much); they change nothing of the calculation.\n"
      "The vapour space is sized by Sinnott's rules (Coulson & Richardson Vol. 6):\n"
      "vapour at the liquid surface at most 0.2((rhoL-rhov)/rhov)^0.5 m/s, a\n"
      "freeboard of 0.25 m; the liquid 50 mm above the bundle, the bundle 50 mm\n"
      "above the shell bottom. Mostinski and Cooper at q = Qk/As stand beside Hs\n"
      "where the boiling liquid's Pc (and M) are known; KO with the tube wall\n"
      "Do ln(Do/Di)/(2 Km) beside the model's KO. A shell of Dshell passes, is near\n"
      "(freeboard under 275 mm, or surface velocity above 90 % of the allowed) or\n"
      "fails; a shell at or below the liquid level fails (no surface velocity).\n"
      "Where the vapour space of Dshell fails or the heat-flux margin is above\n"
      "70 %, the report ends with one note line that names them (with --pdf the\n"
      "--checks lines follow the report on paper); --strict makes it status 6.\n"
      "In csv and json: \"vapour_space\",\n"
      "\"shell\", \"liquid_level\", \"freeboard\", \"surface_velocity\",\n"
      "\"surface_velocity_limit\", \"surface_velocity/limit\", \"vapour_space_governs\"\n"
      "(freeboard, entrainment or liquid_level), \"vapour_space_meets\",\n"
      "\"vapour_space_state\" (pass, near or fail; empty for the smallest shell),\n" +
      OpinionColumnsText() +
      "\n"
      "--water fills the properties of the boiling side (shell: Ps, Cs, Ks, Be, Ds,\n"
      "Dvs, Hfs, Vs, Bv as saturated water at Tso) or of the heating side (tube: Ct,\n"
      "Kt, Dt, Dvt, Hft, Vt as saturated steam and condensate at Tti; in sensible\n"
      "heating Ct, Kt, Dt, Vt as liquid water at Tti) from the water tables\n"
      "(IAPWS-IF97 with R12-08, R15-11, R1-76), as texts in the case's unit system,\n"
      "after --vary has set its texts: a study of Tso or Tti keeps its properties\n"
      "consistent. The tables hold saturated water from 0.01 ℃ (273.16 K) up to the\n"
      "critical point 373.946 ℃ (647.096 K), which is not included, and liquid water\n"
      "in sensible heating from 0 to 350 ℃, the bounds holding for the typed\n"
      "number. A temperature outside the tables is the case's message (2).\n"
      "\n"
      "--properties water prints the saturated set at --at T (℃, K with --si) or at\n"
      "--at-pressure P (kg/cm2 absolute, the unit of Ps, or MPa with --si; from the\n"
      "triple point's 611.657 Pa up to 22.064 MPa, not included); the heading shows\n"
      "the typed value and the saturation temperature. Within 0.04 mK of the\n"
      "critical point IF97's region 3 gives no two phases and the set is refused.\n"
      "--properties NAME prints a component of the library the same way (toluene,\n"
      "n-butane, トルエン; --properties --list names them), a value outside its\n"
      "correlation's range printed as refused with that range; a MIXTURE such as\n"
      "\"propane 0.3, n-butane 0.7\" (mole fractions; \"mass: ...\" for mass ones)\n"
      "prints the liquid at its bubble point with its bubble and dew temperatures\n"
      "(Raoult's law, the ideal-solution limit; a warning line where a polar\n"
      "component, 1 D and above, meets a non-polar one: the points can be far off).\n"
      "\n"
      "--design rates the case for Nt = 1, 2, 4, ... (TL from 100 mm, Win from\n"
      "0.001 t/h) until the duty is met, then halves the bracket: the answer is\n"
      "the smallest tube count, the shortest tube length (to 1 mm) or the smallest\n"
      "flow (4 significant digits) of that bracket whose rating ends in a result\n"
      "with Qk >= VALUE * (1 + PCT/100) (compared in binary32, as Qk is held),\n"
      "and within every --max (Ut in m/s, DPt in mmH2O or Pa in SI, as the Result\n"
      "form shows them); bounds Nt 1-100000, TL 100-30000 mm, Win 0.001-10000 t/h.\n"
      "A rating that stops is never the answer. Where the duties rated in the\n"
      "bracket do not rise with the value (near a pinch) or a rating stopped, the\n"
      "bracket is scanned up from its lower end, at most 1000 ratings (their count\n"
      "on standard error when it is a terminal); the design line says when the\n"
      "duty is met below a value that does not meet it, and when the bound stopped\n"
      "the scan (a smaller value may then meet it). Output: the\n"
      "report (or --table) of the sized case and the design line, or its csv or\n"
      "json row with the design figures, or (--format case) the sized case file.\n"
      "\n"
      "Options:\n";
  std::size_t width = 0;
  for (const OptionRow& s : OptionRows()) {
    width = std::max(width, s.name.size() + (s.value.empty() ? 0 : s.value.size() + 1));
  }
  for (const OptionRow& s : OptionRows()) {
    std::string left(s.name);
    if (!s.value.empty()) left += " " + std::string(s.value);
    h += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(s.help) + "\n";
  }
  h += "\n"
       "Case file: UTF-8 text, one \"Key = text\" a line; blank lines and lines whose\n"
       "first character other than a blank is \"#\" are ignored. The text is what\n"
       "would be typed into the field: exactly one blank after \"=\" is dropped and\n"
       "the rest of the line is kept as it stands, so \"TL =  2000\" gives \" 2000\".\n"
       "A key that is not given leaves its field empty; an unknown or repeated key\n"
       "is an error, and so is a NUL byte. The keys, the number of the field each\n"
       "one fills, what the field holds and its unit (in engineering units | in SI\n"
       "units):\n";
  h += KeyTable();
  h += "Keys for the checks only (no field of the form):\n";
  for (const CheckKey& k : kCheckKeys) {
    std::string line = "  " + std::string(k.key);
    line.resize(17, ' ');
    line += std::string(k.meaning);
    if (!k.engineering.empty()) {
      line.resize(std::max<std::size_t>(line.size() + 1, 17 + 48), ' ');
      line += std::string(k.engineering);
      if (k.si != k.engineering) line += " | " + std::string(k.si);
    }
    h += line + "\n";
  }
  h += "The numbers are those of the EDIT fields of the input form; 90 to 92 are\n"
       "fields of the unit dialog. Win and Dvt both name EDIT23: the heating flow\n"
       "when HeatMode is 2, the steam density otherwise.\n"
       "\n"
       "Exit status:\n";
  for (const CliStatusRow& row : kCliStatuses) {
    h += WrappedText("  " + std::to_string(row.status) + "  ", row.text, 5, kHelpWidth) + "\n";
  }
  h += "Nothing is written to standard output unless the whole output is ready,\n"
       "but a study in csv, json or jsonl (without --plot) is written as its cases\n"
       "are rated, in case order: interrupted (SIGINT, SIGTERM) it leaves the rows\n"
       "written so far whole and ends with 128 + the signal number (130, 143).\n"
       "Such a study holds only the rows being rated and written, whatever its\n"
       "number of cases (no cap but --max-cases, a guard against an accidental\n"
       "product of --vary ranges); a text table or a --plot holds every row.\n"
       "With several cases the status is the highest of the cases'; a table, csv or\n"
       "json shows every case, its message in place of its results.\n"
       "Status 1 also when the output cannot be written: standard output (a full\n"
       "disk, a closed pipe), the PDF file, the plot file or the --save file (the\n"
       "message names it); a FIFO that no one reads is refused, not waited on.\n"
       "A file named by --save, --pdf or --plot is written whole or not at all: an\n"
       "old file of that name then stays as it was. Standard output on a file that\n"
       "fills up keeps the whole lines that went in.\n"
       "A case file over 16 MiB or with a line over 64 KiB is refused with status 1.\n";
  return h;
}

}  // namespace kettle::cli
