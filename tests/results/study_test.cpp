// The pieces of a kettle-calc study: the varied texts and the shortest
// number texts of the machine-readable output.
#include "studies/study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "calc/check_inputs.h"
#include "calc/fluid_key.h"
#include "calc/heat_flux.h"
#include "calc/input_fields.h"
#include "calc/plausibility.h"
#include "calc/sample_case.h"
#include "calc/shell_checks.h"
#include "calc/units.h"
#include "cases/case_file.h"
#include "display/display_copy.h"
#include "studies/design.h"
#include "studies/rating.h"
#include "studies/writers.h"
#include "text/numtext.h"

namespace kettle {
namespace {

// Every text of a varied key, and every case of a variation, as lists.
std::vector<std::string> Texts(const VariedKey& v) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < v.Count(); ++i) texts.push_back(v.Text(i));
  return texts;
}

std::vector<std::vector<std::string>> Cases(const Variation& v) {
  std::vector<std::vector<std::string>> cases(v.count);
  for (std::size_t c = 0; c < v.count; ++c) {
    for (std::size_t k = 0; k < v.keys.size(); ++k) cases[c].push_back(v.Text(c, k));
  }
  return cases;
}

struct VaryCase {
  const char* argument;
  const char* key;
  int control;
  std::vector<std::string> texts;
};

void PrintTo(const VaryCase& c, std::ostream* os) { *os << c.argument; }

class Vary : public ::testing::TestWithParam<VaryCase> {};

TEST_P(Vary, GivesTheTextsOfTheField) {
  const VaryCase& c = GetParam();
  std::variant<VariedKey, std::string> parsed = ParseVary(c.argument);
  ASSERT_TRUE(std::holds_alternative<VariedKey>(parsed)) << std::get<std::string>(parsed);
  const VariedKey& v = std::get<VariedKey>(parsed);
  EXPECT_EQ(v.key, c.key);
  EXPECT_EQ(v.control, c.control);
  EXPECT_EQ(Texts(v), c.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Vary,
    ::testing::Values(
        VaryCase{"TL=1000:2000:500", "TL", 1, {"1000", "1500", "2000"}},
        VaryCase{"Pz=1:1.5:0.125", "Pz", 5, {"1", "1.125", "1.25", "1.375", "1.5"}},
        // 0.1 is no binary number: ten steps still reach TO, without 0.30000000000000004.
        VaryCase{"Deg=0:1:0.1",
                 "Deg",
                 7,
                 {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
        VaryCase{"Deg=-0.1:0.1:0.1", "Deg", 7, {"-0.1", "0", "0.1"}},
        VaryCase{"Tti=120:100:-10", "Tti", 19, {"120", "110", "100"}},
        // A falling range counts down whichever sign its STEP has.
        VaryCase{"TL=3000:1000:500", "TL", 1, {"3000", "2500", "2000", "1500", "1000"}},
        VaryCase{"Deg=0.3:-0.1:0.1", "Deg", 7, {"0.3", "0.2", "0.1", "0", "-0.1"}},
        // The check keys, which fill no form field, under their own controls.
        VaryCase{"Dshell=500:700:100", "Dshell", 93, {"500", "600", "700"}},
        VaryCase{"ShellFluid=water", "ShellFluid", 94, {"water"}},
        VaryCase{"Pc=40,48.7", "Pc", 95, {"40", "48.7"}}, VaryCase{"M=58.12", "M", 96, {"58.12"}},
        VaryCase{"Rp=0.4,1", "Rp", 97, {"0.4", "1"}},
        VaryCase{"TL=1000:1900:500", "TL", 1, {"1000", "1500"}},
        VaryCase{"TL=7:7:1", "TL", 1, {"7"}},
        VaryCase{"Nt=80,100,120", "Nt", 4, {"80", "100", "120"}},
        VaryCase{"Win= 50, 60", "Win", 23, {" 50", " 60"}},
        VaryCase{"ShellFluidName=水,メタノール", "ShellFluidName", 91, {"水", "メタノール"}},
        VaryCase{"ShellFluid=toluene,トルエン,water",
                 "ShellFluid",
                 94,
                 {"toluene", "トルエン", "water"}},
        VaryCase{"TubeFluid=toluene,water", "TubeFluid", 99, {"toluene", "water"}},
        // A member's mole fraction writes the boiling liquid's key.
        VaryCase{"x:propane=0.1:0.5:0.2", "x:propane", 94, {"0.1", "0.3", "0.5"}},
        VaryCase{"x:ブタン=0,1", "x:ブタン", 94, {"0", "1"}}));

struct RefusedCase {
  const char* argument;
  const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.argument; }

class VaryRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(VaryRefused, SaysWhy) {
  std::variant<VariedKey, std::string> parsed = ParseVary(GetParam().argument);
  ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
  EXPECT_EQ(std::get<std::string>(parsed), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, VaryRefused,
    ::testing::Values(
        RefusedCase{"TL", "--vary TL: wants KEY=FROM:TO:STEP or KEY=v1,v2,..."},
        RefusedCase{"TL=1:2", "--vary TL=1:2: wants KEY=FROM:TO:STEP or KEY=v1,v2,..."},
        RefusedCase{"Dshell=600,-5",
                    "--vary Dshell=600,-5: -5: Dshell wants a positive number (mm)"},
        RefusedCase{"Pc=1:0:0.5",
                    "--vary Pc=1:0:0.5: 0: Pc wants a positive number (kg/cm2 | MPa)"},
        RefusedCase{"TL=1000:2000:0", "--vary TL=1000:2000:0: STEP does not lead from FROM to TO"},
        RefusedCase{"TL=1000:2000:x", "--vary TL=1000:2000:x: FROM, TO and STEP must be numbers"},
        RefusedCase{"TL=1000:2000:1e-300",
                    "--vary TL=1000:2000:1e-300: more than 9007199254740992 values"},
        RefusedCase{"Length=1,2", "--vary Length=1,2: unknown key \"Length\""},
        RefusedCase{"T\tL=1,2", "--vary T\\x09L=1,2: unknown key \"T\\x09L\""},
        RefusedCase{"x:propane=0:1.2:0.6",
                    "--vary x:propane=0:1.2:0.6: 1.2: x:propane wants a mole fraction from 0 to 1"},
        RefusedCase{"x:propane=-0.1,0.5",
                    "--vary x:propane=-0.1,0.5: -0.1: x:propane wants a mole fraction from 0 to 1"},
        RefusedCase{"x:kerosene=0.5",
                    "--vary x:kerosene=0.5: \"kerosene\" is not a component of the library "
                    "(kettle-calc --properties --list names them)"},
        RefusedCase{"TubeFluid=oil",
                    "--vary TubeFluid=oil: oil: TubeFluid wants water, a component of the library "
                    "or a mixture of them: \"oil\" is not a component of the library (kettle-calc "
                    "--properties --list names them)"}));

// The layout's newlines and indents go, a newline escaped inside a string stays.
TEST(WorkerPool, KeepsItsThreadsFromRunToRunAndEachCallOnce) {
  // Each worker index is one thread for the pool's life: the threads are
  // not started again for every run.
  WorkerPool pool(4);
  ASSERT_EQ(pool.Size(), 4U);
  std::mutex lock;
  std::map<unsigned, std::set<std::thread::id>> threadsOf;
  for (const std::size_t count :
       {std::size_t{1000}, std::size_t{3}, std::size_t{0}, std::size_t{500}}) {
    std::vector<std::atomic<int>> calls(count);
    pool.Run(count, [&](std::size_t i, unsigned worker) {
      calls[i].fetch_add(1);
      const std::lock_guard<std::mutex> guard(lock);
      threadsOf[worker].insert(std::this_thread::get_id());
    });
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(calls[i].load(), 1) << count << ' ' << i;
  }
  std::set<std::thread::id> all;
  for (const auto& [worker, ids] : threadsOf) {
    EXPECT_LT(worker, 4U);
    EXPECT_EQ(ids.size(), 1U) << worker;
    all.insert(ids.begin(), ids.end());
  }
  EXPECT_EQ(all.size(), threadsOf.size());
  EXPECT_EQ(threadsOf[0], std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(WorkerPool, AThrowingCallEndsItsRunAndThePoolRunsOn) {
  for (const unsigned jobs : {1U, 3U}) {
    WorkerPool pool(jobs);
    EXPECT_THROW(pool.Run(1000,
                          [&](std::size_t i, unsigned) {
                            if (i == 10) throw std::runtime_error("case 10");
                          }),
                 std::runtime_error);
    std::atomic<std::size_t> sum{0};
    pool.Run(100, [&](std::size_t i, unsigned) { sum.fetch_add(i); });
    EXPECT_EQ(sum.load(), 4950U) << jobs;
  }
}

TEST(JsonLine, IsTheObjectOnOneLine) {
  EXPECT_EQ(JsonLineOf("\n {\"case\": \"a\",\n  \"units\": \"SI\"}"),
            "{\"case\": \"a\", \"units\": \"SI\"}\n");
  EXPECT_EQ(JsonLineOf("\n {\"message\": \"x\\n  y\"}"), "{\"message\": \"x\\n  y\"}\n");
}

TEST(ShortestText, ReadsBackToTheStoredValue) {
  struct Row {
    float value;
    const char* text;
  };
  const Row rows[] = {{150158.92f, "150158.92"},
                      {0.1f, "0.1"},
                      {1.0f, "1"},
                      {-273.0f, "-273"},
                      {100000.0f, "100000"},
                      {300000.0f, "300000"},
                      {1e-45f, "1e-45"},
                      {3.4028235e38f, "3.4028235e+38"},
                      {std::numeric_limits<float>::quiet_NaN(), "nan"},
                      {-INFINITY, "-inf"}};
  for (const Row& row : rows) {
    EXPECT_EQ(ShortestText(row.value), row.text);
    if (std::isfinite(row.value)) {
      const std::string text = ShortestText(row.value);
      float back = 0;
      std::from_chars(text.data(), text.data() + text.size(), back);
      EXPECT_EQ(back, row.value) << text;
    }
  }
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(ShortestText(1e5), "100000");
}

TEST(RateTexts, EveryEndingIsAnOutcomeWithItsStatus) {
  struct Row {
    const char* what;
    int edit;
    const char* text;
    CaseEnd end;
    int status;
    const char* firstLine;
  };
  const Row rows[] = {
      {"the sample", 0, "", CaseEnd::Result, 0, nullptr},
      {"no tube length", 1, "", CaseEnd::CheckMessage, 2, "　　 　 ★ 管長さをセットしてください"},
      {"too little heating flow", 23, " 0.001", CaseEnd::Stop, 3,
       "       加熱側流量が足りないか、伝熱面積が高すぎます。"},
      {"tubes touching", 5, " 1", CaseEnd::Fault, 4, "calc:boiling エラー [11]"},
  };
  for (const Row& row : rows) {
    FormTexts texts = SampleFormTexts({});
    if (row.edit != 0) texts.edit[static_cast<std::size_t>(row.edit)] = row.text;
    const RatedCase r = RateTexts("case", texts);
    EXPECT_EQ(r.outcome.end, row.end) << row.what;
    EXPECT_EQ(CaseStatus(r.outcome), row.status) << row.what;
    if (row.firstLine == nullptr) {
      EXPECT_TRUE(r.outcome.lines.empty()) << row.what;
      EXPECT_GT(r.outcome.passes, 0) << row.what;
    } else {
      ASSERT_FALSE(r.outcome.lines.empty()) << row.what;
      EXPECT_EQ(r.outcome.lines.front(), row.firstLine) << row.what;
      EXPECT_FALSE(r.outcome.tag.empty()) << row.what;
    }
  }
}

// The chart's x axis: the first varied key with its unit, its values in the
// study's units as the input's column shows them.
TEST(StudyPlot, TheXAxisIsTheVariedInputInTheStudysUnits) {
  struct Row {
    const char* what;
    Units caseUnits;
    bool studySi;
    const char* key;
    int edit;
    const char* text;
    const char* xLabel;
    double x;
  };
  const Row rows[] = {
      {"a length", Units::Engineering, false, "TL", 1, "1500", "TL [mm]", 1500},
      {"a length in SI", Units::Si, true, "TL", 1, "1500", "TL [mm]", 1500},
      {"a temperature shown in K", Units::Engineering, true, "Tso", 9, "60", "Tso [K]", 333},
      {"a temperature shown in C", Units::Si, false, "Tso", 9, "333", "Tso [℃]", 60},
      {"a dimensionless input", Units::Engineering, false, "Pz", 5, "1.5", "Pz", 1.5},
  };
  for (const Row& row : rows) {
    FormTexts texts = SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, row.caseUnits});
    texts.edit[static_cast<std::size_t>(row.edit)] = row.text;
    RatedCase r = RateTexts("case", texts);
    r.varied = {{row.key, row.text}};
    EXPECT_EQ(StudyPlotFrame(r, row.studySi).xLabel, row.xLabel) << row.what;
    EXPECT_DOUBLE_EQ(StudyPlotPoint(MakeStudyRow(r, row.studySi)).x, row.x) << row.what;
  }
}

TEST(CrossVaried, NestsTheVariedKeysAndLinksTheWithKeys) {
  const auto vary = [](const char* argument, const char* option = "--vary") {
    return std::get<VariedKey>(ParseVary(argument, option));
  };
  struct Row {
    const char* what;
    std::vector<VariedKey> keys;
    std::vector<char> linked;
    std::vector<std::vector<std::string>> rows;
  };
  const Row rows[] = {
      {"none", {}, {}, {}},
      {"one", {vary("Nt=80,100")}, {0}, {{"80"}, {"100"}}},
      {"nested",
       {vary("Nt=80,100"), vary("Pz=1.25,1.5")},
       {0, 0},
       {{"80", "1.25"}, {"80", "1.5"}, {"100", "1.25"}, {"100", "1.5"}}},
      {"linked",
       {vary("Di=15,20"), vary("Do=17,22", "--with")},
       {0, 1},
       {{"15", "17"}, {"20", "22"}}},
      {"linked inside nested",
       {vary("Nt=80,100"), vary("Di=15,20"), vary("Do=17,22", "--with")},
       {0, 0, 1},
       {{"80", "15", "17"}, {"80", "20", "22"}, {"100", "15", "17"}, {"100", "20", "22"}}},
      {"nested inside linked",
       {vary("Di=15,20"), vary("Do=17,22", "--with"), vary("Nt=80,100")},
       {0, 1, 0},
       {{"15", "17", "80"}, {"15", "17", "100"}, {"20", "22", "80"}, {"20", "22", "100"}}},
      {"a falling range nested with a rising one",
       {vary("TL=3000:2000:500"), vary("Pz=1.25:1.5:0.25")},
       {0, 0},
       {{"3000", "1.25"},
        {"3000", "1.5"},
        {"2500", "1.25"},
        {"2500", "1.5"},
        {"2000", "1.25"},
        {"2000", "1.5"}}},
      {"a rising range nested with a falling one",
       {vary("Pz=1.25:1.5:0.25"), vary("TL=3000:2000:-500")},
       {0, 0},
       {{"1.25", "3000"},
        {"1.25", "2500"},
        {"1.25", "2000"},
        {"1.5", "3000"},
        {"1.5", "2500"},
        {"1.5", "2000"}}},
  };
  for (const Row& row : rows) {
    const std::variant<Variation, std::string> v = CrossVaried(row.keys, row.linked);
    ASSERT_TRUE(std::holds_alternative<Variation>(v)) << row.what << std::get<std::string>(v);
    EXPECT_EQ(Cases(std::get<Variation>(v)), row.rows) << row.what;
    EXPECT_EQ(std::get<Variation>(v).keys.size(), row.keys.size()) << row.what;
  }
}

// No cap but the guard: a range or a list of any length gives its texts
// when they are asked for, and nested ranges count as mixed-radix numbers.
TEST(CrossVaried, MakesTheTextsOfAnyCaseWithoutHoldingThem) {
  const auto vary = [](const char* argument) { return std::get<VariedKey>(ParseVary(argument)); };
  struct Row {
    const char* argument;
    std::size_t count;
    std::size_t i;
    const char* text;
  };
  const Row rows[] = {
      {"TL=1000:101000:1", 100001, 100000, "101000"},
      {"TL=1000:101000:1", 100001, 54321, "55321"},
      {"TL=0:1e12:0.5", 2000000000001, 2000000000000, "1000000000000"},
      {"TL=0:1e12:0.5", 2000000000001, 3, "1.5"},
      {"TL=3000:1000:0.001", 2000001, 1999999, "1000.001"},
  };
  for (const Row& row : rows) {
    const VariedKey v = vary(row.argument);
    EXPECT_EQ(v.Count(), row.count) << row.argument;
    EXPECT_EQ(v.Text(row.i), row.text) << row.argument;
  }
  std::string list = "Nt=";
  for (int n = 1; n <= 100001; ++n) list += std::to_string(n) + (n < 100001 ? "," : "");
  const VariedKey many = vary(list.c_str());
  EXPECT_EQ(many.Count(), 100001U);
  EXPECT_EQ(many.Text(100000), "100001");

  // 20000 x 10000 cases: the guard's, unless it is moved or lifted.
  const VariedKey nested[] = {vary("TL=1:20000:1"), vary("Nt=1:10000:1")};
  const char linked[] = {0, 0};
  const std::string guard =
      "--vary makes 200000000 cases, more than --max-cases 100000000; give --max-cases N or none "
      "to run them";
  EXPECT_EQ(std::get<std::string>(CrossVaried(nested, linked)), guard);
  EXPECT_EQ(std::get<std::string>(CrossVaried(nested, linked, 199999999)),
            "--vary makes 200000000 cases, more than --max-cases 199999999; give --max-cases N or "
            "none to run them");
  for (const std::optional<std::size_t> bound :
       {std::optional<std::size_t>(200000000), std::optional<std::size_t>()}) {
    const std::variant<Variation, std::string> crossed = CrossVaried(nested, linked, bound);
    ASSERT_TRUE(std::holds_alternative<Variation>(crossed)) << std::get<std::string>(crossed);
    const Variation& v = std::get<Variation>(crossed);
    EXPECT_EQ(v.count, 200000000U);
    // Case c is TL's text c / 10000 and Nt's c % 10000.
    EXPECT_EQ(v.Text(123456789, 0), "12346");
    EXPECT_EQ(v.Text(123456789, 1), "6790");
    EXPECT_EQ(v.Text(v.count - 1, 0), "20000");
    EXPECT_EQ(v.Text(v.count - 1, 1), "10000");
  }
  // The default guard lets 10^8 cases through, exactly.
  const VariedKey atGuard[] = {vary("TL=1:10000:1"), vary("Nt=1:10000:1")};
  EXPECT_EQ(std::get<Variation>(CrossVaried(atGuard, linked)).count, 100000000U);
  // A product beyond counting is refused even without a bound.
  const VariedKey huge[] = {vary("TL=0:1e15:1"), vary("Nt=0:1e15:1")};
  EXPECT_EQ(std::get<std::string>(CrossVaried(huge, linked, std::nullopt)),
            "--vary makes more than 18446744073709551615 cases");
}

TEST(TextList, GivesBackEachTextAsAdded) {
  TextList list;
  for (const char* text : {"80", "", "100", "oil, \"hot\""}) list.Add(text);
  ASSERT_EQ(list.Size(), 4U);
  EXPECT_EQ(list[0], "80");
  EXPECT_EQ(list[1], "");
  EXPECT_EQ(list[2], "100");
  EXPECT_EQ(list[3], "oil, \"hot\"");
}

TEST(ParseCaseTable, ReadsAHeaderOfKeysAndOneCaseARow) {
  struct Row {
    const char* content;
    std::vector<std::vector<std::string>> rows;  // or the error as the only row
  };
  const Row rows[] = {
      {"Nt,TL\n80,1500\n100,2000\n", {{"80", "1500"}, {"100", "2000"}}},
      {"\xEF\xBB\xBFNt , TL\r\n 80, 1500\r\n\r\n", {{" 80", " 1500"}}},
      {"TubeFluidName,Nt\n\"oil, \"\"hot\"\"\",80\n", {{"oil, \"hot\"", "80"}}},
      {"Nt,TL\n80\n", {{"t.csv:2: 1 fields, the header has 2"}}},
      {"Nt,Win,Dvt\n", {{"t.csv:1: Win and Dvt name the same field"}}},
      {"", {{"t.csv: no header row"}}},
      {"Nt,TL\n", {{"t.csv: no case below the header row"}}},
      {"Nt,TL\n\n \n", {{"t.csv: no case below the header row"}}},
      {"Pc,M,Dshell\n48.7,58.12,600\n", {{"48.7", "58.12", "600"}}},
      {"Nt,Dshell\n80,600\n100,-5\n", {{"t.csv:3: Dshell wants a positive number (mm)"}}},
      {"ShellFluid\noil\n",
       {{"t.csv:2: ShellFluid wants water, a component of the library or a mixture of them: "
         "\"oil\" is not a component of the library (kettle-calc --properties --list names "
         "them)"}}},
      // An empty text is a text of its own, between its neighbours.
      {"Nt,TubeFluidName\n80,\n,oil\n", {{"80", ""}, {"", "oil"}}},
  };
  for (const Row& row : rows) {
    const std::variant<Variation, std::string> v = ParseCaseTable(row.content, "t.csv");
    if (const auto* error = std::get_if<std::string>(&v)) {
      EXPECT_EQ(std::vector<std::vector<std::string>>{{*error}}, row.rows) << row.content;
    } else {
      EXPECT_EQ(Cases(std::get<Variation>(v)), row.rows) << row.content;
    }
  }
  // A table of any length: the user's file, not a product of ranges.
  std::string table = "Nt,TL\n";
  for (int n = 1; n <= 100001; ++n) table += std::to_string(n) + ",1500\n";
  const std::variant<Variation, std::string> v = ParseCaseTable(table, "t.csv");
  ASSERT_TRUE(std::holds_alternative<Variation>(v)) << std::get<std::string>(v);
  EXPECT_EQ(std::get<Variation>(v).count, 100001U);
  EXPECT_EQ(std::get<Variation>(v).Text(100000, 0), "100001");
  EXPECT_EQ(std::get<Variation>(v).Text(100000, 1), "1500");
}

TEST(DesignGrid, TheTextsOfTheHeader) {
  struct Row {
    DesignKey key;
    std::size_t step;
    const char* text;
  };
  const Row rows[] = {
      {DesignKey::Nt, 0, " 1"},         {DesignKey::Nt, 99999, " 100000"},
      {DesignKey::TL, 0, " 100"},       {DesignKey::TL, 1900, " 2000"},
      {DesignKey::TL, 29900, " 30000"}, {DesignKey::Win, 0, " 0.001"},
      {DesignKey::Win, 1, " 0.001001"}, {DesignKey::Win, 8999, " 0.009999"},
      {DesignKey::Win, 9000, " 0.01"},  {DesignKey::Win, 40237, " 52.37"},
      {DesignKey::Win, 62999, " 9999"}, {DesignKey::Win, 63000, " 10000"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DesignGridText(row.key, row.step), row.text);
  }
  for (const DesignKey key : {DesignKey::Nt, DesignKey::TL, DesignKey::Win}) {
    const std::size_t last = DesignGridSize(key) - 1;
    // The grid rises step by step: the search may halve it.
    for (std::size_t k = 1; k <= last; k += 97) {
      EXPECT_LT(DesignGridValue(key, k - 1), DesignGridValue(key, k)) << k;
    }
  }
}

// --- The columns against the calculation's own figures ---------------------------

// The sensible sample boiling water in a shell of 590 mm: every column of
// the study, in both unit systems, is the figure the calculation, the
// display and the checks give for it, found here afresh by its name.
struct Expected {
  std::optional<double> number;  // nullopt: the cell is empty
  std::string text;              // a text cell (number unset)
  bool isText = false;
};
Expected Number(std::optional<double> v) { return {v, {}, false}; }
Expected Text(std::string t) { return {std::nullopt, std::move(t), true}; }
Expected Empty() { return {}; }

FormTexts WaterCase() {
  FormTexts texts = SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering});
  texts.check[*FindCheckKey("ShellFluid")] = "water";
  texts.check[*FindCheckKey("Dshell")] = "590";
  return texts;
}

std::map<std::string, Expected> ExpectedColumns(const RatedCase& r, bool si) {
  const DesignCase& dc = r.dc;
  std::map<std::string, Expected> e;
  e["case"] = Text(r.name);
  for (const CaseFileKey& k : CaseFileKeys()) {
    const std::string& typed = r.texts.edit[static_cast<std::size_t>(k.control)];
    const InputField* f = FindInputField(k.key);
    if (f == nullptr) {
      e[std::string(k.key)] = Text(typed);
    } else if (si) {
      continue;  // the other system's inputs: StudyPlot's rows and the Python tests
    } else if (k.key == "Dvt") {
      e["Dvt"] = Empty();  // sensible heating: EDIT23 is Win
    } else if (typed.find_first_of("0123456789") == std::string::npos) {
      e[std::string(k.key)] = Empty();  // not given
    } else {
      e[std::string(k.key)] = Number(ReadNumber(NarrowFullWidth(typed)).value);
    }
  }
  // The check keys as given: a name as it stands, a number in the case's own system.
  for (std::size_t n = 0; n < kCheckKeys.size(); ++n) {
    const std::string key(kCheckKeys[n].key);
    const std::string& typed = r.texts.check[n];
    if (typed.empty()) {
      e[key] = Empty();
    } else if (CheckKeyIsText(n)) {
      e[key] = Text(typed);
    } else if (!si || n != 2) {
      e[key] = Number(std::stod(typed));
    }
  }
  e["outcome"] = Text("result");
  e["message"] = Text("");
  e["passes"] = Number(static_cast<double>(r.outcome.passes));
  e["retry"] = Text("");
  e["reached"] = Text("given");
  e["search"] = Text("");
  e["evaluations"] = Empty();
  const DisplayCopy shown = MakeDisplayCopy(dc, si);
  for (const char* name : {"Qk", "Qt", "Qs", "KI", "KO", "Ht", "Hs", "At", "As", "Tw", "Tto", "Tav",
                           "Rei", "Pri", "Ut", "DPt", "Ws", "TB", "Rh"}) {
    const ShownResult& res = ShownResultNamed(name);
    e[name] = Number(res.copy != nullptr ? static_cast<double>(shown.*res.copy)
                                         : (si ? res.unit.toSi : res.unit.toEngineering)(
                                               static_cast<double>(dc.*res.field)));
  }
  e["Wt"] = Empty();  // no condensate in sensible heating
  const HeatFluxMargin m = *BundleHeatFluxMargin(dc);
  const double fluxUnit = si ? 1e-3 : 1 / units::kWattsPerKcalPerHour;  // kW/m2, kcal/m2h
  e["q"] = Number(m.q * fluxUnit);
  e["q_max_flat"] = Number(m.qMaxFlat * fluxUnit);
  e["q_max_bundle"] = Number(m.qMaxBundle * fluxUnit);
  e["bundle_factor"] = Number(m.bundleFactor);
  e["q/q_max_bundle"] = Number(m.ratio);
  const VapourSpace v =
      *CheckShell(0.59, static_cast<double>(dc.Ws) / 3600, dc.Ds, dc.Dvs, dc.TB, dc.TL);
  e["vapour_space"] = Text("checked");
  e["shell"] = Number(590);
  e["liquid_level"] = Number(v.level * 1000);
  e["freeboard"] = Number(v.freeboard * 1000);
  e["surface_velocity"] = Number(v.velocity);
  e["surface_velocity_limit"] = Number(v.limit);
  e["surface_velocity/limit"] = Number(v.ratio);
  e["vapour_space_governs"] = Text("freeboard");
  e["vapour_space_meets"] = Text("yes");
  e["vapour_space_state"] = Text("near");
  // Water's constants at Ps, q = Qk / As, in W/(m2 K).
  const double q =
      static_cast<double>(dc.Qk) * units::kWattsPerKcalPerHour / static_cast<double>(dc.As);
  const double P = static_cast<double>(dc.Ps) * kPascalPerKgfPerCm2;
  const double hs = static_cast<double>(dc.Hs) * units::kWattsPerKcalPerHour;
  const double ko = static_cast<double>(dc.KO) * units::kWattsPerKcalPerHour;
  const double mostinski = MostinskiAtHeatFlux(q, P, kWaterCriticalPressure);
  const double cooper = CooperAtHeatFlux(q, P, kWaterCriticalPressure, kWaterMolarMass, 1);
  // The plain tube's wall referred to As (the model's 3.14).
  const double bare =
      3.14 * static_cast<double>(dc.Do) * static_cast<double>(dc.TL) * static_cast<double>(dc.Nt);
  const double wall = TubeWallResistance(dc.Do, dc.Di, dc.Km) * static_cast<double>(dc.As) / bare /
                      units::kWattsPerKcalPerHour;
  const double coefficient = si ? 1 : 1 / units::kWattsPerKcalPerHour;
  e["Hs_opinion"] = Number(hs * coefficient);
  e["Mostinski"] = Number(mostinski * coefficient);
  e["Cooper"] = Number(cooper * coefficient);
  e["Mostinski/Hs"] = Number(mostinski / hs);
  e["Cooper/Hs"] = Number(cooper / hs);
  e["wall_resistance"] = Number(si ? wall : wall * units::kWattsPerKcalPerHour);
  e["KO_with_wall"] = Number(1 / (1 / ko + wall) * coefficient);
  // Water is a pure liquid: no boiling range.
  e["boiling_range"] = Empty();
  e["bubble_point"] = Empty();
  e["dew_point"] = Empty();
  e["fm"] = Empty();
  e["Hs_mixture"] = Empty();
  // ShellFluid = water names the boiling liquid, so the sample's Ps of 1 at
  // 60 ℃ (water's 0.203391) is warned of, as the checks warn of it.
  e["warnings"] = Text(JoinedWarnings(CaseWarnings(r)));
  EXPECT_NE(e["warnings"].text.find("Ps 1 はwaterの値 0.203391"), std::string::npos);
  for (const char* key : {"design_adjust", "design_answer", "design_duty", "design_below",
                          "design_margin", "design_ratings", "design_stops_in_bracket"}) {
    e[key] = Empty();  // no design
  }
  return e;
}

TEST(StudyColumns, EveryColumnIsTheCalculationsOwnFigure) {
  const RatedCase r = RateTexts("water", WaterCase());
  ASSERT_EQ(r.outcome.end, CaseEnd::Result);
  for (const bool si : {false, true}) {
    const StudyRow row = MakeStudyRow(r, si);
    const std::map<std::string, Expected> expected = ExpectedColumns(r, si);
    for (const StudyColumn& c : StudyColumns({})) {
      const auto found = expected.find(c.key);
      if (found == expected.end()) {
        // Only the inputs of the other system are left to other tests.
        EXPECT_TRUE(si && c.group == ColumnGroup::Input) << c.key << " is not checked";
        continue;
      }
      const Expected& want = found->second;
      const StudyCell cell = c.cell(row);
      if (want.isText) {
        EXPECT_EQ(cell.kind, StudyCell::Kind::Text) << c.key;
        EXPECT_EQ(cell.text, want.text) << c.key;
      } else if (!want.number) {
        EXPECT_EQ(cell.kind, StudyCell::Kind::None) << c.key;
      } else {
        ASSERT_EQ(cell.kind, StudyCell::Kind::Number) << c.key;
        const double w =
            cell.single ? static_cast<double>(static_cast<float>(*want.number)) : *want.number;
        EXPECT_NEAR(cell.number, w, std::abs(w) * 1e-12) << c.key << (si ? " (SI)" : "");
      }
    }
  }
}

// The check keys' columns: the figure given, in the study's unit; not among
// the default columns, so that a study without them reads as before.
TEST(StudyColumns, TheCheckKeysInTheStudysUnits) {
  FormTexts texts = WaterCase();
  texts.check = {"600", "water", "48.7", "58.12", "0.4"};
  const RatedCase r = RateTexts("water", texts);
  const std::vector<StudyColumn> all = StudyColumns({});
  const auto chosen = ChooseColumns(all, "Dshell,ShellFluid,Pc,M,Rp");
  ASSERT_TRUE(std::holds_alternative<std::vector<StudyColumn>>(chosen));
  const auto& columns = std::get<std::vector<StudyColumn>>(chosen);
  EXPECT_EQ(CsvHeader(columns, false), "Dshell [mm],ShellFluid,Pc [kg/cm2],M [g/mol],Rp [um]\n");
  EXPECT_EQ(CsvHeader(columns, true), "Dshell [mm],ShellFluid,Pc [MPa],M [g/mol],Rp [um]\n");
  EXPECT_EQ(CsvRow(columns, MakeStudyRow(r, false)), "600,water,48.7,58.12,0.4\n");
  EXPECT_EQ(CsvRow(columns, MakeStudyRow(r, true)), "600,water,4.77583855,58.12,0.4\n");
  const std::string json = JsonCase(columns, MakeStudyRow(r, false));
  EXPECT_NE(json.find(R"("Dshell": "600")"), std::string::npos) << json;  // as typed
  for (const StudyColumn& c : DefaultColumns(all, true)) {
    EXPECT_TRUE(std::none_of(kCheckKeys.begin(), kCheckKeys.end(), [&](const CheckKey& k) {
      return k.key == c.key;
    })) << c.key;
  }
}

// A boiling mixture's columns: the sample at Ps 1 kg/cm2 (98066.5 Pa) with
// ShellMixture = propane 0.3, n-butane 0.7 boils from 251.388 K to 264.844
// K by Raoult's law with Perry's vapour pressures (python3, by bisection),
// 13.4561 K, fm = exp(-0.0083 * 13.4561) = 0.894325; fm Hs in the study's
// unit system, the model's Hs unchanged.
TEST(StudyColumns, AMixturesBoilingRangeFactorAndCorrectedHs) {
  FormTexts texts = WaterCase();
  texts.check[*FindCheckKey("ShellFluid")] = "";
  texts.check[*FindCheckKey("ShellMixture")] = "propane 0.3, n-butane 0.7";
  const RatedCase r = RateTexts("c3c4", texts);
  ASSERT_EQ(r.outcome.end, CaseEnd::Result);
  const double hs = static_cast<double>(r.dc.Hs);  // kcal/m2hC
  for (const bool si : {false, true}) {
    const StudyRow row = MakeStudyRow(r, si);
    std::map<std::string, double> got;
    for (const StudyColumn& c : StudyColumns({})) {
      const StudyCell cell = c.cell(row);
      if (cell.kind == StudyCell::Kind::Number) got[c.key] = cell.number;
      if (c.key == "boiling_range") {
        EXPECT_EQ(si ? c.si : c.engineering, "K");
      }
    }
    ASSERT_TRUE(got.count("boiling_range") && got.count("fm") && got.count("Hs_mixture"));
    EXPECT_NEAR(got["boiling_range"], 13.4561, 1e-3);
    EXPECT_NEAR(got["bubble_point"], 251.388, 1e-3);
    EXPECT_NEAR(got["dew_point"], 264.844, 1e-3);
    EXPECT_NEAR(got["fm"], 0.894325, 1e-5);
    const double shownHs = si ? hs * units::kWattsPerKcalPerHour : hs;
    EXPECT_NEAR(got["Hs_mixture"], 0.894325 * shownHs, shownHs * 1e-5);
    EXPECT_NEAR(got["Hs_opinion"], shownHs, shownHs * 1e-9);
  }
}

// Every column of json is the csv's cell under the csv's key, {"value",
// "unit"} in the table's units (a text as it stands); its strings escape
// every control character.
TEST(StudyColumns, JsonHoldsTheCsvCellsUnderTheirKeys) {
  const RatedCase r = RateTexts("wa\x01ter\t\"1\"", WaterCase());
  for (const bool si : {false, true}) {
    const StudyRow row = MakeStudyRow(r, si);
    const std::vector<StudyColumn> columns = StudyColumns({});
    const std::string json = JsonCase(columns, row);
    const std::string header = CsvHeader(columns, si);
    const std::string csv = CsvRow(columns, row);
    EXPECT_NE(json.find(R"({"case": "wa\u0001ter\u0009\"1\"")"), std::string::npos) << json;
    EXPECT_EQ(csv.find("wa\x01ter\t\"\"1\"\""), 1u) << csv;  // quoted, the quotes doubled
    for (const StudyColumn& c : columns) {
      // No design: no "design" object.
      if (c.group == ColumnGroup::Case || c.group == ColumnGroup::Design) continue;
      std::string value;
      const StudyCell cell = c.cell(row);
      if (cell.kind == StudyCell::Kind::None) {
        value = "null";
      } else if (cell.kind == StudyCell::Kind::Text) {
        value = "\"" + cell.text + "\"";
      } else {
        value =
            cell.single ? ShortestText(static_cast<float>(cell.number)) : ShortestText(cell.number);
      }
      const std::string member =
          "\"" + c.key + "\": " +
          (c.text ? value
                  : "{\"value\": " + value + ", \"unit\": \"" + std::string(c.Unit(si)) + "\"}");
      EXPECT_NE(json.find(member), std::string::npos) << member;
      const std::string unit(c.Unit(si));
      EXPECT_NE(header.find(c.key + (unit.empty() ? "" : " [" + unit + "]")), std::string::npos)
          << c.key;
    }
  }
}
}  // namespace
}  // namespace kettle
