// The lines of the vapour space and the second opinion, and which of them
// are shown in red. The hand-set case (tests/results/results_fixture.h):
// Ws 1000 kg/h of vapour at 0.3 kg/m3 over 983 kg/m3, TB 0.25 m, TL 2 m;
// Qk 563000 kcal/h over As 10.68 m2 (q = 61307.96 W/m2), Hs 5000, KO 1000
// kcal/m2hC, Ps 1 kg/cm2, tubes 17/15 mm with Km 340 kcal/mhC.
#include "display/shell_checks_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/calc/fp_flags.h"
#include "tests/results/results_fixture.h"
#include "text/numtext.h"

namespace kettle {
namespace {

using testing::HandSetCase;
using testing::ShellChecked;

std::vector<std::string> Texts(const std::vector<CheckLine>& lines) {
  std::vector<std::string> texts;
  for (const CheckLine& l : lines) texts.push_back(l.text);
  return texts;
}

std::vector<bool> Red(const std::vector<CheckLine>& lines) {
  std::vector<bool> red;
  for (const CheckLine& l : lines) red.push_back(l.overLimit);
  return red;
}

const std::string kAssumptions =
    "　液面は管束下 50 mm＋管束＋液深 50 mm、許容速度 0.2·((ρL−ρv)/ρv)^0.5 m/s、フリーボード 250 "
    "mm "
    "以上";

struct VapourRow {
  const char* what;
  float Ws;
  const char* shell;  // the Dshell text, "" for the smallest shell
  std::vector<std::string> texts;
  std::vector<bool> red;
};

void PrintTo(const VapourRow& r, std::ostream* os) { *os << r.what; }

class VapourLines : public ::testing::TestWithParam<VapourRow> {};

TEST_P(VapourLines, SayWhatGovernsAndWhatIsOverItsLimit) {
  const VapourRow& r = GetParam();
  DesignCase dc = HandSetCase(2, 1, 1);
  dc.Ws = r.Ws;
  const std::vector<CheckLine> lines = VapourSpaceLines(dc, ShellChecked(r.shell));
  EXPECT_EQ(Texts(lines), r.texts);
  EXPECT_EQ(Red(lines), r.red);
}

// Level 0.35 m. 1000 kg/h: 0.925926 m3/s; at D = 0.6 m the chord is 2 (0.35
// · 0.25)^0.5 = 0.591608 m, 0.78255 m/s against 11.44669 m/s (6.8 %).
// 20000 kg/h in the same shell: 15.651 m/s, 136.7 %. A checked shell passes,
// is near (freeboard under 275 mm, velocity above 90 %) or fails, each
// criterion worded as what it is; below the level there is no surface.
INSTANTIATE_TEST_SUITE_P(
    Cases, VapourLines,
    ::testing::Values(
        VapourRow{"the smallest shell",
                  1000,
                  "",
                  {"蒸気空間：最小胴内径 600 mm（フリーボードで決まる）、液面 350 mm、フリーボード "
                   "250 mm",
                   "　液面の蒸気速度 0.78 m/s（許容 11.45 m/s の 6.8 %）", kAssumptions},
                  {false, false, false}},
        VapourRow{
            "a shell over the entrainment limit",
            20000,
            "600",
            {"蒸気空間：胴内径 600 mm、液面 350 mm、フリーボード 250 "
             "mm（基準を満たしません：液面の蒸気速度が許容を超えています）",
             "　液面の蒸気速度 15.65 m/s（許容 11.45 m/s の 136.7 %、超えています）", kAssumptions},
            {true, true, false}},
        VapourRow{"a shell with too little freeboard",
                  1000,
                  "500",
                  {"蒸気空間：胴内径 500 mm、液面 350 mm、フリーボード "
                   "150 mm（基準を満たしません：フリーボードが 250 mm に足りません）",
                   // Chord 2 (0.35 · 0.15)^0.5 = 0.458258: 1.01025 m/s, 8.8 %.
                   "　液面の蒸気速度 1.01 m/s（許容 11.45 m/s の 8.8 %）", kAssumptions},
                  {true, false, false}},
        // Chord 0.458258 m: 20000 kg/h at 20.21 m/s, 176.5 %.
        VapourRow{
            "a shell failing both",
            20000,
            "500",
            {"蒸気空間：胴内径 500 mm、液面 350 mm、フリーボード 150 "
             "mm（基準を満たしません：フリーボードが 250 mm "
             "に足りません、液面の蒸気速度が許容を超えています）",
             "　液面の蒸気速度 20.21 m/s（許容 11.45 m/s の 176.5 %、超えています）", kAssumptions},
            {true, true, false}},
        // 620 mm: 270 mm of freeboard, chord 2 (0.35 · 0.27)^0.5 = 0.614817, 0.75 m/s.
        VapourRow{"a freeboard under 275 mm is near",
                  1000,
                  "620",
                  {"蒸気空間：胴内径 620 mm、液面 350 mm、フリーボード 270 "
                   "mm（基準は満たしていますが、フリーボードが限界に近い）",
                   "　液面の蒸気速度 0.75 m/s（許容 11.45 m/s の 6.6 %）", kAssumptions},
                  {false, false, false}},
        // 700 mm: chord 0.7 m, 16000 kg/h at 10.58 m/s, 92.4 %.
        VapourRow{"a velocity above 90 % is near",
                  16000,
                  "700",
                  {"蒸気空間：胴内径 700 mm、液面 350 mm、フリーボード 350 "
                   "mm（基準は満たしていますが、液面の蒸気速度が限界に近い）",
                   "　液面の蒸気速度 10.58 m/s（許容 11.45 m/s の 92.4 %）", kAssumptions},
                  {false, false, false}},
        // 2000 mm: 1650 mm of freeboard, chord 2 (0.35 · 1.65)^0.5 = 1.519868, 0.30 m/s.
        VapourRow{
            "a shell with room to spare passes",
            1000,
            "2000",
            {"蒸気空間：胴内径 2000 mm、液面 350 mm、フリーボード 1650 mm（基準を満たしています）",
             "　液面の蒸気速度 0.30 m/s（許容 11.45 m/s の 2.7 %）", kAssumptions},
            {false, false, false}},
        VapourRow{
            "a shell below the liquid level",
            1000,
            "300",
            {"蒸気空間：胴内径 300 mm は液面 350 mm 以下（蒸気空間がなく、基準を満たしません）",
             kAssumptions},
            {true, false}},
        VapourRow{
            "a shell whose top is the liquid level",
            1000,
            "350",
            {"蒸気空間：胴内径 350 mm は液面 350 mm 以下（蒸気空間がなく、基準を満たしません）",
             kAssumptions},
            {true, false}},
        VapourRow{"no vapour: no lines", 0, "", {}, {}}));

// The same lines in English (kettle-calc's default): the figures and the
// red of the Japanese ones, every verdict and criterion worded.
TEST(VapourLines, InEnglishTheSameFiguresAndVerdicts) {
  struct Row {
    float Ws;
    const char* shell;
    std::vector<std::string> texts;  // before the assumptions
  };
  const Row rows[] = {
      {1000,
       "",
       {"vapour space: smallest shell inside diameter 600 mm (set by the freeboard), liquid level "
        "350 mm, freeboard 250 mm",
        "  vapour velocity at the liquid surface 0.78 m/s (6.8 % of the allowed 11.45 m/s)"}},
      {20000,
       "500",
       {"vapour space: shell inside diameter 500 mm, liquid level 350 mm, freeboard 150 mm (does "
        "not meet the rules: freeboard under 250 mm, vapour velocity at the liquid surface above "
        "the allowed)",
        "  vapour velocity at the liquid surface 20.21 m/s (176.5 % of the allowed 11.45 m/s, "
        "above it)"}},
      {16000,
       "700",
       {"vapour space: shell inside diameter 700 mm, liquid level 350 mm, freeboard 350 mm (meets "
        "the rules, but close to the limit: vapour velocity at the liquid surface)",
        "  vapour velocity at the liquid surface 10.58 m/s (92.4 % of the allowed 11.45 m/s)"}},
      {1000,
       "300",
       {"vapour space: shell inside diameter 300 mm at or below the liquid level 350 mm (no "
        "vapour space: does not meet the rules)"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.texts.front());
    DesignCase dc = HandSetCase(2, 1, 1);
    dc.Ws = r.Ws;
    const std::vector<CheckLine> ja = VapourSpaceLines(dc, ShellChecked(r.shell));
    const std::vector<CheckLine> en = VapourSpaceLines(dc, ShellChecked(r.shell), Language::En);
    std::vector<std::string> expected = r.texts;
    expected.emplace_back(
        "  liquid level: 50 mm below the bundle + the bundle + 50 mm of liquid above it; allowed "
        "velocity 0.2·((ρL−ρv)/ρv)^0.5 m/s; freeboard at least 250 mm");
    EXPECT_EQ(Texts(en), expected);
    EXPECT_EQ(Red(en), Red(ja));
  }
  FormTexts texts;
  texts.check[1] = "water";
  DesignCase dc = HandSetCase(2, 1, 1);
  dc.Hs = 2000;
  const std::vector<CheckLine> en =
      BoilingOpinionLines(dc, ReadCheckInputs(texts.check, false), Language::En);
  EXPECT_EQ(Texts(en),
            (std::vector<std::string>{
                "boiling coefficient Hs 2000 kcal/m2hC: Mostinski 5780.9 (×2.89), Cooper 5861.8 "
                "(×2.93), more than ×2 apart",
                "overall coefficient with the tube wall KO 996.9 kcal/m2hC (99.7 % of 1000 "
                "without the wall)"}));
  EXPECT_EQ(Red(en), (std::vector<bool>{true, false}));
}

TEST(OpinionLines, RedWhenACorrelationIsOffByMoreThanTwo) {
  // Water at 98066.5 Pa, q = 61307.96 W/m2: Mostinski 6723.195 W/m2K =
  // 5780.9 kcal/m2hC, Cooper 6817.291 W/m2K = 5861.8 kcal/m2hC (python3,
  // from the published forms). Against Hs 5000 kcal/m2hC (5815 W/m2K):
  // ×1.16 and ×1.17; against Hs 2000: ×2.89 and ×2.93, off by more than 2.
  // KO with the wall: 0.017 ln(17/15) / 680 = 3.12908e-6 m2hC/kcal, 1 /
  // (1/1000 + 3.12908e-6) = 996.88 kcal/m2hC.
  DesignCase dc = HandSetCase(2, 1, 1);
  FormTexts texts;
  texts.check[1] = "water";
  const CheckInputs water = ReadCheckInputs(texts.check, false);
  const std::string wall = "管壁込みの熱通過率 KO 996.9 kcal/m2hC（管壁なし 1000 の 99.7 %）";
  std::vector<CheckLine> lines = BoilingOpinionLines(dc, water);
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{
                              "沸騰係数 Hs 5000 kcal/m2hC：Mostinski 5780.9（×1.16）、Cooper "
                              "5861.8（×1.17）",
                              wall}));
  EXPECT_EQ(Red(lines), (std::vector<bool>{false, false}));
  dc.Hs = 2000;
  lines = BoilingOpinionLines(dc, water);
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{
                              "沸騰係数 Hs 2000 kcal/m2hC：Mostinski 5780.9（×2.89）、Cooper "
                              "5861.8（×2.93）、×2 を超えて違います",
                              wall}));
  EXPECT_EQ(Red(lines), (std::vector<bool>{true, false}));
  // Without the fluid's constants only the wall line stands.
  EXPECT_EQ(Texts(BoilingOpinionLines(dc, {})), std::vector<std::string>{wall});
}

TEST(OpinionLines, InSiUnits) {
  DesignCase dc = HandSetCase(2, 1, 2);
  FormTexts texts;
  texts.check[1] = "water";
  // SI: Ps 1 is held as 0.1 MPa, 100000 Pa: Mostinski 6746.69, Cooper
  // 6846.87 W/m2K against Hs 5815 W/m2K; KO 1163 W/m2K with the wall 1159.37.
  const std::vector<CheckLine> lines = BoilingOpinionLines(dc, ReadCheckInputs(texts.check, true));
  EXPECT_EQ(Texts(lines),
            (std::vector<std::string>{
                "沸騰係数 Hs 5815 W/m2K：Mostinski 6746.7（×1.16）、Cooper 6846.9（×1.18）",
                "管壁込みの熱通過率 KO 1159.4 W/m2K（管壁なし 1163 の 99.7 %）"}));
}

// A boiling mixture adds its range at Ps and Palen and Small's factor: at
// 98066.5 Pa propane/n-butane 0.3/0.7 boils from -21.762 to -8.306 ℃ by
// Raoult's law with Perry's vapour pressures (python3, by bisection), 13.456
// K, fm = exp(-0.0083 * 13.456) = 0.89433, fm Hs 4471.6 kcal/m2hC; in SI at
// 100000 Pa from -21.264 to -7.816 ℃, fm 0.89438, 5200.8 W/m2K. A pure
// liquid (water, or no ShellMixture) has no such line.
TEST(OpinionLines, AMixturesBoilingRangeAndFactor) {
  FormTexts texts;
  texts.check[5] = "propane 0.3, n-butane 0.7";
  struct Row {
    float unitSys;
    const char* line;
  };
  for (const Row& r : {Row{1,
                           "混合物の沸騰範囲 13.5 K（Ps で泡点 -21.8 ℃、露点 -8.3 ℃、"
                           "ラウールの法則による理想溶液の値）："
                           "Palen–Small "
                           "の混合係数 fm 0.894、fm·Hs 4471.6 kcal/m2hC"},
                       Row{2,
                           "混合物の沸騰範囲 13.4 K（Ps で泡点 -21.3 ℃、露点 -7.8 ℃、"
                           "ラウールの法則による理想溶液の値）："
                           "Palen–Small "
                           "の混合係数 fm 0.894、fm·Hs 5200.8 W/m2K"}}) {
    const std::vector<CheckLine> lines = BoilingOpinionLines(
        HandSetCase(2, 1, r.unitSys), ReadCheckInputs(texts.check, r.unitSys == 2));
    ASSERT_EQ(lines.size(), 3u) << r.unitSys;
    EXPECT_EQ(lines[1].text, r.line);
    EXPECT_FALSE(lines[1].overLimit);
  }
  texts.check[5] = "";
  texts.check[1] = "water";
  for (const CheckLine& l :
       BoilingOpinionLines(HandSetCase(2, 1, 1), ReadCheckInputs(texts.check, false))) {
    EXPECT_EQ(l.text.find("混合物"), std::string::npos) << l.text;
  }
}

// A polar component with a non-polar one adds a red warning after the
// range (Raoult's law is far off for such a mixture); hydrocarbons alone, or
// polar components alone, do not.
TEST(OpinionLines, APolarWithANonPolarComponentIsWarned) {
  struct Row {
    const char* mixture;
    bool warned;
  };
  for (const Row& r :
       {Row{"methanol 0.5, n-hexane 0.5", true}, Row{"toluene 0.4, acetone 0.6", true},
        Row{"propane 0.3, n-butane 0.7", false}, Row{"benzene 0.5, toluene 0.5", false},
        Row{"methanol 0.5, ethanol 0.5", false}}) {
    FormTexts texts;
    texts.check[5] = r.mixture;
    const std::vector<CheckLine> lines =
        BoilingOpinionLines(HandSetCase(2, 1, 1), ReadCheckInputs(texts.check, false));
    ASSERT_EQ(lines.size(), r.warned ? 4u : 3u) << r.mixture;
    EXPECT_NE(lines[1].text.find("混合物の沸騰範囲"), std::string::npos) << r.mixture;
    if (r.warned) {
      EXPECT_EQ(lines[2].text,
                "注意: 極性成分と非極性成分の混合物です。"
                "ラウールの法則（理想溶液）による沸点範囲は大きく外れることがあります");
      EXPECT_TRUE(lines[2].overLimit);
    }
  }
}

// Drawn cases: the wording holds the verdict that the rules give, worked
// out here from the figures (level 0.1 m + TB, freeboard Dshell - level,
// velocity Ws / 3600 / Dvs over the chord at the level times TL): a shell
// at or below the level fails and says so; otherwise it fails under 250 mm
// of freeboard or above the allowed velocity, is near under 275 mm or
// above 90 %, and passes otherwise. The red line is the failing one, and
// the failed checks name the vapour space exactly then.
TEST(VapourLines, DrawnShellsAreWordedAsTheRulesJudgeThem) {
  testing::FpFlagWatch flags;
  std::mt19937 draw(20270105);
  std::uniform_real_distribution<double> unit(0, 1);
  int below = 0, fail = 0, near = 0, pass = 0;
  for (int i = 0; i < 4000; ++i) {
    DesignCase dc = HandSetCase(2, 1, 1);
    dc.TB = static_cast<float>(0.1 + 1.4 * unit(draw));
    dc.TL = static_cast<float>(0.5 + 6 * unit(draw));
    dc.Dvs = static_cast<float>(0.05 + 20 * unit(draw) * unit(draw));
    dc.Ws = static_cast<float>(50000 * unit(draw) * unit(draw) + 1);
    const double level = 0.05 + static_cast<double>(dc.TB) + 0.05;
    // Shells from well below the level to far above it, in whole mm.
    const double shell = std::round((level * (0.6 + 2.4 * unit(draw))) * 1000) / 1000;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, shell * 1000);
    const std::string dshell(text, written.ptr);
    const std::vector<CheckLine> lines = VapourSpaceLines(dc, ShellChecked(dshell.c_str()));
    SCOPED_TRACE("TB " + std::to_string(dc.TB) + ", Ws " + std::to_string(dc.Ws) + ", Dvs " +
                 std::to_string(dc.Dvs) + ", TL " + std::to_string(dc.TL) + ", Dshell " + dshell);
    ASSERT_FALSE(lines.empty());
    const std::string& first = lines.front().text;
    const bool failedChecks = !FailedChecks(dc, ShellChecked(dshell.c_str())).empty();
    if (shell <= level + 1e-12) {
      ++below;
      EXPECT_NE(first.find("以下（蒸気空間がなく、基準を満たしません）"), std::string::npos)
          << first;
      EXPECT_TRUE(lines.front().overLimit);
      EXPECT_TRUE(failedChecks);
      continue;
    }
    const double freeboard = shell - level;
    const double chord = 2 * std::sqrt(level * freeboard);
    const double velocity = static_cast<double>(dc.Ws) / 3600 / static_cast<double>(dc.Dvs) /
                            (chord * static_cast<double>(dc.TL));
    const double rhoV = dc.Dvs;
    const double ratio = velocity / (0.2 * std::sqrt((983 - rhoV) / rhoV));
    // Figures on a border by rounding are left to the hand-worked rows.
    if (std::abs(freeboard - 0.25) < 1e-6 || std::abs(freeboard - 0.275) < 1e-6 ||
        std::abs(ratio - 1) < 1e-6 || std::abs(ratio - 0.9) < 1e-6) {
      continue;
    }
    const bool fails = freeboard < 0.25 || ratio > 1;
    const bool isNear = !fails && (freeboard < 0.275 || ratio > 0.9);
    EXPECT_EQ(first.find("（基準を満たしません：") != std::string::npos, fails) << first;
    EXPECT_EQ(first.find("に足りません") != std::string::npos, freeboard < 0.25) << first;
    EXPECT_EQ(first.find("液面の蒸気速度が許容を超えています") != std::string::npos, ratio > 1)
        << first;
    EXPECT_EQ(first.find("限界に近い") != std::string::npos, isNear) << first;
    EXPECT_EQ(first.ends_with("（基準を満たしています）"), !fails && !isNear) << first;
    EXPECT_EQ(lines.front().overLimit, fails);
    EXPECT_EQ(failedChecks, fails);
    fails ? ++fail : isNear ? ++near : ++pass;
  }
  // Every verdict is drawn often.
  EXPECT_GT(below, 200);
  EXPECT_GT(fail, 200);
  EXPECT_GT(near, 30);
  EXPECT_GT(pass, 200);
  EXPECT_TRUE(flags.Clean());
}

// --- The failed checks and the report's note ---------------------------------

// The hand-set case's margin: q = Qk · 1.163 / 10.68 against Zuber's 848412
// W/m2 times Palen's 3.1 · π · 0.25 · 2 / 10.68 = 0.455943 (python3, from
// the published forms): Qk 2500000 kcal/h is at 70.4 %, 2480000 at 69.8 %,
// 2800000 at 78.8 %.
struct FailedRow {
  const char* what;
  float Qk;
  const char* shell;
  std::vector<std::string> failed;
};

void PrintTo(const FailedRow& r, std::ostream* os) { *os << r.what; }

class Failed : public ::testing::TestWithParam<FailedRow> {};

TEST_P(Failed, NamesTheChecksThatFailAndNoOther) {
  const FailedRow& r = GetParam();
  DesignCase dc = HandSetCase(2, 1, 1);
  dc.Qk = r.Qk;
  const std::vector<std::string> failed = FailedChecks(dc, ShellChecked(r.shell));
  EXPECT_EQ(failed, r.failed);
  const std::vector<std::string> note = FailedChecksNote(failed);
  ASSERT_EQ(note.size(), r.failed.empty() ? 0u : 1u);
  if (!note.empty()) {
    EXPECT_LE(TextColumns(note.front()), 80);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Failed,
    ::testing::Values(
        FailedRow{"the smallest shell always meets", 563000, "", {}},
        FailedRow{"a shell that passes", 563000, "2000", {}},
        FailedRow{"a shell near the rules passes", 563000, "620", {}},
        FailedRow{
            "a shell with too little freeboard", 563000, "500", {"蒸気空間（胴内径 500 mm）"}},
        FailedRow{"a shell below the level", 563000, "300", {"蒸気空間（胴内径 300 mm）"}},
        FailedRow{"a margin just under 70 %", 2480000, "", {}},
        FailedRow{"a margin just over 70 %", 2500000, "", {"熱流束（最大熱流束の 70.4 %）"}},
        FailedRow{"the margin beside a shell that passes",
                  2800000,
                  "10000",
                  {"熱流束（最大熱流束の 78.8 %）"}},
        FailedRow{"both",
                  2800000,
                  "500",
                  {"蒸気空間（胴内径 500 mm）", "熱流束（最大熱流束の 78.8 %）"}}));

TEST(FailedChecksNote, OneLineAfterTheReportOrNone) {
  EXPECT_EQ(FailedChecksNote({}), std::vector<std::string>{});
  EXPECT_EQ(FailedChecksNote({"蒸気空間（胴内径 400 mm）", "熱流束（最大熱流束の 79.2 %）"}),
            std::vector<std::string>{
                "　　※ 基準外：蒸気空間（胴内径 400 mm）、熱流束（最大熱流束の 79.2 %）"});
  // The longest of the two fits the report's 80 columns.
  EXPECT_LE(TextColumns(
                FailedChecksNote({"蒸気空間（胴内径 12000 mm）", "熱流束（最大熱流束の 100.0 %）"})
                    .front()),
            80);
}

}  // namespace
}  // namespace kettle
