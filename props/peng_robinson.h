// The Peng-Robinson equation of state (Peng & Robinson, Ind. Eng. Chem.
// Fundam. 15 (1976) 59-64) of a pure component from its Tc, Pc and omega:
//   P = RT/(v - b) - a alpha(T) / (v^2 + 2bv - b^2),
//   a = 0.45724 R^2 Tc^2/Pc,  b = 0.07780 R Tc/Pc,
//   alpha = (1 + kappa (1 - sqrt(T/Tc)))^2,
//   kappa = 0.37464 + 1.54226 omega - 0.26992 omega^2;
// in Z = Pv/(RT), with A = a alpha P/(RT)^2 and B = bP/(RT), the cubic
//   Z^3 - (1 - B) Z^2 + (A - 3B^2 - 2B) Z - (AB - B^2 - B^3) = 0.
// Used here for the saturated vapour's density at the library's vapour
// pressure (the vapour root of the cubic), where the ideal gas is several
// per cent off near the boiling pressures of a reboiler. SI units.
#pragma once

#include <span>

#include "props/component_constants.h"

namespace kettle::props {

// Which real root of the cubic: the largest (vapour) or the smallest above B
// (liquid). Where the cubic has one real root both are that root.
enum class CubicRoot { kVapour, kLiquid };

// Z at (T, P) for T > 0, P > 0 (T above Tc included: one root).
//   propane of the library (369.83 K, 4.21347 MPa, omega 0.1487) at 300 K,
//     998 922 Pa: kVapour -> 0.81330, kLiquid -> 0.035058
double PengRobinsonZ(const ComponentConstants& constants, double kelvin, double pascal,
                     CubicRoot root);

// The density of that root, kg/m3: P M / (Z R T).
//   propane as above: kVapour -> 21.714, kLiquid -> 503.72
double PengRobinsonDensity(const ComponentConstants& constants, double kelvin, double pascal,
                           CubicRoot root);

// The density of a mixture's root, kg/m3, by van der Waals' one-fluid
// mixing rules without interaction (kij = 0; Peng & Robinson 1976, eqs. 19
// and 20): a alpha = sum_i sum_j yi yj sqrt(ai alpha_i aj alpha_j),
// b = sum yi bi, M = sum yi Mi, each component's alpha at the mixture's T.
// For the vapour of hydrocarbons with hydrocarbons (kij near 0); one
// component is that component's PengRobinsonDensity. Mole fractions summing
// to 1, T > 0, P > 0.
//   propane/n-butane vapour {0.7, 0.3} at 300 K, 1 MPa -> 25.19697 kg/m3 (Z 0.769)
double PengRobinsonMixtureDensity(std::span<const ComponentConstants> components,
                                  std::span<const double> moleFractions, double kelvin,
                                  double pascal, CubicRoot root);

}  // namespace kettle::props
