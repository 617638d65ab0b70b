// The boiling liquid's mixture of the case key ShellMixture: its text, its
// boiling range and Kay's constants from the component library. Apart from
// shell_checks.cpp so that the case keys' reader links it alone.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "calc/shell_checks.h"
#include "props/components.h"
#include "props/mixture.h"

namespace kettle {
namespace {

std::string_view TrimmedText(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The library rows of the members, or an empty list where one is not a row.
std::vector<const props::PureComponent*> RowsOf(const std::vector<MixtureMember>& members) {
  std::vector<const props::PureComponent*> rows;
  rows.reserve(members.size());
  for (const MixtureMember& m : members) {
    const props::PureComponent* row = props::FindComponent(m.name);
    if (row == nullptr) return {};
    rows.push_back(row);
  }
  return rows;
}

std::vector<double> FractionsOf(const std::vector<MixtureMember>& members) {
  std::vector<double> x;
  x.reserve(members.size());
  for (const MixtureMember& m : members) x.push_back(m.moleFraction);
  return x;
}

}  // namespace

TypedMixture ParseMixture(std::string_view text) {
  constexpr std::string_view kForm =
      "wants \"name fraction\" pairs between commas (propane 0.3, n-butane 0.7)";
  TypedMixture t;
  std::vector<double> fractions, masses;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view pair = TrimmedText(text.substr(0, comma));
    const std::size_t blank = pair.find_last_of(" \t");
    if (blank == std::string_view::npos) return {{}, std::string(kForm)};
    const std::string_view name = TrimmedText(pair.substr(0, blank));
    const std::string_view number = pair.substr(blank + 1);
    double x = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), x);
    if (name.empty() || ec != std::errc() || end != number.data() + number.size()) {
      return {{}, std::string(kForm)};
    }
    const props::PureComponent* row = props::FindComponent(name);
    if (row == nullptr)
      return {{}, "\"" + std::string(name) + "\" is not a component of the library"};
    t.members.push_back({std::string(name), x});
    fractions.push_back(x);
    masses.push_back(row->constants.molarMass);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  const props::Composition c = props::Compose(fractions, props::FractionBasis::mole, masses, false);
  if (!c) return {{}, c.refusal};
  return t;
}

std::optional<MixtureBoiling> MixtureBoilingAt(const std::vector<MixtureMember>& members,
                                               double P) {
  const std::vector<const props::PureComponent*> rows = RowsOf(members);
  if (rows.empty()) return std::nullopt;
  std::vector<double> masses;
  masses.reserve(rows.size());
  for (const props::PureComponent* row : rows) masses.push_back(row->constants.molarMass);
  const props::Composition x =
      props::Compose(FractionsOf(members), props::FractionBasis::mole, masses, false);
  if (!x) return std::nullopt;
  const props::BoilingRange b = props::LibraryBoilingRange(rows, x, P);
  if (!b) return std::nullopt;
  return MixtureBoiling{b.bubble.kelvin, b.dew.kelvin, b.range, b.polarWithNonPolar};
}

std::optional<std::pair<double, double>> MixturePcAndM(const std::vector<MixtureMember>& members) {
  const std::vector<const props::PureComponent*> rows = RowsOf(members);
  if (rows.empty()) return std::nullopt;
  std::vector<props::ComponentConstants> constants;
  constants.reserve(rows.size());
  for (const props::PureComponent* row : rows) constants.push_back(row->constants);
  const props::PseudoCritical k = props::KayPseudoCritical(constants, FractionsOf(members));
  return std::pair{k.pascal, k.molarMass};
}

}  // namespace kettle
