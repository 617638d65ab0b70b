#include "props/mixture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

namespace kettle::props {
namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

Composition Refused(std::string line) {
  Composition refused;
  refused.refusal = std::move(line);
  return refused;
}

std::string Component(std::size_t index) { return "component " + std::to_string(index + 1); }

// Turns fractions of one basis into the other: mole -> mass multiplies by M,
// mass -> mole divides by it; then scales to a sum of 1.
std::vector<double> Converted(std::span<const double> fractions,
                              std::span<const double> molarMasses, bool toMass) {
  std::vector<double> converted(fractions.size());
  double sum = 0;
  for (std::size_t i = 0; i < fractions.size(); ++i) {
    converted[i] = toMass ? fractions[i] * molarMasses[i] : fractions[i] / molarMasses[i];
    sum += converted[i];
  }
  for (double& value : converted) value /= sum;
  return converted;
}

enum class Point { bubble, dew };

// ln(sum xi psat_i(T)) - ln p at a bubble point, -ln(sum yi / psat_i(T)) -
// ln p at a dew point: both rise with T and are 0 at the point.
struct Balance {
  std::span<const VapourPressureCurve> curves;
  std::span<const double> fractions;
  double logPascal;
  Point point;
  std::vector<double>* pressures;  // psat_i at the last T
  std::string* refusal;            // the first refusal of a curve inside its range

  double operator()(double kelvin) const {
    double sum = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
      if (fractions[i] <= 0) {
        (*pressures)[i] = 0;
        continue;
      }
      Estimate p = curves[i].pascal(kelvin);
      if (!p || !(p.value > 0)) {
        if (refusal->empty()) {
          *refusal = "the vapour pressure of " + Component(i) + " has no value at " +
                     Number(kelvin) + " K inside its range" +
                     (p ? std::string() : ": " + std::move(p.refusal));
        }
        return std::numeric_limits<double>::quiet_NaN();
      }
      (*pressures)[i] = p.value;
      sum += point == Point::bubble ? fractions[i] * p.value : fractions[i] / p.value;
    }
    return (point == Point::bubble ? std::log(sum) : -std::log(sum)) - logPascal;
  }
};

PhasePoint Search(std::span<const VapourPressureCurve> curves, std::span<const double> fractions,
                  double pascal, Point point) {
  PhasePoint result;
  const char* what = point == Point::bubble ? "bubble point" : "dew point";
  if (curves.size() != fractions.size() || curves.empty()) {
    result.refusal = std::string("the ") + what + " needs one vapour pressure per component";
    return result;
  }
  if (!(std::isfinite(pascal) && pascal > 0)) {
    result.refusal = std::string("the ") + what + " needs a pressure above 0 Pa";
    return result;
  }
  // Where every component present has its vapour pressure.
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  std::size_t lowEnd = 0;
  std::size_t highEnd = 0;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (fractions[i] <= 0) continue;
    if (curves[i].lowKelvin > low) low = curves[i].lowKelvin, lowEnd = i;
    if (curves[i].highKelvin < high) high = curves[i].highKelvin, highEnd = i;
  }
  if (!(low < high)) {
    result.refusal = std::string("the ") + what +
                     " needs the components' vapour pressures over one common range of "
                     "temperature (" +
                     Component(lowEnd) + "'s begins at " + Number(low) + " K, " +
                     Component(highEnd) + "'s ends at " + Number(high) + " K)";
    return result;
  }
  // The high end itself is outside a curve (Tc): stay a hair below it.
  const double top = high * (1.0 - 1e-12);
  std::vector<double> pressures(curves.size());
  const Balance balance{curves, fractions, std::log(pascal), point, &pressures, &result.refusal};
  double a = low;
  double b = top;
  double fa = balance(a);
  double fb = balance(b);
  if (!result.refusal.empty()) return result;
  const std::string range = Number(low) + " K to " + Number(high) + " K, where " +
                            Component(lowEnd) + "'s vapour pressure begins and " +
                            Component(highEnd) + "'s ends";
  if (fa > 0) {
    result.refusal = std::string("the ") + what + " at " + Number(pascal) +
                     " Pa lies below the temperatures where Raoult's law has every "
                     "component's vapour pressure (" +
                     range + ")";
    return result;
  }
  if (fb < 0) {
    result.refusal = std::string("the ") + what + " at " + Number(pascal) +
                     " Pa lies above the temperatures where Raoult's law has every "
                     "component's vapour pressure (" +
                     range + ")";
    return result;
  }
  // Regula falsi in 1/T (the Illinois variant, so that one end cannot stick),
  // where the balance is nearly a straight line.
  double ua = 1.0 / a;
  double ub = 1.0 / b;
  double kelvin = a;
  int side = 0;
  for (int step = 0; step < 200; ++step) {
    const double u = (fa * ub - fb * ua) / (fa - fb);
    kelvin = 1.0 / u;
    const double f = balance(kelvin);
    if (!result.refusal.empty()) return result;
    if (std::fabs(f) < 1e-12 || std::fabs(ub - ua) < 1e-15 * std::fabs(u)) break;
    if ((f > 0) == (fb > 0)) {
      ub = u, fb = f;
      if (side == 1) fa /= 2;
      side = 1;
    } else {
      ua = u, fa = f;
      if (side == -1) fb /= 2;
      side = -1;
    }
  }
  balance(kelvin);
  result.kelvin = kelvin;
  result.other.resize(curves.size());
  for (std::size_t i = 0; i < curves.size(); ++i) {
    result.other[i] = fractions[i] <= 0        ? 0
                      : point == Point::bubble ? fractions[i] * pressures[i] / pascal
                                               : fractions[i] * pascal / pressures[i];
  }
  return result;
}

}  // namespace

Composition Compose(std::span<const double> fractions, FractionBasis basis,
                    std::span<const double> molarMasses, bool normalise) {
  if (fractions.empty()) return Refused("a mixture needs at least one component");
  if (fractions.size() != molarMasses.size()) {
    return Refused("a mixture needs one molar mass per fraction");
  }
  double sum = 0;
  for (std::size_t i = 0; i < fractions.size(); ++i) {
    if (!std::isfinite(fractions[i])) {
      return Refused("the fraction of " + Component(i) + " is not a number");
    }
    if (fractions[i] < 0) {
      return Refused("the fraction of " + Component(i) + " is negative (" + Number(fractions[i]) +
                     ")");
    }
    if (!(std::isfinite(molarMasses[i]) && molarMasses[i] > 0)) {
      return Refused("the molar mass of " + Component(i) + " must be above 0 kg/kmol");
    }
    sum += fractions[i];
  }
  if (!(sum > 0)) return Refused("the fractions are all 0");
  if (!normalise && std::fabs(sum - 1.0) > kFractionSumTolerance) {
    return Refused("the fractions sum to " + Number(sum) +
                   ", not 1 (within 1e-6): correct them or have them normalised");
  }
  Composition composition;
  std::vector<double> typed(fractions.begin(), fractions.end());
  for (double& value : typed) value /= sum;
  if (basis == FractionBasis::mole) {
    composition.mass = Converted(typed, molarMasses, true);
    composition.mole = std::move(typed);
  } else {
    composition.mole = Converted(typed, molarMasses, false);
    composition.mass = std::move(typed);
  }
  return composition;
}

VapourPressureCurve LibraryCurve(const PureComponent& row) {
  const Correlation& ps = row.correlations[static_cast<std::size_t>(Property::kVapourPressure)];
  return {[&ps](double kelvin) {
            return Estimate{EvaluateCorrelation(ps, kelvin), {}};
          },
          ps.lowKelvin, std::min(ps.highKelvin, row.constants.criticalKelvin)};
}

VapourPressureCurve AmbroseWaltonCurve(const ComponentConstants& c) {
  return {[c](double kelvin) { return AmbroseWaltonVapourPressure(c, kelvin); },
          kAmbroseWaltonRange.lowReduced * c.criticalKelvin,
          kAmbroseWaltonRange.highReduced * c.criticalKelvin};
}

PhasePoint BubbleTemperature(std::span<const VapourPressureCurve> curves,
                             std::span<const double> liquid, double pascal) {
  return Search(curves, liquid, pascal, Point::bubble);
}

PhasePoint DewTemperature(std::span<const VapourPressureCurve> curves,
                          std::span<const double> vapour, double pascal) {
  return Search(curves, vapour, pascal, Point::dew);
}

bool MixesPolarWithNonPolar(std::span<const bool> polar, std::span<const double> moleFractions) {
  bool anyPolar = false;
  bool anyNonPolar = false;
  for (std::size_t i = 0; i < polar.size() && i < moleFractions.size(); ++i) {
    if (moleFractions[i] <= 0) continue;
    (polar[i] ? anyPolar : anyNonPolar) = true;
  }
  return anyPolar && anyNonPolar;
}

BoilingRange MixtureBoilingRange(std::span<const VapourPressureCurve> curves,
                                 std::span<const bool> polar, const Composition& liquid,
                                 double pascal) {
  BoilingRange boiling;
  if (!liquid) {
    boiling.refusal = liquid.refusal;
    return boiling;
  }
  boiling.bubble = BubbleTemperature(curves, liquid.mole, pascal);
  boiling.dew = DewTemperature(curves, liquid.mole, pascal);
  boiling.polarWithNonPolar = MixesPolarWithNonPolar(polar, liquid.mole);
  boiling.refusal = !boiling.bubble ? boiling.bubble.refusal : boiling.dew.refusal;
  if (boiling) boiling.range = boiling.dew.kelvin - boiling.bubble.kelvin;
  return boiling;
}

BoilingRange LibraryBoilingRange(std::span<const PureComponent* const> rows,
                                 const Composition& liquid, double pascal) {
  std::vector<VapourPressureCurve> curves;
  curves.reserve(rows.size());
  // std::vector<bool> packs its bits and gives no span.
  const std::unique_ptr<bool[]> polar = std::make_unique<bool[]>(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    curves.push_back(LibraryCurve(*rows[i]));
    polar[i] = IsPolar(*rows[i]);
  }
  return MixtureBoilingRange(curves, std::span<const bool>(polar.get(), rows.size()), liquid,
                             pascal);
}

PseudoCritical KayPseudoCritical(std::span<const ComponentConstants> components,
                                 std::span<const double> moleFractions) {
  PseudoCritical mean;
  for (std::size_t i = 0; i < components.size() && i < moleFractions.size(); ++i) {
    const double x = moleFractions[i];
    mean.kelvin += x * components[i].criticalKelvin;
    mean.pascal += x * components[i].criticalPascal;
    mean.molarMass += x * components[i].molarMass;
    mean.acentric += x * components[i].acentric;
  }
  return mean;
}

double AmagatDensity(std::span<const double> densities, std::span<const double> massFractions) {
  double volume = 0;
  for (std::size_t i = 0; i < densities.size(); ++i) volume += massFractions[i] / densities[i];
  return 1.0 / volume;
}

double MassAverage(std::span<const double> values, std::span<const double> massFractions) {
  double mean = 0;
  for (std::size_t i = 0; i < values.size(); ++i) mean += massFractions[i] * values[i];
  return mean;
}

double GrunbergNissanViscosity(std::span<const double> viscosities,
                               std::span<const double> moleFractions) {
  double logMean = 0;
  for (std::size_t i = 0; i < viscosities.size(); ++i) {
    if (moleFractions[i] > 0) logMean += moleFractions[i] * std::log(viscosities[i]);
  }
  return std::exp(logMean);
}

double LiConductivity(std::span<const double> conductivities, std::span<const double> molarVolumes,
                      std::span<const double> moleFractions) {
  const std::size_t n = conductivities.size();
  double volume = 0;
  for (std::size_t i = 0; i < n; ++i) volume += moleFractions[i] * molarVolumes[i];
  double mean = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double phiI = moleFractions[i] * molarVolumes[i] / volume;
    if (phiI <= 0) continue;
    for (std::size_t j = 0; j < n; ++j) {
      const double phiJ = moleFractions[j] * molarVolumes[j] / volume;
      if (phiJ <= 0) continue;
      mean += phiI * phiJ * 2.0 / (1.0 / conductivities[i] + 1.0 / conductivities[j]);
    }
  }
  return mean;
}

double MoleAverageTension(std::span<const double> tensions, std::span<const double> moleFractions) {
  return MassAverage(tensions, moleFractions);
}

LiquidProperties MixLiquid(std::span<const LiquidProperties> components,
                           std::span<const double> molarMasses, const Composition& composition) {
  const std::size_t n = components.size();
  std::vector<double> column(n);
  const auto of = [&](double LiquidProperties::*field) -> std::span<const double> {
    for (std::size_t i = 0; i < n; ++i) column[i] = components[i].*field;
    return column;
  };
  LiquidProperties mixed;
  mixed.density = AmagatDensity(of(&LiquidProperties::density), composition.mass);
  mixed.cp = MassAverage(of(&LiquidProperties::cp), composition.mass);
  mixed.latent = MassAverage(of(&LiquidProperties::latent), composition.mass);
  mixed.viscosity = GrunbergNissanViscosity(of(&LiquidProperties::viscosity), composition.mole);
  mixed.tension = MoleAverageTension(of(&LiquidProperties::tension), composition.mole);
  std::vector<double> volumes(n);
  for (std::size_t i = 0; i < n; ++i) volumes[i] = molarMasses[i] / components[i].density;
  mixed.conductivity =
      LiConductivity(of(&LiquidProperties::conductivity), volumes, composition.mole);
  return mixed;
}

}  // namespace kettle::props
