// Texts of the results: the display conversion, the Result form's field
// texts and the screen result table. Pure functions; no windows.
//
// Every display value is computed on a copy: the design case is never
// changed by showing it, so every showing of the same results gives the same
// texts. A conversion is computed in double from the binary32 field and the
// binary32 factor (1.163f, 4.1863f, 0.1f, 9.8f; 273, 1000 and 3600 are exact)
// and, for a single value, rounded once to binary32.
//
// Faults: a display copy too large for binary32 throws ArithmeticFault 6;
// a check ratio over a zero duty throws ArithmeticFault 11 (5 for 0 / 0).
// The tag names the place, e.g. "display:Qk" or "table:line24".
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/design_case.h"
#include "calc/model.h"
#include "text/numtext.h"

namespace kettle {

// Display copies of the results in the unit system of dc.UnitSys (2 SI,
// anything else engineering units), each rounded to binary32.
struct DisplayCopy {
  float Tti, Tto, Tsi, Tso, Tw, Tav;  // degC or K
  float TL, TB, Rh;                   // mm
  float Win;                          // kg/h or kg/s
  float Wt, Ws;                       // kg/h or kg/s
  float Qk, Qt, Qs;                   // kcal/h or kW
  float Ht, Hs, KI, KO;               // kcal/(m2 h C) or W/(m2 K)
  float DPt;                          // mm or Pa
  float At, As;                       // m2
};
DisplayCopy MakeDisplayCopy(const DesignCase& dc);

// (control name, text) for every result field of FORM2, in the order of the
// Result form's table: EDIT39, EDIT40, EDIT43, EDIT48, EDIT44, EDIT80,
// EDIT45, EDIT46, EDIT47, EDIT56, EDIT58, EDIT59, EDIT70, EDIT71, EDIT79,
// EDIT75, EDIT74, EDIT62, EDIT82, EDIT86, EDIT87, EDIT61, EDIT77.
// Saturated steam (HeatMode 1): EDIT48 shows Wt, EDIT44 and EDIT61 show Tti,
// EDIT82 shows "   　 　 ―"; otherwise Win, Tto, Tto and DPt.
std::vector<std::pair<std::string, std::string>> ResultFormTexts(const DesignCase& dc);

// The lines ShowScreenTable writes, in order (empty strings for empty
// lines). With `withNames` the fluid-name lines come first: two empty
// lines, the two name lines, one empty line. Rows 8 to 13 are for a
// sensible-heat fluid, rows 14 and 15 for saturated steam (HeatMode 1), so
// the engineering table has 20 / 24 lines and the SI table 21 / 25. After
// a settled damped `retry` its note follows the check section.
std::vector<std::string> ScreenTableLines(const DesignCase& dc, bool withNames,
                                          std::string_view tubeFluidName,
                                          std::string_view shellFluidName,
                                          const std::optional<DampedRetry>& retry = std::nullopt);

// The program's own note on a calculation that settled in the damped retry
// (none for any other): one line, short enough for the Report window's
// visible columns whatever the pass count (at most 60 columns).
//   {0.5, 193, settled}     -> {"　　※ 出口温度の更新を減衰させて収束（ω=0.5、193 回）"}
//   {0.5, 100000, settled}  -> {"　　※ 出口温度の更新を減衰させて収束（ω=0.5、100000 回）"}
//   {0.5, 9000, not settled} or std::nullopt -> {}
std::vector<std::string> CalculationNotes(const std::optional<DampedRetry>& retry);

// --- Unit conversions ---------------------------------------------------------
// Each takes the binary32 field (widened) and returns the exact double result
// of the conversion with the binary32 factor.
namespace units {
inline double AsHeld(double v) { return v; }
inline double Millimetres(double metres) { return metres * 1000.0; }
inline double Celsius(double kelvin) { return kelvin - 273.0; }
inline double KgPerHourOfTonnes(double tonnesPerHour) { return tonnesPerHour * 1000.0; }
inline double KgPerSecondOfTonnes(double tonnesPerHour) { return tonnesPerHour * 1000.0 / 3600.0; }
inline double PerSecond(double perHour) { return perHour / 3600.0; }
inline double Kilowatts(double kcalPerHour) {
  return kcalPerHour * static_cast<double>(1.163f) / 1000.0;
}
inline double Watts(double kcal) { return kcal * static_cast<double>(1.163f); }
inline double PerWatt(double perKcal) { return perKcal / static_cast<double>(1.163f); }
inline double Kilojoules(double kcal) { return kcal * static_cast<double>(4.1863f); }
inline double Megapascals(double kgPerCm2) { return kgPerCm2 * static_cast<double>(0.1f); }
inline double Pascals(double mmWater) { return mmWater * static_cast<double>(9.8f); }
}  // namespace units

// Rounds a display value to binary32 as a store does; a value beyond the
// binary32 range throws ArithmeticFault 6 with `tag`.
float StoreSingle(double v, std::string_view tag);

// a / b as a double value of the check section: b = 0 throws
// ArithmeticFault 11 (5 when a is 0 as well) with `tag`.
double CheckRatio(double a, double b, std::string_view tag);

// --- Tables of lines ------------------------------------------------------------
// The screen table and the detailed report are tables of line descriptions
// read by one builder, so each layout reads as it is printed.

// What a value getter may look at.
struct LineContext {
  const DesignCase& dc;
  const DisplayCopy& shown;  // display copies in dc's unit system
  std::string_view date;     // "YY/MM/DD"
  std::string_view tubeFluidName;
  std::string_view shellFluidName;
};

enum class LineKind {
  Blank,    // an empty line
  Text,     // pieces[0] text[0] pieces[1] text[1] pieces[2]
  Free,     // pieces[0] FreeFormat(number[0]) " " pieces[1] ... : each value
            // in free format followed by exactly one blank
  Picture,  // FormatPictureLine(pieces[0], numbers)
};

using NumberOf = Value (*)(const LineContext&);
using TextOf = std::string_view (*)(const LineContext&);
using LineCondition = bool (*)(const DesignCase&);

struct LineRow {
  LineKind kind = LineKind::Blank;
  std::array<std::string_view, 3> pieces{};
  std::array<NumberOf, 2> numbers{};  // Free, Picture; nullptr ends the list
  std::array<TextOf, 2> texts{};      // Text; nullptr writes nothing
  LineCondition when = nullptr;       // nullptr: always printed
};

// Builders for table rows.
constexpr LineRow BlankLine() { return {}; }
constexpr LineRow TextLine(std::string_view text) { return {LineKind::Text, {text}}; }
constexpr LineRow TextLine(std::string_view p0, TextOf t0, std::string_view p1,
                            TextOf t1 = nullptr, std::string_view p2 = {}) {
  return {LineKind::Text, {p0, p1, p2}, {}, {t0, t1}};
}
constexpr LineRow FreeLine(std::string_view p0, NumberOf v0, std::string_view p1 = {},
                            NumberOf v1 = nullptr, std::string_view p2 = {}) {
  return {LineKind::Free, {p0, p1, p2}, {v0, v1}};
}
constexpr LineRow PictureLine(std::string_view picture, NumberOf v0 = nullptr,
                               NumberOf v1 = nullptr) {
  return {LineKind::Picture, {picture}, {v0, v1}};
}
constexpr LineRow Only(LineCondition when, LineRow line) {
  line.when = when;
  return line;
}

// The lines of `table` whose condition holds, in order. A fault of a value
// getter is passed on with the tag "<tagPrefix>:line<position>", the
// position counting every row of the table from 1.
std::vector<std::string> BuildLines(std::span<const LineRow> table, const LineContext& context,
                                    std::string_view tagPrefix);

}  // namespace kettle
