// The figures of the checks beside the results that no form field holds:
// optional keys of a case file, read as plain numbers (a "." decimal point,
// an optional exponent) or, for ShellFluid, a name.
//
//   Dshell = 600         the shell inside diameter to check, mm
//   ShellFluid = water   the boiling liquid is water: Pc 22.064 MPa, M 18.015268;
//                        or a component of the library (toluene: its Pc and M),
//                        or a mixture of them (propane 0.3, n-butane 0.7, as
//                        ShellMixture; calc/fluid_key.h reads the text)
//   TubeFluid = toluene  the heating fluid, as ShellFluid: what --fluid fills
//                        and the plausibility warnings compare with
//   Pc = 48.7            its critical pressure, kg/cm2 | MPa (as Ps)
//   M = 58.12            its molar mass, g/mol
//   Rp = 0.4             the tubes' surface roughness for Cooper, µm (1 unless given)
//   ShellMixture = propane 0.3, n-butane 0.7
//                        the boiling liquid is a mixture of the component
//                        library's rows, mole fractions: its boiling range
//                        and mixture factor beside Hs, Kay's Pc and M
//
// Pc and M given with ShellFluid or ShellMixture stand in place of the
// fluid's own. ShellFluid is read where both name the boiling liquid (the
// case files refuse the two naming different ones).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/form_texts.h"
#include "calc/shell_checks.h"

namespace kettle {

struct CheckKey {
  std::string_view key;
  std::string_view meaning;
  std::string_view engineering;  // unit in engineering units
  std::string_view si;           // unit in SI units
};

// clang-format off
inline constexpr std::array<CheckKey, kCheckKeyCount> kCheckKeys = {{
    {"Dshell",     "shell inside diameter to check (vapour space)", "mm",     "mm"},
    {"ShellFluid", "the boiling liquid: water, a component or a mixture",  "",  ""},
    {"Pc",         "critical pressure of the boiling liquid",       "kg/cm2", "MPa"},
    {"M",          "molar mass of the boiling liquid",              "g/mol",  "g/mol"},
    {"Rp",         "surface roughness of the tubes (Cooper)",       "um",     "um"},
    {"ShellMixture", "the boiling liquid as a mixture (read as ShellFluid)", "",    ""},
    {"TubeFluid",  "the heating fluid: water, a component or a mixture", "", ""},
}};
// clang-format on

// The index of `key` in kCheckKeys, or std::nullopt.
//   "Dshell" -> 0   "Rp" -> 4   "dshell" -> std::nullopt
std::optional<std::size_t> FindCheckKey(std::string_view key);

// Whether `text` is a good text for the check key at `index`; the message
// says what the key wants otherwise.
//   (0, "600") -> nullopt   (0, "-5") -> "wants a positive number (mm)"
//   (1, "water") -> nullopt (1, "toluene") -> nullopt
//   (1, "oil") -> "wants water, a component of the library or a mixture of them: \"oil\" is not
//     a component of the library (kettle-calc --properties --list names them)"
//   (5, "propane 0.3, n-butane 0.7") -> nullopt   (5, "propane 0.3, n-butane 0.6")
//     -> "the fractions sum to 0.9, not 1 (within 1e-6): correct them or have them normalised"
std::optional<std::string> CheckKeyTextError(std::size_t index, std::string_view text);

// The index of ShellFluid in kCheckKeys, and the text it takes.
inline constexpr std::size_t kShellFluidCheckKey = 1;
inline constexpr std::string_view kWaterCheckText = "water";

struct CheckInputs {
  std::optional<double> shell;         // m
  ShellFluidConstants fluid;           // Pc in Pa, M g/mol, Rp µm
  std::vector<MixtureMember> mixture;  // ShellMixture's members, none for a pure liquid
};

// The figures of the check texts (every text good or empty) in SI units;
// `si` for the unit of Pc (MPa, else kg/cm2 of 98066.5 Pa).
CheckInputs ReadCheckInputs(const CheckTexts& check, bool si);

}  // namespace kettle
