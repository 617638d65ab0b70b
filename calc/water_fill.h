// Water and steam from the tables, filled into the form: the boiling side
// as saturated water at Tso, the heating side at Tti (saturated steam and
// its condensate in steam heating; liquid water in sensible heating, at its
// saturation pressure, or at 1 atm below 100 degC). The texts are the ones
// a user with steam tables would type, in the field's own unit of the
// chosen unit system, physically true: 1 kgf/cm2 = 0.0980665 MPa,
// 1 kcal = 4.1868 kJ, 1 kcal/(m h K) = 1.163 W/(m K), surface tension in
// kgf/m in both systems. The temperature is read as typed: degC in
// engineering units, kelvin in SI units (T = typed K, not typed - 273);
// the tables' bounds hold for the typed number (props::TypedKelvin):
// saturated water from 0.01 degC up to the critical point 373.946 degC
// (not included), liquid water in sensible heating from 0 to 350 degC.
// Fields that are not properties are never touched.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/form_texts.h"
#include "calc/input_fields.h"
#include "props/mixture.h"
#include "props/pure_component.h"

namespace kettle {

enum class WaterSide { Boiling, Heating };

struct FilledText {
  int edit;  // EDITn of MAINFORM
  std::string text;
};

// What one fill does: the new texts and the Report-window line that says
// what was filled, from which table, at which temperature; or, when the
// temperature is not wholly a number (WholeNumber) or lies outside the
// tables, no texts and one line that names the field.
struct WaterFill {
  std::vector<FilledText> texts;
  std::string line;
  bool filled() const { return !texts.empty(); }
};

// The fill of one side for the texts of a form (UnitSys in edit[92],
// HeatMode in edit[28], the temperature in edit[9] or edit[19]; the
// captions name the field in a refusal).
//   Boiling, engineering, Tso " 60"
//     -> Ps " 0.203391", Cs " 0.999079", Ks " 0.559738", Be " 0.00675442",
//        Ds " 983.175", Dvs " 0.130418", Hfs " 563.125", Vs " 0.0017064",
//        Bv " 0.000523174"
//   Boiling, SI, Tso " 333.15" -> Ps " 0.0199458", Cs " 4.18295", Ks " 0.650976",
//        Hfs " 2357.69", Vs " 4.73999E-07", the others as in engineering units
//   Heating, steam, engineering, Tti " 100" -> Ct " 1.00713", Kt " 0.582302",
//        Dt " 958.354", Dvt " 0.598136", Hft " 538.949", Vt " 0.00105776"
//   Heating, sensible, engineering, Tti " 80" (at 0.101325 MPa)
//        -> Ct " 1.00208", Kt " 0.573525", Dt " 971.803", Vt " 0.00131159"
//   Boiling, engineering, Tso " 400" -> no texts,
//     "★ 蒸発側蒸気温度（℃）の「400」では水の物性値を入れられません（0.01～373.946
//     ℃、臨界点を除く）"
//   Boiling, engineering, Tso " 0.01" -> filled at the triple point, "… 0.01 ℃ の飽和水 …"
//   Heating, sensible, Tti " 351" -> no texts, "…（0～350 ℃）" (liquid water of region 1)
WaterFill FillWater(const FormTexts& texts, WaterSide side);

// The fill of one side from the fluid its name field names (ShellFluidName
// for the boiling side, TubeFluidName for the heating side): water ("水",
// "water", "純水") as FillWater, a component of the library
// (props::FindComponent: "toluene", "トルエン") saturated at the side's
// temperature, liquid values for sensible heating; a value its correlation
// refuses is left out. nullopt where the name names neither. Each text
// comes with the share it may differ by before a typed value contradicts
// it: 0.05 for pressure, densities, heat capacity and latent heat, 0.25
// for conductivity, viscosity, surface tension and expansion.
//   ShellFluidName "toluene", engineering, Tso " 110" -> Ps " 1.01342" (0.05),
//     ..., Vs " 0.00112582" (0.25), ...
struct NamedFluidFill {
  WaterFill fill;
  std::vector<double> tolerance;  // per text of fill
  std::string name;               // the name as the field holds it
};
std::optional<NamedFluidFill> FillNamedFluid(const FormTexts& texts, WaterSide side);

// An SI value of a property in the unit `unit` names in the chosen unit
// system, by the true factors above (units without one are the same in both).
//   (kPressure, 0.0199458, engineering) -> 0.203390   (kTension, 0.0662383, SI) -> 0.00675442
//   (kDensity, 983.175, engineering) -> 983.175
double TrueFieldValue(const InputUnit& unit, double si, bool siUnits);

// The text of one property value: a blank, then 6 significant digits with a
// leading zero before the point, E notation below 1e-4 (as ReadNumber reads
// it back within 5e-6 relative).
//   0.20339 -> " 0.20339"   983.1751 -> " 983.175"   4.74e-7 -> " 4.74E-07"
//   -6.8e-5 -> "-6.8E-05"
std::string PropertyText(double value);

// --- The fluid chooser of the window program --------------------------------
//
// A fluid chosen from the component library: one component, or a liquid
// mixture of several with their fractions as typed (mole or mass).

// The rows whose English or Japanese name or alias holds the typed text
// (both after props::NormalizedName), in the library's order; every row for
// a text that normalises to nothing. An incremental filter: each letter
// typed narrows the list.
//   "tol" -> toluene   "トルエン" -> toluene   "xylene" -> o-, m-, p-xylene
//   "ブタン" -> n-butane, isobutane, isopentane (2-メチルブタン)   "" -> all 52 rows
//   "kerosene" -> none
// Each with its display names (the first of its English and Japanese lists).
struct ComponentChoice {
  const props::PureComponent* component = nullptr;
  std::string_view english;   // "toluene"
  std::string_view japanese;  // "トルエン"
};
std::vector<ComponentChoice> SearchComponents(std::string_view typed);

struct ChosenPart {
  const props::PureComponent* component = nullptr;
  std::string fraction;  // as typed; a lone component needs none
};
struct ChosenFluid {
  std::vector<ChosenPart> parts;
  props::FractionBasis basis = props::FractionBasis::mole;
};

// The text the fluid-name field gets: a component's Japanese name, or a
// mixture's items (Japanese names, the fractions as typed) between commas,
// after "mass: " for mass fractions (as kettle-calc --properties reads it).
//   toluene -> "トルエン"
//   propane "0.3", n-butane "0.7" -> "プロパン 0.3, ノルマルブタン 0.7"
//   mass, propane "0.3", n-butane "0.7" -> "mass: プロパン 0.3, ノルマルブタン 0.7"
std::string ChosenFluidName(const ChosenFluid& fluid);

// Where the boiling side is filled: at the typed Tso (Ps becomes the
// bubble pressure there), or at the bubble point of the typed Ps (Tso
// becomes the bubble temperature). The heating side is always at Tti.
enum class FillPoint { kAtTso, kAtPs };

// What the chooser fills: the texts (the properties, Tso or Ps, and the
// side's fluid-name field where it is empty: edit 91 for the boiling side,
// 90 for the heating side) with the Report-window line, and the case key
// that names the fluid (calc/fluid_key.h), from which the checks beside the
// results and kettle-calc take its constants: ShellFluid for the boiling
// side (Pc, M and the older ShellMixture emptied), TubeFluid for the
// heating side; a component by its English name, a mixture by its items in
// the fractions typed (after "mass: " for mass ones). A refusal fills
// nothing and says why in its line.
struct ChosenFill {
  WaterFill fill;
  std::vector<std::pair<std::size_t, std::string>> checks;  // check key index, text
};

// The fill of one side from a chosen fluid, for the texts of the forms.
// Every value comes from the library's correlations at the temperature
// (a mixture's from the components' by the mixing rules of props/mixture.h
// at its bubble point: Raoult's law, the ideal-solution limit; its vapour
// by Peng-Robinson at the bubble point's vapour composition, its expansion
// as Amagat's volumes give it); the heating side takes the saturated liquid
// at Tti for sensible heating, and for steam heating a component's
// saturated vapour and its condensate (a mixture does not condense at one
// temperature: refused). Refused, with the line naming the field or the
// component: a temperature or pressure that is not a number, a temperature
// at or above a component's critical one, a value whose correlation does
// not hold there (the property and the correlation's range), a bubble point
// outside the vapour pressures' ranges, fractions not numbers, negative or
// not summing to 1 within 1e-6, a component twice, no component.
//   toluene, Boiling, kAtTso, engineering, Tso " 110"
//     -> Ps " 1.01342", Cs " 0.476481", Ks " 0.096052", ..., ShellFluidName "トルエン",
//        checks ShellFluid "toluene", Pc "", M "", ShellMixture ""
//   toluene, Boiling, kAtPs, engineering, Ps " 0.5" -> Tso " 86.9859", Cs ..., no Ps
//   mass, toluene "0.4", p-xylene "0.6", Heating, sensible, Tti " 80"
//     -> Ct ..., checks TubeFluid "mass: toluene 0.4, p-xylene 0.6"
//   propane "0.3", n-butane "0.7", Boiling, kAtTso, engineering, Tso " 20"
//     -> Ps " 4.04662", Ds " 557.187", ..., ShellFluid "propane 0.3, n-butane 0.7";
//        the line names the dew point 32.923 ℃ and the boiling range 12.923 K
//   toluene, Boiling, kAtTso, Tso " 120" -> "★ 蒸発側蒸気温度（℃）の「120」では
//     トルエンの物性値を入れられません（液動粘度の相関式の範囲 -94.97～110.63 ℃）"
//   propane "0.3", n-butane "0.6" -> "★ 分率の和が 0.9 です：和が 1 になるように
//     直してください（許容差 1E-06）"
ChosenFill FillChosenFluid(const FormTexts& texts, WaterSide side, const ChosenFluid& fluid,
                           FillPoint point);

}  // namespace kettle
