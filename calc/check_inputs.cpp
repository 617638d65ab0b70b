#include "calc/check_inputs.h"

#include <utility>

#include "calc/fluid_key.h"
#include "text/numtext.h"

namespace kettle {
namespace {

enum : std::size_t { kShellKey, kFluidKey, kPcKey, kMKey, kRpKey, kMixtureKey, kTubeFluidKey };
static_assert(kFluidKey == kShellFluidCheckKey && kFluidKey == kShellFluidKeyIndex);
static_assert(kMixtureKey == kShellMixtureKeyIndex && kTubeFluidKey == kTubeFluidKeyIndex);

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A positive finite number and nothing else.
std::optional<double> PositiveNumber(std::string_view text) {
  const std::optional<double> v = PlainNumber(Trimmed(text));
  if (!v || !(*v > 0)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::size_t> FindCheckKey(std::string_view key) {
  for (std::size_t i = 0; i < kCheckKeys.size(); ++i) {
    if (kCheckKeys[i].key == key) return i;
  }
  return std::nullopt;
}

std::optional<std::string> CheckKeyTextError(std::size_t index, std::string_view text) {
  if (index == kFluidKey || index == kTubeFluidKey) {
    KeyFluid fluid = ParseKeyFluid(text);
    if (fluid) return std::nullopt;
    return "wants water, a component of the library or a mixture of them: " +
           std::move(fluid.refusal);
  }
  if (index == kMixtureKey) {
    TypedMixture m = ParseMixture(text);
    if (m) return std::nullopt;
    return std::move(m.refusal);
  }
  if (PositiveNumber(text)) return std::nullopt;
  const CheckKey& k = kCheckKeys[index];
  std::string unit(k.engineering);
  if (k.si != k.engineering) unit += " | " + std::string(k.si);
  return "wants a positive number (" + unit + ")";
}

CheckInputs ReadCheckInputs(const CheckTexts& check, bool si) {
  const auto number = [&](std::size_t i) { return PositiveNumber(check[i]); };
  CheckInputs in;
  if (const auto d = number(kShellKey)) in.shell = *d / 1000;
  const KeyFluid named =
      Trimmed(check[kFluidKey]).empty() ? KeyFluid{} : ParseKeyFluid(check[kFluidKey]);
  if (!Trimmed(check[kFluidKey]).empty() && named) {
    if (named.water) {
      in.fluid.Pc = kWaterCriticalPressure;
      in.fluid.M = kWaterMolarMass;
    } else if (!named.Mixture()) {
      in.fluid.Pc = named.rows[0]->constants.criticalPascal;
      in.fluid.M = named.rows[0]->constants.molarMass;
    } else {
      in.mixture = named.Members();
      if (const auto pcM = MixturePcAndM(in.mixture)) {
        in.fluid.Pc = pcM->first;
        in.fluid.M = pcM->second;
      }
    }
  } else if (!Trimmed(check[kMixtureKey]).empty()) {
    TypedMixture m = ParseMixture(check[kMixtureKey]);
    if (m) {
      if (const auto pcM = MixturePcAndM(m.members)) {
        in.fluid.Pc = pcM->first;
        in.fluid.M = pcM->second;
      }
      in.mixture = std::move(m.members);
    }
  }
  if (const auto pc = number(kPcKey)) in.fluid.Pc = *pc * (si ? 1e6 : kPascalPerKgfPerCm2);
  if (const auto m = number(kMKey)) in.fluid.M = *m;
  if (const auto rp = number(kRpKey)) in.fluid.Rp = *rp;
  return in;
}

}  // namespace kettle
