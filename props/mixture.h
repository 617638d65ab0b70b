// Liquid mixtures of a few components, by mole or mass fractions: the
// composition as typed, the bubble and dew temperatures at a pressure, the
// boiling range, the pseudo-critical constants the boiling correlations read
// (Mostinski's and Cooper's Pc and M), and the liquid's properties by named
// mixing rules from the components' own.
//
// The phase equilibrium is Raoult's law, p yi = xi psat_i(T): the
// ideal-solution limit with an ideal-gas vapour. It is close for mixtures of
// like molecules (hydrocarbons with hydrocarbons, within about 1 K for the
// bubble point); for a polar component (alcohols, ketones, water, acids,
// glycols, ammonia) with a non-polar one it can be far off (azeotropes,
// two liquids), and the results say so (polarWithNonPolar). Each vapour
// pressure is a function the caller passes in (a library correlation, or
// AmbroseWaltonVapourPressure of props/corresponding_states.h), with the
// temperatures where it holds; the equilibrium is searched only where every
// component's function holds, so that Raoult's law never needs a component
// above its critical point.
//
// SI units: K, Pa, kg/kmol, kg/m3, J/kg, J/(kg K), Pa s, W/(m K), N/m.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "props/component_constants.h"
#include "props/corresponding_states.h"
#include "props/pure_component.h"

namespace kettle::props {

enum class FractionBasis { mole, mass };

// Both fractions of each component, each summing to 1, or the line that
// refuses the typed ones.
struct Composition {
  std::vector<double> mole;
  std::vector<double> mass;
  std::string refusal;
  explicit operator bool() const { return refusal.empty(); }
};

// The tolerance of a typed sum.
inline constexpr double kFractionSumTolerance = 1e-6;

// The composition of typed fractions (mole or mass, one per component, with
// the components' molar masses, kg/kmol). A fraction that is negative or not
// a number is refused; so is a sum that differs from 1 by more than 1e-6,
// unless `normalise` (the user's explicit choice) divides them by their sum.
//   ({0.3, 0.7}, mole, {44.097, 58.123}, false) -> mole {0.3, 0.7},
//     mass {0.245369, 0.754631}
//   ({1, 3}, mole, {44.097, 58.123}, true) -> mole {0.25, 0.75}
//   ({0.3, 0.6}, mole, ..., false) -> "the fractions sum to 0.9, not 1
//     (within 1e-6): correct them or have them normalised"
//   ({1.2, -0.2}, mole, ..., false) -> "the fraction of component 2 is
//     negative (-0.2)"
Composition Compose(std::span<const double> fractions, FractionBasis basis,
                    std::span<const double> molarMasses, bool normalise);

// One component's vapour pressure, Pa, and where it holds: lowKelvin <= T <
// highKelvin (the high end is Tc or a correlation's upper limit).
struct VapourPressureCurve {
  std::function<Estimate(double kelvin)> pascal;
  double lowKelvin = 0;
  double highKelvin = 0;
};

// The Ambrose-Walton curve of a component typed by its constants, over
// kAmbroseWaltonRange.
VapourPressureCurve AmbroseWaltonCurve(const ComponentConstants& c);

// A library row's own vapour-pressure correlation, over its range and below
// Tc; the row must outlive the curve (the library's rows do).
//   toluene -> 178.18 K to 591.75 K, 383.15 K -> 99 382 Pa
VapourPressureCurve LibraryCurve(const PureComponent& row);

// A bubble or dew point: its temperature and the composition of the other
// phase (the vapour's mole fractions at a bubble point, the liquid's at a
// dew point).
struct PhasePoint {
  double kelvin = 0;
  std::vector<double> other;
  std::string refusal;
  explicit operator bool() const { return refusal.empty(); }
};

// The bubble temperature of a liquid of mole fractions `liquid` at `pascal`:
// sum xi psat_i(T) = p. Solved to 1e-12 of p in ln(sum xi psat_i) against
// 1/T (nearly a straight line, so a few steps). Refused where the point
// lies outside the temperatures where every component with a fraction above
// 0 has its vapour pressure (the line names that range and the component
// that ends it), and where a curve gives no value inside its own range (the
// line names the component and carries the curve's refusal).
//   propane/n-butane 0.3/0.7 (Ambrose-Walton curves) at 101325 Pa
//     -> 252.2 K, y {0.701, 0.299}
PhasePoint BubbleTemperature(std::span<const VapourPressureCurve> curves,
                             std::span<const double> liquid, double pascal);

// The dew temperature of a vapour of mole fractions `vapour` at `pascal`:
// sum yi / psat_i(T) = 1 / p, refused as BubbleTemperature.
//   propane/n-butane 0.3/0.7 at 101325 Pa -> 265.7 K, x {0.081, 0.919}
PhasePoint DewTemperature(std::span<const VapourPressureCurve> curves,
                          std::span<const double> vapour, double pascal);

// Whether a mixture holds a polar component and a non-polar one, each with a
// fraction above 0 (`polar` per component, the caller's judgement; the
// library's rows judge by IsPolar of props/pure_component.h).
bool MixesPolarWithNonPolar(std::span<const bool> polar, std::span<const double> moleFractions);

// The boiling of a liquid at a pressure: bubble (the liquid starts to boil),
// dew (the last drop boils off: the vapour of the liquid's own composition),
// the boiling range dew - bubble, K, and the warning for Raoult's law.
struct BoilingRange {
  PhasePoint bubble;
  PhasePoint dew;
  double range = 0;
  bool polarWithNonPolar = false;
  std::string refusal;  // the bubble's or the dew's
  explicit operator bool() const { return refusal.empty(); }
};
//   propane/n-butane 0.3/0.7 at 101325 Pa -> bubble 252.2 K, dew 265.7 K,
//     range 13.5 K
BoilingRange MixtureBoilingRange(std::span<const VapourPressureCurve> curves,
                                 std::span<const bool> polar, const Composition& liquid,
                                 double pascal);

// The boiling range of a mixture of library rows: their own curves
// (LibraryCurve) and their polarity (IsPolar), so that a polar row with a
// non-polar one is warned about wherever the range is shown.
//   methanol/n-hexane 0.5/0.5 at 101325 Pa -> polarWithNonPolar
//   propane/n-butane 0.3/0.7 at 101325 Pa -> range 13.4 K, not warned
BoilingRange LibraryBoilingRange(std::span<const PureComponent* const> rows,
                                 const Composition& liquid, double pascal);

// The pseudo-critical constants by Kay's rule (W. B. Kay, Ind. Eng. Chem. 28,
// 1014 (1936); Poling ch. 5): mole-fraction averages of Tc, Pc, omega and M,
// what Mostinski's correlation (pseudo-critical Pc) and Cooper's (Pc and M)
// read for a mixture.
//   propane/n-butane 0.3/0.7 (Tc 369.83/425.12 K, Pc 42.48/37.96 bar)
//     -> Tc 408.533 K, Pc 39.316 bar, M 53.9152
struct PseudoCritical {
  double kelvin = 0;
  double pascal = 0;
  double molarMass = 0;
  double acentric = 0;
};
PseudoCritical KayPseudoCritical(std::span<const ComponentConstants> components,
                                 std::span<const double> moleFractions);

// One saturated liquid's properties at a temperature.
struct LiquidProperties {
  double density = 0;       // kg/m3
  double cp = 0;            // J/(kg K)
  double latent = 0;        // J/kg
  double viscosity = 0;     // Pa s
  double conductivity = 0;  // W/(m K)
  double tension = 0;       // N/m
};

// The ideal-solution density (Amagat's law: the molar volumes add,
// V = sum xi Mi / rho_i, so 1 / rho = sum wi / rho_i; Poling ch. 4), kg/m3.
//   mass {0.5, 0.5} of 800 and 600 kg/m3 -> 685.714
double AmagatDensity(std::span<const double> densities, std::span<const double> massFractions);

// A mass-fraction average, sum wi phi_i: the liquid's cp (no excess heat
// capacity) and its heat of vaporization (the ideal solution's, no heat of
// mixing; the same as the mole average of the molar values), per kg.
//   mass {0.25, 0.75} of 2000 and 2400 -> 2300
double MassAverage(std::span<const double> values, std::span<const double> massFractions);

// Grunberg and Nissan's rule without interaction (L. Grunberg, A. H. Nissan,
// Nature 164, 799 (1949); Poling ch. 9, Gij = 0): ln eta = sum xi ln eta_i,
// Pa s. For like molecules; a polar with a non-polar one is often 20 % and
// more off.
//   mole {0.5, 0.5} of 0.2 and 0.8 mPa s -> 0.4 mPa s
double GrunbergNissanViscosity(std::span<const double> viscosities,
                               std::span<const double> moleFractions);

// Li's rule for the liquid's thermal conductivity (C. C. Li, AIChE J. 22,
// 927 (1976); Poling ch. 10), W/(m K):
//   lambda = sum_i sum_j phi_i phi_j 2 / (1/lambda_i + 1/lambda_j),
//   phi_i = xi Vi / sum xj Vj, Vi = Mi / rho_i.
//   mole {0.5, 0.5}, equal molar volumes, 0.1 and 0.2 W/(m K) -> 0.141667
double LiConductivity(std::span<const double> conductivities, std::span<const double> molarVolumes,
                      std::span<const double> moleFractions);

// The mole-fraction average of the surface tensions, sum xi sigma_i, N/m
// (Poling ch. 12: near for like molecules, high where one component
// gathers at the surface, as water with an organic).
double MoleAverageTension(std::span<const double> tensions, std::span<const double> moleFractions);

// The liquid's properties by the rules above, from each component's own at
// the same temperature and the components' molar masses.
LiquidProperties MixLiquid(std::span<const LiquidProperties> components,
                           std::span<const double> molarMasses, const Composition& composition);

}  // namespace kettle::props
