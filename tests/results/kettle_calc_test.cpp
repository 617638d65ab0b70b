// kettle-calc run in-process: arguments, exit statuses, what goes to which
// stream.
#include "cli/kettle_calc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/sample_case.h"
#include "cases/case_file.h"
#include "studies/design.h"
#include "tests/pinched_cases.h"
#include "tests/write_faults.h"
#include "tool_run.h"

namespace kettle {
namespace {

// The sample case file of `kind` with some of its lines replaced (a key
// given twice would be refused).
std::string SampleFile(const char* kind, std::initializer_list<std::string_view> changed = {}) {
  ToolRun run = RunTool({"--sample", kind});
  EXPECT_EQ(run.status, 0);
  for (const std::string_view line : changed) {
    const std::string key(line.substr(0, line.find(' ')));
    const std::size_t at = run.out.find("\n" + key + " =");
    run.out.erase(at + 1, run.out.find('\n', at + 1) - at);
    run.out += std::string(line) + "\n";
  }
  return run.out;
}

struct UsageCase {
  std::vector<std::string_view> args;
  const char* message;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.message; }

class Usage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(Usage, IsRefusedWithStatusOneAndNothingOnStandardOutput) {
  const ToolRun run = RunTool(GetParam().args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "kettle-calc: " + std::string(GetParam().message) + "\nTry 'kettle-calc --help'.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Usage,
    ::testing::Values(
        UsageCase{{}, "no case file given"},
        UsageCase{{"-", "a.case", "-"}, "the standard input (-) given twice"},
        UsageCase{{"--foo", "a.case"}, "unknown option \"--foo\""},
        UsageCase{{"-t", "a.case"}, "unknown option \"-t\""},
        UsageCase{{"a.case", "--date"}, "--date needs a value (YY/MM/DD)"},
        UsageCase{{"--date", "2024-05-17", "a.case"},
                  "--date wants YY/MM/DD, e.g. 24/05/17 (got \"2024-05-17\")"},
        UsageCase{{"--date=24/13/01", "a.case"},
                  "--date wants YY/MM/DD, e.g. 24/05/17 (got \"24/13/01\")"},
        UsageCase{{"--date", "24/05/00", "a.case"},
                  "--date wants YY/MM/DD, e.g. 24/05/17 (got \"24/05/00\")"},
        UsageCase{{"--table=yes", "a.case"}, "--table takes no value"},
        UsageCase{{"--table", "--table", "a.case"}, "--table given twice"},
        UsageCase{{"--sample", "water"}, "--sample wants steam or sensible (got \"water\")"},
        UsageCase{{"--sample", "steam", "a.case"}, "--sample takes no case file"},
        UsageCase{{"--sample", "steam", "--table"}, "--table and --date do not go with --sample"},
        UsageCase{{"--si", "a.case"}, "--fin and --si go with --sample"},
        UsageCase{{"--format", "xml", "a.case"},
                  "--format wants text, csv, json, jsonl or case (got \"xml\")"},
        UsageCase{{"--format", "csv", "--table", "a.case"},
                  "--table goes with --format text and without --vary"},
        UsageCase{{"--vary", "TL=1:2:1", "--table", "a.case"},
                  "--table goes with --format text and without --vary"},
        UsageCase{{"--vary", "TL=1,2", "--vary", "Nt=1", "--vary", "Pz=1", "a.case"},
                  "--vary given too often"},
        UsageCase{{"--vary", "Dvt=1,2", "--vary", "Win=3", "a.case"},
                  "--vary Dvt and Win name the same field"},
        UsageCase{{"--vary", "Length=1,2", "a.case"}, "--vary Length=1,2: unknown key \"Length\""},
        UsageCase{{"--pdf", "x.pdf", "a.case", "b.case"},
                  "--pdf takes one case file, --format text and no --vary"},
        UsageCase{{"--plot", "x.svg", "a.case"}, "--plot goes with --vary and one case file"},
        UsageCase{{"--plot", "x.pdf", "a.case"},
                  "--plot wants a FILE ending in .svg or .png (got \"x.pdf\")"},
        UsageCase{{"--sample", "steam", "--checks"},
                  "--format, --vary, --plot, --checks and --design do not go with --sample"},
        UsageCase{{"--with", "Do=17,22", "a.case"}, "--with Do needs a --vary before it"},
        UsageCase{{"--vary", "Di=15,20", "--with", "Do=17", "a.case"},
                  "--with Do has 1 values, --vary Di 2"},
        UsageCase{{"--vary", "Di=15,20", "--with", "Di=17,22", "a.case"},
                  "--vary Di and Di name the same field"},
        UsageCase{{"--cases", "c.csv", "--vary", "TL=1,2", "a.case"},
                  "--cases does not go with --vary or --with"},
        UsageCase{{"--units", "imperial", "a.case"},
                  "--units wants engineering or si (got \"imperial\")"},
        UsageCase{{"--jobs", "0", "a.case"}, "--jobs wants a number from 1 to 1024 (got \"0\")"},
        UsageCase{{"--design", "150000", "a.case"}, "--design wants Qk=VALUE (got \"150000\")"},
        UsageCase{{"--design", "Qk=150000", "a.case"}, "--design needs --adjust Nt|TL|Win"},
        UsageCase{{"--adjust", "Do", "a.case"}, "--adjust wants Nt, TL or Win (got \"Do\")"},
        UsageCase{{"--adjust", "Nt", "a.case"},
                  "--adjust, --margin, --save and --format case go with --design"},
        UsageCase{{"--format", "case", "a.case"},
                  "--adjust, --margin, --save and --format case go with --design"},
        UsageCase{
            {"--design", "Qk=1", "--adjust", "Nt", "a.case", "b.case"},
            "--design takes one case file, without --vary, --with, --cases, --plot and --pdf"},
        UsageCase{{"--design", "Qk=1", "--adjust", "Nt", "--margin", "5%", "a.case"},
                  "--margin wants a number (got \"5%\")"},
        UsageCase{{"--max", "Ut=2", "a.case"}, "--max goes with --design"},
        UsageCase{{"--design", "Qk=1", "--adjust", "Nt", "--max", "Qk=5", "a.case"},
                  "--max wants Ut=VALUE or DPt=VALUE above 0 (got \"Qk=5\")"},
        UsageCase{{"--design", "Qk=1", "--adjust", "Nt", "--max", "DPt=-1", "a.case"},
                  "--max wants Ut=VALUE or DPt=VALUE above 0 (got \"DPt=-1\")"},
        UsageCase{{"--design", "Qk=1", "--adjust", "Nt", "--max", "Ut=", "a.case"},
                  "--max wants Ut=VALUE or DPt=VALUE above 0 (got \"Ut=\")"},
        UsageCase{{"--bom", "a.case"}, "--bom goes with --format csv"},
        UsageCase{{"--bom", "--format", "json", "a.case"}, "--bom goes with --format csv"},
        UsageCase{{"--bom", "--properties", "water", "--at", "60"}, "--bom goes with --format csv"},
        UsageCase{{"--\x1b[2J", "a.case"}, "unknown option \"--\\x1B[2J\""},
        UsageCase{{"--date", "24/05/1\x07", "a.case"},
                  "--date wants YY/MM/DD, e.g. 24/05/17 (got \"24/05/1\\x07\")"},
        UsageCase{{"--sample",
                   "st\xff"
                   "eam"},
                  "--sample wants steam or sensible (got \"st\\xFFeam\")"}));

TEST(Help, ExplainsEveryOptionTheCaseFileAndTheExitStatuses) {
  const ToolRun run = RunTool({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(
      run.out.starts_with("Usage: kettle-calc [--table] [--date YY/MM/DD] [--pdf FILE] CASE\n"));
  for (const char* text :
       {"  --table ", "  --date YY/MM/DD ", "  --sample steam|sensible ", "  --fin ", "  --si ",
        "  --help ", "  --version ", "\"TL =  2000\" gives \" 2000\"",
        "\n  Km             6   tube wall thermal conductivity         kcal/mhC | W/mK\n",
        "\n  Win            23  heating-side flow (HeatMode 2)         t/h\n",
        "\n  UnitSys        92  1 engineering, 2 SI units\n",
        "\n  ShellFluidName 91  name of the boiling (shell-side) fluid\n",
        "  4  an arithmetic fault"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

TEST(Help, ListsEveryCaseFileKeyWithItsFieldOnALineOfItsOwn) {
  const std::string help = RunTool({"--help"}).out;
  for (const CaseFileKey& k : CaseFileKeys()) {
    const std::size_t at = help.find("\n  " + std::string(k.key) + " ");
    ASSERT_NE(at, std::string::npos) << k.key;
    const std::string line = help.substr(at + 1, help.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find(" " + std::to_string(k.control) + " "), std::string::npos) << line;
    EXPECT_NE(line.find(k.meaning), std::string::npos) << line;
    EXPECT_LE(line.size(), 79u) << line;
  }
}

TEST(Help, ExplainsTheStudiesAndTheOutputFailures) {
  const ToolRun run = RunTool({"--help"});
  for (const char* text :
       {"  --format text|csv|json|jsonl|case ", "  --vary KEY=FROM:TO:STEP ",
        "  --with KEY=FROM:TO:STEP ", "  --cases FILE.csv ", "  --columns KEY,... ",
        "  --design Qk=VALUE ", "  5  --design: no value within the bounds meets the duty",
        "  --max KEY=VALUE ", "[--max Ut=VALUE] [--max DPt=VALUE]", "  --plot FILE ", "  --checks ",
        "  -h ", "- for the\nstandard input", "Status 1 also when the output cannot be written",
        "over 16 MiB", "64 KiB", "written whole or not at all", "128 + the signal number"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

// The scan's bound as the design search holds it, words wrapped as they come.
TEST(Help, StatesTheBoundOfTheDesignScan) {
  std::string help = RunTool({"--help"}).out;
  std::replace(help.begin(), help.end(), '\n', ' ');
  EXPECT_NE(help.find("at most " + std::to_string(kDesignScanRatings) + " ratings"),
            std::string::npos);
}

TEST(Help, TheShortFormIsTheLongOne) {
  EXPECT_EQ(RunTool({"-h"}).out, RunTool({"--help"}).out);
  EXPECT_EQ(RunTool({"-h"}).status, 0);
}

TEST(Version, IsTheProjectVersion) {
  const ToolRun run = RunTool({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, std::string("kettle-calc ") + KETTLE_VERSION + "\n");
}

// The program's own outputs are C streams: an output that cannot take the
// text (a full disk) is an error of the run, whatever it printed.
TEST(StandardOutput, ThatCannotBeWrittenEndsTheRunWithStatusOne) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* messages = std::tmpfile();
  ASSERT_NE(messages, nullptr);
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"--sample", "sensible"},
        std::vector<std::string_view>{"--version"}}) {
    FileOutput out(full);
    FileOutput err(messages);
    EXPECT_EQ(RunKettleCalc(args, out, err, "99/12/31"), kCliUsageError) << args[0];
    std::clearerr(full);
  }
  std::fclose(full);
  std::rewind(messages);
  std::string said(256, '\0');
  said.resize(std::fread(said.data(), 1, said.size(), messages));
  std::fclose(messages);
  EXPECT_EQ(said,
            "kettle-calc: cannot write to standard output\n"
            "kettle-calc: cannot write to standard output\n");
}

TEST(Sample, EachVariantReadsBackAsTheSampleTexts) {
  for (const SampleVariant& variant : kSampleVariants) {
    SCOPED_TRACE(SampleVariantName(variant));
    std::vector<std::string_view> args = {"--sample",
                                          variant.heating == Heating::Steam ? "steam" : "sensible"};
    if (variant.tubes == Tubes::Fin) args.push_back("--fin");
    if (variant.units == Units::Si) args.push_back("--si");
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0);
    CaseFileOutcome read = ParseCaseFile(run.out, "sample");
    ASSERT_TRUE(std::holds_alternative<FormTexts>(read));
    const FormTexts& texts = std::get<FormTexts>(read);
    const FormTexts sample = SampleFormTexts(variant);
    for (const CaseFileKey& k : CaseFileKeys()) {
      const auto n = static_cast<std::size_t>(k.control);
      EXPECT_EQ(texts.edit[n], sample.edit[n]) << k.key;
    }
  }
}

TEST(Rate, PrintsTheReportWithTheGivenOrTodaysDate) {
  const CaseFile file("rate_date.case", SampleFile("sensible"));
  const ToolRun dated = RunTool({"--date", "24/05/17", file.path()});
  EXPECT_EQ(dated.status, 0);
  EXPECT_EQ(dated.err, "");
  const std::vector<std::string> lines = Lines(dated.out);
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines[5], "                                                           日付(24/05/17)");

  const ToolRun today = RunTool({file.path()}, "01/02/03");
  EXPECT_EQ(Lines(today.out)[5],
            "                                                           日付(01/02/03)");
}

TEST(Rate, TheTableOptionPrintsTheScreenTableWithTheFluidNames) {
  const CaseFile file("rate_table.case",
                      SampleFile("steam", {"TubeFluidName = 水蒸気", "ShellFluidName = 水"}));
  const ToolRun run = RunTool({"--table", file.path()});
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[2], "               【管内側流体名】：水蒸気");
  EXPECT_EQ(lines[3], "　             【ｼｪﾙ側 流体名】：水");
}

TEST(Rate, ARunSettledInTheDampedRetryPrintsItsNoteAndExitsZero) {
  // 400 tubes 3000 mm long for 10 t/h.
  const CaseFile file("rate_retry.case",
                      SampleFile("sensible", {"TL =  3000", "Nt =  400", "Win =  10"}));
  const std::string note = "　　※ 出口温度の更新を減衰させて収束（ω=0.5、193 回）";
  for (bool table : {false, true}) {
    SCOPED_TRACE(table ? "table" : "report");
    const ToolRun run =
        table ? RunTool({"--table", file.path()}) : RunTool({"--date", "24/05/17", file.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    // The report's 60 lines or the table's 29, then the note.
    ASSERT_EQ(lines.size(), table ? 30u : 61u);
    EXPECT_EQ(lines.back(), note);
    EXPECT_EQ(lines[lines.size() - 2],
              table ? "       　 Qk= 323716.44(overall)    Qk/Qt=1.000001" : "");
  }
}

TEST(Rate, TheSiUnitSystemSelectsTheSiLayout) {
  const CaseFile file("rate_si.case", SampleFile("sensible", {"UnitSys = 2"}));
  const ToolRun run = RunTool({file.path()});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("[kg/s]"), std::string::npos);
}

// The report writes its duties as kcal/h x 1.163 x 0.001 (binary32 factors),
// the screen table as the Result form shows them, x 1.163 / 1000: for this
// case the two part in the last printed digit.
TEST(Rate, TheSiReportsDutiesCarryItsLayoutsFactors) {
  const std::string file = KETTLE_TEST_CASES "/si_last_digit.case";
  const ToolRun report = RunTool({"--date", "24/05/17", file});
  const ToolRun table = RunTool({"--table", file});
  ASSERT_EQ(report.status, 0);
  ASSERT_EQ(table.status, 0);
  const std::vector<std::string> lines = Lines(report.out);
  // The 60 lines of a plain tube in sensible heating, then the retry's note.
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(lines[39], "         交換熱量　　　 　[kW]　　　      ……… Q=7440.35 ………");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 56, lines.begin() + 59),
            (std::vector<std::string>{
                "         Qt=7440.39941(inside)      Qt/Qs=1.000000",
                "         Qs=7440.39990(outside)     Qs/Qk=1.000007",
                "         Qk=7440.34521(overall)     Qk/Qt=0.999993",
            }));
  const std::vector<std::string> shown = Lines(table.out);
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "     │交換熱量　　│　  kW    │        Q=7440.34         │"),
            shown.end());
  EXPECT_NE(
      std::find(shown.begin(), shown.end(), "       　Qk=7440.34473(overall)   Qk/Qt=0.999993"),
      shown.end());
}

struct FailureCase {
  const char* what;
  const char* kind;
  const char* changedLine;
  int status;
  const char* err;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class Failure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failure, GivesItsStatusAndMessageAndNothingOnStandardOutput) {
  const FailureCase& c = GetParam();
  const CaseFile file("failure.case", SampleFile(c.kind, {c.changedLine}));
  const ToolRun run = RunTool({file.path()});
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Failure,
    ::testing::Values(
        FailureCase{"an input check", "sensible", "TL =", 2,
                    "　　 　 ★ 管長さをセットしてください\n"},
        FailureCase{"the temperature order", "steam", "Tsi =  70", 2,
                    "    !! 蒸発側出側温度は入側と同じか、高くセットしてください !!\n"},
        FailureCase{"the stop of the calculation", "sensible", "Win =  0.001", 3,
                    "       加熱側流量が足りないか、伝熱面積が高すぎます。\n"},
        FailureCase{"an arithmetic fault", "sensible", "Pz =  1", 4, "calc:boiling エラー [11]\n"},
        FailureCase{"a numeric overflow in a field", "steam", "TL =  1E39", 4,
                    "input:EDIT1 エラー [6]\n"},
        FailureCase{"a field that is not wholly a number", "sensible", "TL =  2,000", 2,
                    "★ 伝熱管長さ（mm）の「2,000」を数値として読めません\n"}));

TEST(Rate, SeveralFilesGiveTheirReportsInTurn) {
  const CaseFile a("several_a.case", SampleFile("sensible"));
  const CaseFile b("several_b.case", SampleFile("steam", {"UnitSys = 2"}));
  const ToolRun both = RunTool({"--table", a.path(), b.path()});
  EXPECT_EQ(both.status, 0);
  EXPECT_EQ(both.err, "");
  EXPECT_EQ(both.out, RunTool({"--table", a.path()}).out + RunTool({"--table", b.path()}).out);
}

TEST(Rate, WithSeveralFilesACaseMessageNamesItsFileAndTheOthersArePrinted) {
  const CaseFile good("several_good.case", SampleFile("sensible"));
  const CaseFile bad("several_bad.case", SampleFile("sensible", {"TL ="}));
  const ToolRun run = RunTool({"--table", bad.path(), good.path()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, RunTool({"--table", good.path()}).out);
  EXPECT_EQ(run.err, bad.path() + ": 　　 　 ★ 管長さをセットしてください\n");
}

TEST(Rate, AFileThatCannotBeReadStopsTheRunBeforeAnyCase) {
  const CaseFile good("unread_good.case", SampleFile("sensible"));
  const ToolRun run = RunTool({good.path(), "/nonexistent/x.case"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kettle-calc: /nonexistent/x.case: cannot read: No such file or directory\n");
}

// The sensible sample: Ws 266.7123 kg/h of vapour at 0.3 kg/m3 over 983
// kg/m3, TB 0.22320 m, TL 2 m. Level 0.05 + 0.22320 + 0.05 = 0.3232 m; the
// freeboard sets D = 0.5732 m; surface 2 (0.3232 · 0.25)^0.5 · 2 = 1.13701
// m2, velocity 0.074087 / 0.3 / 1.13701 = 0.2172 m/s against 0.2 (982.7 /
// 0.3)^0.5 = 11.4467 m/s, 1.9 %. Water's constants at Ps 1 kg/cm2
// (98066.5 Pa), q = 16357.7 W/m2: Mostinski 2666.36 W/m2K = 2292.7
// kcal/m2hC, ×1.17 of Hs 1963.92; Cooper (M 18.015268, Rp 1 µm) 2812.998
// W/m2K = 2418.7 kcal/m2hC, ×1.23 (python3, from the published forms).
// kettle-calc with `lead` (a --lang), then `args`, then the case file.
ToolRun RunAround(const std::vector<std::string>& lead, std::vector<std::string> args,
                  const CaseFile& file) {
  args.insert(args.begin(), lead.begin(), lead.end());
  args.push_back(file.path());
  return RunTool({args.begin(), args.end()});
}

// The lines --checks adds, in each language: --lang ja gives the window
// program's texts as they always were, English (the default) the same
// figures in the same places.
TEST(Rate, ChecksAddTheHeatFluxLineTheVapourSpaceAndTheSecondOpinionAfterTheTable) {
  struct Language {
    std::vector<std::string> args;
    std::string flux;
    std::vector<std::string> vapour;
    std::string opinion, wall;
    std::vector<std::string> warnings;  // ShellFluid = water's, of the typed values
  };
  const Language languages[] = {
      {{"--lang", "ja"},
       "熱流束 14065 kcal/m2h（最大熱流束の 4.7 %）",
       {"蒸気空間：最小胴内径 573 mm（フリーボードで決まる）、液面 323 mm、フリーボード 250 mm",
        "　液面の蒸気速度 0.22 m/s（許容 11.45 m/s の 1.9 %）",
        "　液面は管束下 50 mm＋管束＋液深 50 mm、許容速度 0.2·((ρL−ρv)/ρv)^0.5 m/s、フリーボード "
        "250 mm 以上"},
       "沸騰係数 Hs 1963.92 kcal/m2hC：Mostinski 2292.7（×1.17）、Cooper 2418.7（×1.23）",
       "管壁込みの熱通過率 KO 364.5 kcal/m2hC（管壁なし 364.965 の 99.9 %）",
       {"注意: Ps 1 はwaterの値 0.203391 と 392 % 違います",
        "注意: Dvs 0.3 はwaterの値 0.130418 と 130 % 違います",
        "注意: Bv 0.54 はwaterの値 0.000523174 と 103116 % 違います"}},
      {{},
       "heat flux 14065 kcal/m2h (4.7 % of the maximum heat flux)",
       {"vapour space: smallest shell inside diameter 573 mm (set by the freeboard), liquid level "
        "323 mm, freeboard 250 mm",
        "  vapour velocity at the liquid surface 0.22 m/s (1.9 % of the allowed 11.45 m/s)",
        "  liquid level: 50 mm below the bundle + the bundle + 50 mm of liquid above it; allowed "
        "velocity 0.2·((ρL−ρv)/ρv)^0.5 m/s; freeboard at least 250 mm"},
       "boiling coefficient Hs 1963.92 kcal/m2hC: Mostinski 2292.7 (×1.17), Cooper 2418.7 (×1.23)",
       "overall coefficient with the tube wall KO 364.5 kcal/m2hC (99.9 % of 364.965 without the "
       "wall)",
       {"warning: Ps 1 is 392 % off the value of water, 0.203391",
        "warning: Dvs 0.3 is 130 % off the value of water, 0.130418",
        "warning: Bv 0.54 is 103116 % off the value of water, 0.000523174"}},
  };
  for (const Language& l : languages) {
    for (const bool water : {false, true}) {
      SCOPED_TRACE(l.flux);
      const CaseFile file("checks.case",
                          SampleFile("sensible", {}) + (water ? "ShellFluid = water\n" : ""));
      std::vector<std::string> args = l.args;
      args.insert(args.end(), {"--table", file.path()});
      const std::vector<std::string> plain = Lines(RunTool({args.begin(), args.end()}).out);
      args.insert(args.end() - 1, "--checks");
      std::vector<std::string> checked = Lines(RunTool({args.begin(), args.end()}).out);
      ASSERT_GE(checked.size(), plain.size());
      std::vector<std::string> added(checked.begin() + static_cast<long>(plain.size()),
                                     checked.end());
      std::vector<std::string> expected = {l.flux};
      expected.insert(expected.end(), l.vapour.begin(), l.vapour.end());
      if (water) expected.push_back(l.opinion);
      expected.push_back(l.wall);
      // ShellFluid = water names the boiling liquid: the typed values that
      // water's differ from are warned of.
      if (water) expected.insert(expected.end(), l.warnings.begin(), l.warnings.end());
      EXPECT_EQ(added, expected) << water;
      checked.resize(plain.size());
      EXPECT_EQ(checked, plain);
    }
  }
}

// A pinched case whose given iteration settles with Qk/Qt 0.8667: its
// results stand and print as they are; the open balance is a warning in
// the warnings column and, under --checks, after the table, in the
// language of --lang.
TEST(Rate, AnOpenBalanceOfASettledRunIsAWarningBesideTheResults) {
  struct Language {
    std::vector<std::string> args;
    std::string warning;
  };
  const Language languages[] = {
      {{"--lang", "ja"}, "注意: 熱収支が 15 % 合っていません（Qk/Qt=0.8667、Qs/Qk=1.154）"},
      {{}, "warning: the heat balance is 15 % open (Qk/Qt=0.8667, Qs/Qk=1.154)"},
      {{"--lang", "en"}, "warning: the heat balance is 15 % open (Qk/Qt=0.8667, Qs/Qk=1.154)"},
  };
  const CaseFile file("open.case", WriteCaseFile(testing::SampleWith(testing::kFinSensibleSi,
                                                                     testing::kOpenBalanceCase),
                                                 "open balance"));
  for (const Language& l : languages) {
    SCOPED_TRACE(l.warning);
    const auto run = [&](std::vector<std::string> args) { return RunAround(l.args, args, file); };
    const ToolRun plain = run({"--table"});
    const ToolRun checked = run({"--table", "--checks"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(plain.out.find("注意"), std::string::npos);
    EXPECT_EQ(plain.out.find("warning"), std::string::npos);
    EXPECT_TRUE(checked.out.starts_with(plain.out));
    EXPECT_EQ(Lines(checked.out).back(), l.warning);
    const std::vector<std::string> csv =
        Lines(run({"--format", "csv", "--columns", "Qk,warnings"}).out);
    ASSERT_EQ(csv.size(), 2u);
    // The English commas quote the cell.
    const bool quoted = l.warning.find(',') != std::string::npos;
    EXPECT_EQ(csv[1], "0.016930556," + (quoted ? "\"" + l.warning + "\"" : l.warning));
    const std::string json = run({"--format", "json", "--columns", "Qk,warnings"}).out;
    EXPECT_NE(json.find("\"text\": \"" + l.warning + "\""), std::string::npos) << json;
  }
}

// The sensible sample's level is 323.2 mm. 400 mm leaves 76.8 mm of
// freeboard, short of 250: chord 2 (0.3232 · 0.0768)^0.5 = 0.315, surface
// 0.630 m2, 0.392 m/s. 590 mm leaves 266.8 mm, under 275: near. 2000 mm
// leaves 1676.8 mm. 300 mm lies below the level: no surface at all. Each
// shell in Japanese (--lang ja) and in English.
TEST(Rate, ATypedShellIsWordedAsItPassesIsNearOrFails) {
  struct Row {
    const char* lang;
    const char* shell;
    std::vector<std::string> lines;  // from the vapour-space line, before the assumptions
  };
  const Row rows[] = {
      {"ja",
       "400",
       {"蒸気空間：胴内径 400 mm、液面 323 mm、フリーボード 77 "
        "mm（基準を満たしません：フリーボードが "
        "250 mm に足りません）",
        "　液面の蒸気速度 0.39 m/s（許容 11.45 m/s の 3.4 %）"}},
      {"ja",
       "590",
       {"蒸気空間：胴内径 590 mm、液面 323 mm、フリーボード 267 "
        "mm（基準は満たしていますが、フリーボードが限界に近い）",
        "　液面の蒸気速度 0.21 m/s（許容 11.45 m/s の 1.8 %）"}},
      {"ja",
       "2000",
       {"蒸気空間：胴内径 2000 mm、液面 323 mm、フリーボード 1677 mm（基準を満たしています）",
        "　液面の蒸気速度 0.08 m/s（許容 11.45 m/s の 0.7 %）"}},
      {"ja",
       "300",
       {"蒸気空間：胴内径 300 mm は液面 323 mm 以下（蒸気空間がなく、基準を満たしません）"}},
      {"en",
       "400",
       {"vapour space: shell inside diameter 400 mm, liquid level 323 mm, freeboard 77 mm (does "
        "not meet the rules: freeboard under 250 mm)",
        "  vapour velocity at the liquid surface 0.39 m/s (3.4 % of the allowed 11.45 m/s)"}},
      {"en",
       "590",
       {"vapour space: shell inside diameter 590 mm, liquid level 323 mm, freeboard 267 mm (meets "
        "the rules, but close to the limit: freeboard)",
        "  vapour velocity at the liquid surface 0.21 m/s (1.8 % of the allowed 11.45 m/s)"}},
      {"en",
       "2000",
       {"vapour space: shell inside diameter 2000 mm, liquid level 323 mm, freeboard 1677 mm "
        "(meets the rules)",
        "  vapour velocity at the liquid surface 0.08 m/s (0.7 % of the allowed 11.45 m/s)"}},
      {"en",
       "300",
       {"vapour space: shell inside diameter 300 mm at or below the liquid level 323 mm (no vapour "
        "space: does not meet the rules)"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.lang) + " " + row.shell);
    const bool ja = std::string_view(row.lang) == "ja";
    const CaseFile file("dshell.case", SampleFile("sensible", {}) + "Dshell = " + row.shell + "\n");
    const std::vector<std::string> lines =
        Lines(RunTool({"--lang", row.lang, "--checks", file.path()}).out);
    const auto at = std::find_if(lines.begin(), lines.end(), [ja](const std::string& l) {
      return l.starts_with(ja ? "蒸気空間" : "vapour space");
    });
    ASSERT_NE(at, lines.end());
    ASSERT_GT(lines.end() - at, static_cast<std::ptrdiff_t>(row.lines.size()));
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<std::ptrdiff_t>(row.lines.size())),
              row.lines);
    EXPECT_TRUE(at[static_cast<std::ptrdiff_t>(row.lines.size())].starts_with(
        ja ? "　液面は管束下" : "  liquid level: "));
  }
}

// --strict: a failed check ends with status 6, in every output, where no
// case ended worse; without it the status is as before. The sensible
// sample's level is 323.2 mm: a 400 mm or a 300 mm shell fails, 2000 mm
// passes, and the smallest shell always meets the rules.
// The design line of --design: English by default, the Report window's
// Japanese line under --lang ja, on standard output after the report, in
// the saved case's heading and, where no value meets the duty, on
// standard error.
TEST(Rate, TheDesignLineIsInTheLanguageOfTheRun) {
  struct Row {
    std::vector<std::string> lang;
    std::string met, notMet;
  };
  const Row rows[] = {
      {{},
       "design: Nt = 120 meets Qk >= 180000 kcal/h (margin 0 %) with 180425.72 kcal/h; Nt = 119 "
       "gives 178927.94 kcal/h (15 ratings)",
       "kettle-calc: design: Qk >= 1000000000 kcal/h (margin 0 %) is not reached with Nt from 1 "
       "to 100000: the best rated is 2077746.4 kcal/h at Nt = 100000 (18 ratings)"},
      {{"--lang", "ja"},
       "必要交換熱量から求めました：Nt = 120（Qk 180425.72 kcal/h ≧ 180000 kcal/h、余裕 0 %）",
       "kettle-calc: ★ 必要交換熱量 1000000000 kcal/h（余裕 0 %）に届きません：最大 2077746.4 "
       "kcal/h（Nt = 100000）"},
  };
  const CaseFile file("design.case", SampleFile("sensible", {}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.met);
    const auto run = [&](std::vector<std::string> args) { return RunAround(row.lang, args, file); };
    const ToolRun met = run({"--design", "Qk=180000", "--adjust", "Nt"});
    EXPECT_EQ(met.status, 0);
    EXPECT_EQ(Lines(met.out).back(), row.met);
    const ToolRun sized = run({"--design", "Qk=180000", "--adjust", "Nt", "--format", "case"});
    EXPECT_TRUE(sized.out.starts_with("# kettle-calc " + row.met + "\n")) << sized.out;
    const ToolRun notMet = run({"--design", "Qk=1e9", "--adjust", "Nt"});
    EXPECT_EQ(notMet.status, 5);
    EXPECT_EQ(notMet.err, row.notMet + "\n");
  }
  const ToolRun refused = RunTool({"--lang", "de", file.path()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.err.starts_with("kettle-calc: --lang wants ja or en (got \"de\")\n"))
      << refused.err;
}

TEST(Rate, StrictEndsWithSixWhereACheckFailsAndNothingWorseHappened) {
  const CaseFile passes("strict_pass.case", SampleFile("sensible", {}) + "Dshell = 2000\n");
  const CaseFile fails("strict_fail.case", SampleFile("sensible", {}) + "Dshell = 400\n");
  const CaseFile below("strict_below.case", SampleFile("sensible", {}) + "Dshell = 300\n");
  const CaseFile smallest("strict_smallest.case", SampleFile("sensible"));
  const CaseFile unchecked("strict_input.case",
                           SampleFile("sensible", {"TL = "}) + "Dshell = 400\n");
  const std::string p = passes.path(), f = fails.path(), b = below.path(), s = smallest.path(),
                    u = unchecked.path();
  struct Row {
    std::vector<std::string_view> args;
    int status;
  };
  const Row rows[] = {
      {{"--strict", p}, 0},
      {{"--strict", s}, 0},
      {{"--strict", f}, 6},
      {{"--strict", b}, 6},
      {{f}, 0},
      {{"--checks", f}, 0},
      {{"--strict", "--checks", f}, 6},
      {{"--strict", "--table", f}, 6},
      {{"--strict", p, f}, 6},
      {{"--strict", "--format", "csv", s, f}, 6},
      {{"--strict", "--format", "json", b}, 6},
      {{"--strict", "--vary", "TL=1000,2000", f}, 6},
      {{"--strict", "--format", "csv", p, s}, 0},
      {{"--strict", "--design", "Qk=150000", "--adjust", "Nt", f}, 6},
      {{"--strict", "--design", "Qk=150000", "--adjust", "Nt", p}, 0},
      // A case without results keeps its own status.
      {{"--strict", f, u}, 2},
      {{"--strict", "--format", "csv", f, u}, 2},
      {{"--strict", "--sample", "sensible"}, 1},
  };
  for (const Row& row : rows) {
    std::string said;
    for (std::string_view a : row.args) said += std::string(a) + " ";
    SCOPED_TRACE(said);
    EXPECT_EQ(RunTool(row.args).status, row.status);
  }
  // The report tells which check failed, after its last line.
  EXPECT_EQ(Lines(RunTool({"--strict", f}).out).back(), "　　※ 基準外：蒸気空間（胴内径 400 mm）");
  const std::string help = RunTool({"--help"}).out;
  EXPECT_NE(help.find("\n  6  --strict: a check of a rated case failed"), std::string::npos);
}

TEST(Study, ATableOfCasesOver16MiBIsStudied) {
  // Its cases between lines of blanks, which a table skips: a table of any
  // size, rated in a moment.
  const CaseFile file("big_table.case", WriteCaseFile(SampleFormTexts({}), "t"));
  std::string content = "TL,Nt\n1500,80\n";
  const std::string blanks(1023, ' ');
  while (content.size() <= kMaxCaseFileBytes) content += blanks + '\n';
  content += "2500,120\n";
  const CaseFile table("big_table.csv", content);
  const ToolRun run = RunTool(
      {"--format", "csv", "--columns", "TL,Nt,outcome", "--cases", table.path(), file.path()});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "TL [mm],Nt,outcome\n1500,80,result\n2500,120,result\n");
}

TEST(Study, TheVariedTableHasOneRowPerCaseTheSecondKeyNested) {
  const CaseFile file("study.case", SampleFile("sensible"));
  const ToolRun run = RunTool({"--vary", "TL=1000:2000:1000", "--vary", "Nt=80,120", file.path()});
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0].starts_with("case")) << lines[0];
  const char* expected[][2] = {{"1000", "80"}, {"1000", "120"}, {"2000", "80"}, {"2000", "120"}};
  for (std::size_t i = 0; i < 4; ++i) {
    std::istringstream row(lines[i + 1]);
    std::string name, tl, nt;
    row >> name >> tl >> nt;
    EXPECT_EQ(name, file.path());
    EXPECT_EQ(tl, expected[i][0]);
    EXPECT_EQ(nt, expected[i][1]);
  }
}

// Texts of the input echoed to a terminal carry no control character: in
// the report and the table (the fluid names), in a message (a field's text)
// and in a study's table.
TEST(Rate, ControlCharactersOfTheInputAreEscapedWhereverTheyAreEchoed) {
  struct Case {
    const char* what;
    std::string line;  // of the case file
    std::vector<std::string_view> options;
    bool toOut;  // echoed on standard output, else on standard error
    std::string echoed;
  };
  const std::string osc = "\x1b]0;owned\x07";
  const Case cases[] = {
      {"report", "TubeFluidName = " + osc + "温水", {}, true, "\\x1B]0;owned\\x07温水"},
      {"table", "ShellFluidName = a\rb", {"--table"}, true, "a\\x0Db"},
      {"message", "TL = 2000\x1b[2K\rx", {}, false, "2000\\x1B[2K\\x0Dx"},
      // (A NUL is refused where the case file is read.)
      {"study",
       "TL = 20\x01"
       "00",
       {"--vary", "Nt=80,100"},
       true,
       "20\\x0100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CaseFile file("escaped.case", SampleFile("sensible", {c.line}));
    std::vector<std::string_view> args = c.options;
    args.push_back(file.path());
    const ToolRun run = RunTool(args);
    const std::string& echoed = c.toOut ? run.out : run.err;
    EXPECT_NE(echoed.find(c.echoed), std::string::npos) << echoed;
    for (const std::string* stream : {&run.out, &run.err}) {
      for (const char ch : *stream) {
        EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << static_cast<int>(ch);
      }
    }
  }
}

TEST(CaseFileFailure, NamesTheFileAndTheLine) {
  const CaseFile file("unknown_key.case", "# case\nTL =  2000\nLength =  2000\n");
  const ToolRun run = RunTool({file.path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kettle-calc: " + file.path() + ":3: unknown key \"Length\"\n");

  const ToolRun missing = RunTool({"/nonexistent/x.case"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "kettle-calc: /nonexistent/x.case: cannot read: No such file or directory\n");
}

// --save through the write faults: status 1 and why, the old file whole (or
// no file), nothing left beside it.
class SaveFaults : public ::testing::TestWithParam<std::tuple<testing::Fault, bool>> {};

TEST_P(SaveFaults, StatusOneTheOldFileWholeAndNothingLeft) {
  using testing::Fault;
  const auto [fault, over] = GetParam();
  testing::FaultyPlace place;
  const std::optional<std::string> old =
      over ? std::optional<std::string>("# the old case\nNt =  50\n") : std::nullopt;
  if (auto why = place.Make(fault, "sized.case", old)) GTEST_SKIP() << *why;
  const CaseFile sample("save_fault.case", SampleFile("sensible", {}));
  const ToolRun run =
      RunTool({"--design", "Qk=100000", "--adjust", "Nt", "--save", place.target(), sample.path()});
  EXPECT_EQ(run.status, kCliUsageError);
  EXPECT_EQ(run.out, "");
  const char* why = fault == Fault::ReadOnly     ? "Read-only file system"
                    : fault == Fault::GoneFolder ? "No such file or directory"
                                                 : "No space left on device";
  EXPECT_EQ(run.err,
            "kettle-calc: cannot write the case file " + place.target() + ": " + why + "\n");
  if (fault != Fault::DeviceFull) {
    EXPECT_EQ(place.Content(), fault == Fault::GoneFolder ? std::nullopt : old);
  }
  EXPECT_EQ(place.Listing(), place.before());
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaults, testing::FaultCases(), testing::FaultCaseNamer());

// --bom puts the byte-order mark once before the csv that each mode writes,
// which is otherwise the same; a run that writes nothing stays empty.
TEST(Bom, MarksTheCsvOfEachModeOnceAndNothingElse) {
  const CaseFile sample("bom.case", SampleFile("steam"));
  const std::string path = sample.path();
  const std::vector<std::vector<std::string_view>> runs = {
      {"--format", "csv", path},
      {"--vary", "TL=1000:3000:1000", "--jobs", "3", "--format", "csv", path},
      {"--design", "Qk=1", "--adjust", "Nt", "--format", "csv", path},
      {"--properties", "water", "--at", "60", "--format", "csv"},
  };
  for (std::vector<std::string_view> args : runs) {
    const ToolRun plain = RunTool(args);
    args.push_back("--bom");
    const ToolRun marked = RunTool(args);
    ASSERT_EQ(marked.status, plain.status) << args[0];
    ASSERT_GT(plain.out.size(), 0u) << args[0];
    EXPECT_EQ(marked.out, "\xEF\xBB\xBF" + plain.out) << args[0];
    EXPECT_EQ(marked.err, plain.err) << args[0];
  }
  const ToolRun missing = RunTool({"--bom", "--format", "csv", "no_such.case"});
  EXPECT_NE(missing.status, 0);
  EXPECT_EQ(missing.out, "");
}

// A study's standard output on a disk that fills up while it is written: the
// run ends with status 1 and says so, and the file keeps the whole rows that
// went in (a row cut by the full disk is taken off again).
TEST(StandardOutput, OnAFullDiskKeepsTheWholeRowsWritten) {
  testing::FaultyPlace place;
  if (auto why = place.Make(testing::Fault::FullDisk, "study.csv", std::nullopt, 16384)) {
    GTEST_SKIP() << *why;
  }
  const CaseFile sample("study_fault.case", SampleFile("sensible", {}));
  const std::vector<std::string_view> args = {"--vary", "TL=1000:9000:5", "--format", "csv",
                                              sample.path()};
  const ToolRun whole = RunTool(args);
  ASSERT_EQ(whole.status, 0);
  ASSERT_GT(whole.out.size(), 40000u);
  std::FILE* file = std::fopen(place.target().c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::FILE* messages = std::tmpfile();
  ASSERT_NE(messages, nullptr);
  int status = 0;
  {
    FileOutput out(file);
    FileOutput err(messages);
    status = RunKettleCalc(args, out, err, "99/12/31");
  }
  std::fclose(file);
  std::rewind(messages);
  std::string said(256, '\0');
  said.resize(std::fread(said.data(), 1, said.size(), messages));
  std::fclose(messages);
  EXPECT_EQ(status, kCliUsageError);
  EXPECT_EQ(said, "kettle-calc: cannot write to standard output\n");
  const std::string kept = place.Content().value_or("");
  EXPECT_GT(kept.size(), 8000u);
  EXPECT_LT(kept.size(), whole.out.size());
  EXPECT_EQ(kept, whole.out.substr(0, kept.size()));
  EXPECT_EQ(kept.back(), '\n');
}

}  // namespace
}  // namespace kettle
