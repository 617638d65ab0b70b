// The boiling liquid's mixture of the case key ShellMixture: its text, its
// boiling range and Kay's constants from the component library. Apart from
// shell_checks.cpp so that the case keys' reader links it alone.
#include <algorithm>
#include <cmath>
#include <span>

#include "calc/fluid_key.h"
#include "calc/shell_checks.h"
#include "props/components.h"
#include "props/mixture.h"

namespace kettle {
namespace {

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

// The fluid keys' reader, in this key's words of old.
TypedMixture ParseMixture(std::string_view text) {
  constexpr std::string_view kForm =
      "wants \"name fraction\" pairs between commas (propane 0.3, n-butane 0.7)";
  const KeyFluid f = ParseKeyFluid(text, true);
  switch (f.fault) {
    case KeyFluid::Fault::kNone:
      return {f.Members(), ""};
    case KeyFluid::Fault::kForm:
      return {{}, std::string(kForm)};
    case KeyFluid::Fault::kUnknown:
      if (f.unknown.empty()) return {{}, std::string(kForm)};
      return {{}, "\"" + f.unknown + "\" is not a component of the library"};
    case KeyFluid::Fault::kComposition:
      break;
  }
  return {{}, f.refusal};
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
