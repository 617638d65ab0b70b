#include "props/peng_robinson.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace kettle::props {
namespace {

// f(Z) = Z^3 + a2 Z^2 + a1 Z + a0 and one Newton step on it, which takes the
// closed form's rounding off near a double root.
double Polished(double z, double a2, double a1, double a0) {
  const double f = ((z + a2) * z + a1) * z + a0;
  const double df = (3.0 * z + 2.0 * a2) * z + a1;
  return df != 0.0 ? z - f / df : z;
}

// The root of the cubic in Z for the reduced parameters A and B.
double CubicZ(double a, double b, CubicRoot root) {
  const double a2 = -(1.0 - b);
  const double a1 = a - 3.0 * b * b - 2.0 * b;
  const double a0 = -(a * b - b * b - b * b * b);
  // Depressed cubic t^3 + p t + q = 0, Z = t - a2/3 (Cardano; three real
  // roots by the trigonometric form).
  const double shift = a2 / 3.0;
  const double p = a1 - a2 * shift;
  const double q = (2.0 * shift * shift - a1) * shift + a0;
  const double disc = q * q / 4.0 + p * p * p / 27.0;
  double z;
  if (disc >= 0.0) {
    const double r = std::sqrt(disc);
    z = std::cbrt(-q / 2.0 + r) + std::cbrt(-q / 2.0 - r) - shift;
  } else {
    const double m = 2.0 * std::sqrt(-p / 3.0);
    const double phi = std::acos(std::clamp(3.0 * q / (p * m), -1.0, 1.0)) / 3.0;
    constexpr double kThird = 2.0 * std::numbers::pi / 3.0;
    const double z0 = m * std::cos(phi) - shift;                 // the largest
    const double z2 = m * std::cos(phi - 2.0 * kThird) - shift;  // the smallest
    z = root == CubicRoot::kVapour ? z0 : std::max(z2, b);
  }
  return Polished(z, a2, a1, a0);
}

// A component's reduced A and B at (T, P).
std::pair<double, double> ReducedAB(const ComponentConstants& constants, double kelvin,
                                    double pascal) {
  const double tc = constants.criticalKelvin, pc = constants.criticalPascal;
  const double w = constants.acentric;
  const double kappa = 0.37464 + (1.54226 - 0.26992 * w) * w;
  const double s = 1.0 + kappa * (1.0 - std::sqrt(kelvin / tc));
  const double tr = kelvin / tc, pr = pascal / pc;
  return {0.45724 * s * s * pr / (tr * tr), 0.07780 * pr / tr};
}

}  // namespace

double PengRobinsonZ(const ComponentConstants& constants, double kelvin, double pascal,
                     CubicRoot root) {
  const auto [a, b] = ReducedAB(constants, kelvin, pascal);
  return CubicZ(a, b, root);
}

double PengRobinsonMixtureDensity(std::span<const ComponentConstants> components,
                                  std::span<const double> moleFractions, double kelvin,
                                  double pascal, CubicRoot root) {
  // Without interaction the double sum of the attractions is a square.
  double sqrtA = 0, b = 0, molarMass = 0;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const auto [ai, bi] = ReducedAB(components[i], kelvin, pascal);
    sqrtA += moleFractions[i] * std::sqrt(ai);
    b += moleFractions[i] * bi;
    molarMass += moleFractions[i] * components[i].molarMass;
  }
  const double z = CubicZ(sqrtA * sqrtA, b, root);
  return pascal * molarMass / (z * kMolarGasConstant * kelvin);
}

double PengRobinsonDensity(const ComponentConstants& constants, double kelvin, double pascal,
                           CubicRoot root) {
  const double z = PengRobinsonZ(constants, kelvin, pascal, root);
  return pascal * constants.molarMass / (z * kMolarGasConstant * kelvin);
}

}  // namespace kettle::props
