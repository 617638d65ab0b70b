// The vapour space and the second opinion of the boiling coefficient
// (calc/shell_checks.h) as the program and kettle-calc show them: lines of
// the program's own in the unit system of the case, each with whether it
// is over a limit (shown in red).
//
// The sensible-heat sample, engineering units, with ShellFluid = water
// (tests/results/kettle_calc_test.cpp):
//   "蒸気空間：最小胴内径 573 mm（フリーボードで決まる）、液面 323 mm、フリーボード 250 mm"
//   "　液面の蒸気速度 0.22 m/s（許容 11.45 m/s の 1.9 %）"
//   "　液面は管束下 50 mm＋管束＋液深 50 mm、許容速度 0.2·((ρL−ρv)/ρv)^0.5 m/s、フリーボード 250 mm
//   以上" "沸騰係数 Hs 1963.92 kcal/m2hC：Mostinski 2292.7（×1.17）、Cooper 2418.7（×1.23）"
//   "管壁込みの熱通過率 KO 364.5 kcal/m2hC（管壁なし 364.965 の 99.9 %）"
// A shell of Dshell = 400 (red), 590 (near) and 2000:
//   "蒸気空間：胴内径 400 mm、液面 323 mm、フリーボード 77 mm（基準を満たしません：フリーボードが
//   250 mm に足りません）"
//   "蒸気空間：胴内径 590 mm、液面 323 mm、フリーボード 267 mm（基準は満たしていますが、
//   フリーボードが限界に近い）"
//   "蒸気空間：胴内径 2000 mm、液面 323 mm、フリーボード 1677 mm（基準を満たしています）"
// A shell below the liquid level, Dshell = 300 (red):
//   "蒸気空間：胴内径 300 mm は液面 323 mm 以下（蒸気空間がなく、基準を満たしません）"
// In English (kettle-calc's default), the sample's first lines and Dshell = 400:
//   "vapour space: smallest shell inside diameter 573 mm (set by the freeboard), liquid level
//   323 mm, freeboard 250 mm"
//   "  vapour velocity at the liquid surface 0.22 m/s (1.9 % of the allowed 11.45 m/s)"
//   "vapour space: shell inside diameter 400 mm, liquid level 323 mm, freeboard 77 mm (does not
//   meet the rules: freeboard under 250 mm)"
// The report's note (FailedChecks, FailedChecksNote) belongs to the report: Japanese only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/check_inputs.h"
#include "calc/design_case.h"
#include "text/phrases.h"

namespace kettle {

struct CheckLine {
  std::string text;
  bool overLimit;
};

// The vapour-space lines: the smallest shell, or the check of the shell of
// `in.shell`, worded as it passes, is near the rules (a criterion within
// 10 % of its limit) or fails them; a shell below the liquid level is said
// so, with no velocity line. Empty when the case gives no sizing.
std::vector<CheckLine> VapourSpaceLines(const DesignCase& dc, const CheckInputs& in,
                                        Language lang = Language::Ja);

// The boiling-coefficient lines: the correlations beside Hs where the
// fluid's constants are known (over the limit when off by more than ×2
// either way), a boiling mixture's range at Ps with Palen and Small's fm
// and fm·Hs, then KO with the tube wall. Empty when the case gives none.
//   ShellMixture = propane 0.3, n-butane 0.7 at Ps 1 kg/cm2, Hs 5000:
//   "混合物の沸騰範囲 13.5 K（Ps で泡点 -21.8 ℃、露点 -8.3 ℃）：Palen–Small の混合係数 fm 0.894、
//   fm·Hs 4471.6 kcal/m2hC"
std::vector<CheckLine> BoilingOpinionLines(const DesignCase& dc, const CheckInputs& in,
                                           Language lang = Language::Ja);

// Both, the vapour space first.
std::vector<CheckLine> ShellCheckLines(const DesignCase& dc, const CheckInputs& in,
                                       Language lang = Language::Ja);

// The checks of a rated case that fail, each named as the report's note
// names it: the vapour space of a checked shell (Dshell) that does not meet
// the rules, and the heat-flux margin above 70 %. Empty when every check
// passes (the smallest shell always meets the rules).
//   Dshell 400 of the sensible sample -> {"蒸気空間（胴内径 400 mm）"}
//   a bundle at 79.2 % of its maximum -> {"熱流束（最大熱流束の 79.2 %）"}
std::vector<std::string> FailedChecks(const DesignCase& dc, const CheckInputs& in);

// The note after the report's last line where checks failed: one line
// (none for no failed check), within the report's 80 columns for the two
// checks.
//   {"蒸気空間（胴内径 400 mm）", "熱流束（最大熱流束の 79.2 %）"}
//     -> {"　　※ 基準外：蒸気空間（胴内径 400 mm）、熱流束（最大熱流束の 79.2 %）"}
//   {} -> {}
std::vector<std::string> FailedChecksNote(const std::vector<std::string>& failed);

// A coefficient in W/(m2 K) in the display unit of dc.UnitSys (kcal/m2hC in
// engineering units), and that unit's name.
double CoefficientShown(const DesignCase& dc, double wattsPerM2K);
const char* CoefficientUnit(const DesignCase& dc);

}  // namespace kettle
