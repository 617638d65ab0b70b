// kettle-calc --properties water: the saturated water-and-steam set at one
// temperature (--at) or one pressure (--at-pressure), every quantity in both
// unit systems, as text, csv or json.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "text/phrases.h"

namespace kettle {

// The saturated state a set is printed for, with the texts of its heading.
struct WaterTableState {
  double kelvin = 0;     // inside the tables
  std::string celsius;   // the temperature's texts: as typed, the other unit
  std::string kelvins;   // the exact decimal of the typed one -+ 273.15
  std::string pressure;  // --at-pressure: the typed pressure and its unit
};

// The state of --at: degC as typed, or kelvin with --si. The tables' bounds
// hold for the typed number: 0.01 degC up to the critical point, not
// included (props::kSaturationRange); an error message when the text is no
// number or lies outside.
//   ("60", false) -> 333.15, "60" degC, "333.15" K   ("0.01", false) -> 273.16, "0.01", "273.16"
//   ("333.15", true) -> 333.15, "60", "333.15"
//   ("400", false) -> "--at 400: outside the water tables (0.01 to 373.946 ℃, the critical
//                      point excluded)"
//   ("60C", false) -> "--at 60C: not a number (the temperature in ℃, without its unit)"
//   ("373.94599", false) -> "--at 373.94599: too near the critical point for the water tables
//                            (two phases up to 373.94596 ℃)"
std::variant<WaterTableState, std::string> WaterTableAt(std::string_view at, bool si);

// The state of --at-pressure: the saturation at a pressure in the unit of
// Ps, kg/cm2 (kgf/cm2, absolute), or MPa with --si, from the triple point's
// 611.657 Pa up to the critical pressure 22.064 MPa, not included (the
// bounds hold for the typed number in MPa; kg/cm2 are 0.0980665 MPa).
//   ("1", false) -> 372.211039 K, "99.0610389" degC, "1 kg/cm2"
//   ("0.1", true) -> 372.755919 K (IF97's Table 36), "0.1 MPa"
//   ("22.064", true) -> "--at-pressure 22.064: outside the water tables (0.000611657 to
//                        22.064 MPa, the critical point excluded)"
//   ("2MPa", true) -> "--at-pressure 2MPa: not a number (the pressure in MPa, without its unit)"
std::variant<WaterTableState, std::string> WaterTableAtPressure(std::string_view at, bool si);

// The set at a state (inside the tables), one quantity a line:
//   text: "Saturated water and steam at 60 ℃ (333.15 K)", or
//         "Saturated water and steam at 1 kg/cm2: 99.0610389 ℃ (372.211039 K)", then
//         "Ps    saturation pressure (absolute)    0.203391 kgf/cm2    0.0199458 MPa"
//   csv:  "key,quantity,engineering,engineering unit,si,si unit" and a row each
//   json: {"kelvin": 333.15, "celsius": 60, "source": ..., "quantities": [...]}
// With Language::Ja (--lang ja) the text's headings and quantities are
// Japanese: "60 ℃（333.15 K）の飽和水・飽和蒸気", "Ps    飽和圧力（絶対圧）  ...";
// csv and json keep their English data in either language.
std::string WaterTable(const WaterTableState& state, std::string_view format,
                       Language lang = Language::En);

// kettle-calc --properties NAME|MIXTURE: a component of the library
// (props/components.h, the name as a user types it) or a liquid mixture of
// them, at --at T or --at-pressure P, in the shapes and keys of the water
// set. A mixture is "name fraction" items between commas, mole fractions,
// or mass fractions after "mass:" (and "mole:" may open a mole one):
//   "toluene" -> toluene, {1}
//   "propane 0.3, n-butane 0.7" -> propane, n-butane, mole {0.3, 0.7}
//   "mass: propane 0.3, n-butane 0.7" -> mass {0.3, 0.7}
//   "propane 0.3, n-butane 0.6" -> "--properties propane 0.3, n-butane 0.6: the fractions sum
//                                   to 0.9, not 1 (within 1e-6): correct them or have them
//                                   normalised"
//   "kerosene" -> "--properties kerosene: not a component of the library (kettle-calc
//                  --properties --list names them)"
// Each value a correlation refuses at the temperature (outside its range)
// is printed refused, with its range, never extrapolated. A mixture's set
// is the liquid's by the mixing rules of props/mixture.h at its bubble
// point, with its bubble and dew temperatures at the set's pressure (the
// bubble pressure at --at T; Raoult's law, the ideal-solution limit).
// `error` holds the message where the name, the fractions or the state are
// refused (then `out` is empty).
struct FluidTableText {
  std::string out;
  std::string error;
};
FluidTableText FluidTable(std::string_view fluid, const std::optional<std::string>& at,
                          const std::optional<std::string>& atPressure, bool si,
                          std::string_view format, Language lang = Language::En);

// --properties --list: the library's components, a line each (English and
// Japanese names, CAS), or csv/json rows of the same.
//   text: "toluene                 108-88-3    トルエン"
std::string ComponentList(std::string_view format);

}  // namespace kettle
