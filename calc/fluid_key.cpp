#include "calc/fluid_key.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "text/numtext.h"

namespace kettle {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

constexpr std::array<std::string_view, 3> kWaterNames = {"水", "water", "純水"};

bool NamesWater(std::string_view name) {
  const std::string typed = props::NormalizedName(name);
  return !typed.empty() &&
         std::any_of(kWaterNames.begin(), kWaterNames.end(),
                     [&](std::string_view w) { return props::NormalizedName(w) == typed; });
}

KeyFluid Refused(KeyFluid::Fault fault, std::string refusal, std::string_view unknown = {}) {
  KeyFluid f;
  f.fault = fault;
  f.refusal = std::move(refusal);
  f.unknown = std::string(unknown);
  return f;
}

std::string NotInLibrary(std::string_view name) {
  return "\"" + std::string(name) +
         "\" is not a component of the library (kettle-calc --properties --list names them)";
}

// The same components with mole fractions within the typed sums' tolerance.
bool SameMixture(const KeyFluid& a, const KeyFluid& b) {
  if (a.water != b.water || a.rows.size() != b.rows.size()) return false;
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    const auto j = static_cast<std::size_t>(std::find(b.rows.begin(), b.rows.end(), a.rows[i]) -
                                            b.rows.begin());
    if (j == b.rows.size()) return false;
    if (std::fabs(a.composition.mole[i] - b.composition.mole[j]) > props::kFractionSumTolerance) {
      return false;
    }
  }
  return true;
}

std::string ShortText(double v) {
  char buffer[32];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 9);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace

std::vector<MixtureMember> KeyFluid::Members() const {
  std::vector<MixtureMember> members;
  members.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    members.push_back({std::string(props::DisplayName(rows[i]->english)), composition.mole[i]});
  }
  return members;
}

KeyFluid ParseKeyFluid(std::string_view typed, bool fractionsWanted) {
  std::string_view text = Trimmed(typed);
  KeyFluid fluid;
  for (const std::string_view basis : {"mass:", "mole:"}) {
    if (text.starts_with(basis)) {
      fluid.massTyped = basis == "mass:";
      text = Trimmed(text.substr(basis.size()));
    }
  }
  if (!fractionsWanted && !fluid.massTyped && text.find(',') == std::string_view::npos &&
      NamesWater(text)) {
    fluid.water = true;
    return fluid;
  }
  std::vector<double> fractions;
  const bool mixture = text.find(',') != std::string_view::npos;
  while (true) {
    const std::size_t comma = text.find(',');
    std::string_view item = Trimmed(text.substr(0, comma));
    std::optional<double> fraction = 1.0;
    const std::size_t blank = item.find_last_of(" \t");
    if (mixture || fluid.massTyped || fractionsWanted) {
      fraction =
          blank == std::string_view::npos ? std::nullopt : WholeNumber(item.substr(blank + 1));
      if (!fraction) {
        return Refused(KeyFluid::Fault::kForm, "\"" + std::string(item) +
                                                   "\" is no component with its fraction (" +
                                                   "\"propane 0.3, n-butane 0.7\")");
      }
      item = Trimmed(item.substr(0, blank));
    }
    const props::PureComponent* row = props::FindComponent(item);
    if (row == nullptr) return Refused(KeyFluid::Fault::kUnknown, NotInLibrary(item), item);
    fluid.rows.push_back(row);
    fractions.push_back(*fraction);
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  std::vector<double> masses;
  masses.reserve(fluid.rows.size());
  for (const props::PureComponent* row : fluid.rows) masses.push_back(row->constants.molarMass);
  fluid.composition = props::Compose(
      fractions, fluid.massTyped ? props::FractionBasis::mass : props::FractionBasis::mole, masses,
      false);
  if (!fluid.composition) return Refused(KeyFluid::Fault::kComposition, fluid.composition.refusal);
  return fluid;
}

std::string MixtureText(const std::vector<const props::PureComponent*>& rows,
                        const std::vector<double>& moleFractions) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += (i == 0 ? "" : ", ") + std::string(props::DisplayName(rows[i]->english)) + " " +
            ShortText(moleFractions[i]);
  }
  return text;
}

std::optional<std::string> BoilingLiquidContradiction(const CheckTexts& check) {
  const std::string_view fluidText = Trimmed(check[kShellFluidKeyIndex]);
  const std::string_view mixtureText = Trimmed(check[kShellMixtureKeyIndex]);
  if (fluidText.empty() || mixtureText.empty()) return std::nullopt;
  const KeyFluid fluid = ParseKeyFluid(fluidText);
  const KeyFluid mixture = ParseKeyFluid(mixtureText);
  if (!fluid || !mixture || SameMixture(fluid, mixture)) return std::nullopt;
  return "ShellFluid = " + std::string(fluidText) +
         " and ShellMixture = " + std::string(mixtureText) +
         " name different boiling liquids: give one of them";
}

std::optional<std::size_t> BoilingMixtureKey(const CheckTexts& check) {
  for (const std::size_t key : {kShellFluidKeyIndex, kShellMixtureKeyIndex}) {
    if (Trimmed(check[key]).empty()) continue;
    const KeyFluid fluid = ParseKeyFluid(check[key]);
    return fluid && fluid.Mixture() ? std::optional(key) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string_view> FractionKeyMember(std::string_view key) {
  if (!key.starts_with(kFractionKeyPrefix)) return std::nullopt;
  return Trimmed(key.substr(kFractionKeyPrefix.size()));
}

std::optional<std::string> FractionKeyError(std::string_view key) {
  const std::optional<std::string_view> member = FractionKeyMember(key);
  if (!member) return std::nullopt;
  if (props::FindComponent(*member) == nullptr) return NotInLibrary(*member);
  return std::nullopt;
}

std::optional<std::string> FractionTextError(std::string_view text) {
  const std::optional<double> x = WholeNumber(text);
  if (x && *x >= 0 && *x <= 1) return std::nullopt;
  return std::string("wants a mole fraction from 0 to 1");
}

std::optional<std::string> SetMoleFraction(CheckTexts& check, std::string_view member,
                                           std::string_view text) {
  const std::string context = std::string(kFractionKeyPrefix) + std::string(member) + ": ";
  const std::optional<std::size_t> key = BoilingMixtureKey(check);
  if (!key) return context + "the case's ShellFluid or ShellMixture names no mixture";
  const KeyFluid fluid = ParseKeyFluid(check[*key]);
  const props::PureComponent* row = props::FindComponent(member);
  const auto at = static_cast<std::size_t>(std::find(fluid.rows.begin(), fluid.rows.end(), row) -
                                           fluid.rows.begin());
  if (row == nullptr || at == fluid.rows.size()) {
    return context + "the case's mixture (" + std::string(Trimmed(check[*key])) + ") holds no " +
           std::string(member);
  }
  const std::optional<double> x = WholeNumber(text);
  if (!x || FractionTextError(text)) {
    return context + std::string(text) + " " + *FractionTextError(text);
  }
  std::vector<double> mole = fluid.composition.mole;
  const double others = 1 - mole[at];
  if (!(others > 0) && *x < 1) {
    return context + "the other members are all 0: no ratio to scale them by";
  }
  const double scale = others > 0 ? (1 - *x) / others : 0.0;
  for (std::size_t i = 0; i < mole.size(); ++i) mole[i] = i == at ? *x : mole[i] * scale;
  check[*key] = MixtureText(fluid.rows, mole);
  return std::nullopt;
}

}  // namespace kettle
