// The fluid a case names by the keys ShellFluid (the boiling liquid) and
// TubeFluid (the heating fluid), and by kettle-calc --properties: water, a
// component of the library or a liquid mixture of them. One reader for all
// of them, so that a text means the same fluid wherever it is typed.
//
// A mixture is "name fraction" items between commas, mole fractions, or
// mass fractions after "mass:" ("mole:" may open a mole one); the fractions
// are each 0 or more and sum to 1 within 1e-6. A name is matched as a user
// types it (props::FindComponent: English or Japanese, case, blanks and
// hyphens aside):
//   "water", "水", "純水"           -> water
//   "toluene", "トルエン", "Toluene" -> toluene
//   "propane 0.3, n-butane 0.7"      -> propane, n-butane, mole {0.3, 0.7}
//   "mass: propane 0.3, n-butane 0.7" -> mole {0.360981, 0.639019}, mass {0.3, 0.7}
//   "propane 0.3, n-butane 0.6"      -> "the fractions sum to 0.9, not 1 (within 1e-6):
//                                        correct them or have them normalised"
//   "propane -0.3, n-butane 1.3"     -> "the fraction of component 1 is negative (-0.3)"
//   "propane, n-butane 0.7"          -> "\"propane\" is no component with its fraction
//                                        (\"propane 0.3, n-butane 0.7\")"
//   "kerosene"                       -> "\"kerosene\" is not a component of the library
//                                        (kettle-calc --properties --list names them)"
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/form_texts.h"
#include "calc/shell_checks.h"
#include "props/components.h"
#include "props/mixture.h"

namespace kettle {

struct KeyFluid {
  // What a refusal is about, for a reader with words of its own.
  enum class Fault { kNone, kForm, kUnknown, kComposition };
  Fault fault = Fault::kNone;
  std::string unknown;  // the name the library lacks (kUnknown)
  bool water = false;
  std::vector<const props::PureComponent*> rows;  // one for a component
  props::Composition composition;                 // both fractions of the rows
  bool massTyped = false;                         // typed after "mass:"
  std::string refusal;
  explicit operator bool() const { return refusal.empty(); }
  bool Mixture() const { return rows.size() > 1; }
  // The members by their English names and mole fractions (a mixture's,
  // for its boiling range and Kay's constants).
  std::vector<MixtureMember> Members() const;
};
// `fractionsWanted`: every item with its fraction, a one-item mixture too
// ("propane 1"), never water (the older key ShellMixture).
KeyFluid ParseKeyFluid(std::string_view text, bool fractionsWanted = false);

// The text of a mixture in mole fractions, as ParseKeyFluid reads it back
// (each fraction to 9 significant digits):
//   {propane, n-butane}, {0.2, 0.8} -> "propane 0.2, n-butane 0.8"
std::string MixtureText(const std::vector<const props::PureComponent*>& rows,
                        const std::vector<double>& moleFractions);

// The check keys naming a fluid, by their index in kCheckKeys.
inline constexpr std::size_t kShellFluidKeyIndex = 1;
inline constexpr std::size_t kShellMixtureKeyIndex = 5;
inline constexpr std::size_t kTubeFluidKeyIndex = 6;

// Whether the check key at `index` holds a name rather than a number.
constexpr bool CheckKeyIsText(std::size_t index) {
  return index == kShellFluidKeyIndex || index == kShellMixtureKeyIndex ||
         index == kTubeFluidKeyIndex;
}

// ShellFluid and the older ShellMixture both name the boiling liquid; where
// both are given ShellFluid is read, and they must name the same mixture
// (the same components, mole fractions within 1e-6). The line refusing two
// that differ, else nullopt:
//   ShellFluid "propane 0.3, n-butane 0.7", ShellMixture "n-butane 0.7, propane 0.3" -> nullopt
//   ShellFluid "toluene", ShellMixture "propane 0.3, n-butane 0.7"
//     -> "ShellFluid = toluene and ShellMixture = propane 0.3, n-butane 0.7 name different
//         boiling liquids: give one of them"
std::optional<std::string> BoilingLiquidContradiction(const CheckTexts& check);

// The text of the boiling liquid's mixture: ShellFluid's where it holds a
// mixture, else ShellMixture's; the index of the key that holds it.
std::optional<std::size_t> BoilingMixtureKey(const CheckTexts& check);

// --vary x:NAME=...: the mole fraction of the boiling mixture's member NAME,
// the others scaled by one factor so that the sum stays 1 (their ratios
// kept). The member of a fraction key, else nullopt:
//   "x:propane" -> "propane"   "x:" -> ""   "Tso" -> nullopt
std::optional<std::string_view> FractionKeyMember(std::string_view key);
inline constexpr std::string_view kFractionKeyPrefix = "x:";

// The line refusing a fraction key's member or one of its texts, else
// nullopt:   ("x:kerosene") -> "\"kerosene\" is not a component of the library ..."
//   text "1.5" -> "wants a mole fraction from 0 to 1"
std::optional<std::string> FractionKeyError(std::string_view key);
std::optional<std::string> FractionTextError(std::string_view text);

// The check texts with the boiling mixture's member `member` at the mole
// fraction `text` (the key that holds the mixture rewritten in mole
// fractions), or the line refusing it: the case names no mixture, or none
// holding the member, or the others are all 0 and cannot be scaled.
//   ShellFluid "propane 0.3, n-butane 0.7", ("propane", "0.2")
//     -> ShellFluid "propane 0.2, n-butane 0.8"
//   ShellFluid "toluene" -> "x:propane: the case's ShellFluid or ShellMixture names no mixture"
std::optional<std::string> SetMoleFraction(CheckTexts& check, std::string_view member,
                                           std::string_view text);

}  // namespace kettle
