// Water and steam for the forms: the saturated liquid and vapour at a
// temperature, and liquid water at a temperature and pressure, each phase
// with the thermodynamic properties of IAPWS-IF97 (props/if97.h) and the
// transport properties of R12-08 and R15-11 (props/transport.h). SI units
// throughout: K, MPa, kg/m3, kJ/kg, kJ/(kg K), Pa s, m2/s, W/(m K), N/m.
#pragma once

#include <optional>

#include "props/if97.h"

namespace kettle::props {

// 0 degC on the thermodynamic scale (the program's own 273 is a rounding of
// it that the water tables do not share).
inline constexpr double kIcePointKelvin = 273.15;

// The temperatures a saturated set is given for: the triple point to
// 350 degC, where regions 1 and 2 meet region 3 on the saturation line.
inline constexpr double kSaturationLowestKelvin = 273.16;
inline constexpr double kSaturationHighestKelvin = kRegion3Kelvin;
// The liquid of region 1: 0 degC to 350 degC, up to 100 MPa.
inline constexpr double kLiquidLowestKelvin = kIf97LowestKelvin;
inline constexpr double kLiquidHighestKelvin = kRegion3Kelvin;
inline constexpr double kLiquidHighestMpa = kIf97HighestMpa;

// One phase.
struct Phase {
  double density = 0;       // kg/m3
  double enthalpy = 0;      // kJ/kg
  double cp = 0;            // kJ/(kg K)
  double cv = 0;            // kJ/(kg K)
  double expansion = 0;     // beta = -(1/rho)(d rho/dT)_p, 1/K
  double viscosity = 0;     // mu, Pa s
  double kinematic = 0;     // nu = mu / rho, m2/s
  double conductivity = 0;  // lambda with its critical enhancement, W/(m K)
};

// The saturated state at one temperature.
struct Saturation {
  double kelvin = 0;
  double mpa = 0;      // saturation pressure, absolute
  Phase liquid;        // region 1 at (T, ps)
  Phase vapour;        // region 2 at (T, ps)
  double latent = 0;   // h'' - h', kJ/kg
  double tension = 0;  // N/m
};

// Saturated water and steam at T, kSaturationLowestKelvin <= T <=
// kSaturationHighestKelvin; nullopt outside (and for NaN).
//   SaturatedWater(333.15) -> ps 0.0199458 MPa, rho' 983.175, rho'' 0.130418,
//     cp' 4.18295, lambda' 0.650976, nu' 4.73999e-7, sigma 0.0662383, r 2357.69
//   SaturatedWater(273.15) -> nullopt   SaturatedWater(623.16) -> nullopt
std::optional<Saturation> SaturatedWater(double kelvin);

// Liquid water of region 1 at (T, p): kLiquidLowestKelvin <= T <=
// kLiquidHighestKelvin and ps(T) <= p <= kLiquidHighestMpa; nullopt outside.
//   CompressedWater(373.15, 1) -> rho 958.775   CompressedWater(373.15, 0.1) -> nullopt
std::optional<Phase> CompressedWater(double kelvin, double mpa);

}  // namespace kettle::props
