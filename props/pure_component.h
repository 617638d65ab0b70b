// A pure component of the library: its constants and one published
// temperature correlation per saturated property, each with its own range,
// and the saturated set at a temperature built from them. A correlation is
// never evaluated outside its range: the set marks such a value refused and
// keeps the range, so that a caller can say why. Water is not here: it stays
// on IAPWS-IF97 (props/water.h).
//
// Units of the set are the water tables' (props/water.h): K, MPa, kg/m3,
// kJ/kg, kJ/(kg K), Pa s, m2/s, W/(m K), N/m, 1/K.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "props/component_constants.h"

namespace kettle::props {

// The equation forms of the compilations. Coefficients are kept as the
// compilation prints them (Perry's in its molar units: kmol, J/kmol).
enum class CorrelationForm {
  // DIPPR equation 100, a polynomial: y = C1 + C2 T + C3 T^2 + C4 T^3 + C5 T^4.
  kDippr100,
  // DIPPR equation 101: y = exp(C1 + C2/T + C3 ln T + C4 T^C5).
  kDippr101,
  // DIPPR equation 105 (Rackett's form): y = C1 / C2^(1 + (1 - T/C3)^C4).
  kDippr105,
  // DIPPR equation 106 (Watson's form):
  // y = C1 (1 - Tr)^(C2 + C3 Tr + C4 Tr^2 + C5 Tr^3), Tr = T/Tc;
  // c = {C1, C2, C3, C4, Tc, C5} (Perry's tables print no C5: 0 there).
  kDippr106,
  // DIPPR equation 114: with t = 1 - T/Tc, y = A^2/t + B - 2AC t - AD t^2 -
  // C^2 t^3/3 - CD t^4/2 - D^2 t^5/5; c = {A, B, C, D, Tc}.
  kDippr114,
  // Mulero, Cachadina & Parra's sum: sigma = sum_i s_i (1 - T/Tc)^n_i, N/m;
  // c = {s0, n0, s1, n1, s2, n2, Tc}.
  kMulero,
  // Jasper's line: sigma = a - b t, mN/m, t in degC; c = {a, b}.
  kJasper,
  // Wagner's 2.5-5 vapour-pressure equation as Poling, Prausnitz & O'Connell
  // tabulate it (The Properties of Gases and Liquids, 5th ed., 2001, eq.
  // 7-3.3 and Appendix A): ln(p/Pc) = (A t + B t^1.5 + C t^2.5 + D t^5)/Tr,
  // t = 1 - Tr, Tr = T/Tc, p in Pa; c = {A, B, C, D, Tc, Pc} with the fit's
  // own Tc and Pc.
  kWagner25,
  // The PPDS heat of vaporization of the VDI Heat Atlas (2nd ed., 2010,
  // D3.1): r = R Tc (A t^(1/3) + B t^(2/3) + C t + D t^2 + E t^6),
  // t = 1 - T/Tc, R = 8314.462618 J/(kmol K), r in J/kmol;
  // c = {A, B, C, D, E, Tc} with the fit's own Tc.
  kPpds12,
  // The PPDS saturated liquid density of the VDI Heat Atlas (2nd ed., 2010,
  // D3.1): rho = rhoc + A t^0.35 + B t^(2/3) + C t + D t^(4/3), kg/m3,
  // t = 1 - T/Tc, divided by the table's M to give kmol/m3 as Perry's;
  // c = {rhoc, A, B, C, D, Tc, M} with the fit's own Tc.
  kPpdsDensity,
};

struct Correlation {
  CorrelationForm form = CorrelationForm::kDippr100;
  std::array<double, 7> c{};
  double lowKelvin = 0;   // Tmin of the compilation
  double highKelvin = 0;  // Tmax of the compilation
};

// The saturated properties a row carries, in this order, each in the unit of
// its compilation: vapour pressure Pa (Perry's Table 2-8, equation 101, or
// Poling's Wagner equation where Table 2-8 misses the measurements by more
// than 1 %), liquid density kmol/m3 (Table 2-32, equation 105, or the VDI
// Heat Atlas's PPDS equation where Table 2-32 misses by more than 1 %), heat of
// vaporization J/kmol (Table 2-150, equation 106, or the VDI Heat Atlas's
// PPDS equation where Table 2-150 misses by more than 2 %), liquid heat
// capacity J/(kmol K)
// (Table 2-153, equation 100 or 114), liquid viscosity Pa s (Table 2-313,
// equation 101), liquid thermal conductivity W/(m K) (Table 2-315, equation
// 100), surface tension N/m (Mulero et al. 2012, or Jasper 1972, or where
// neither has the liquid the VDI Heat Atlas's PPDS equation, DIPPR's 106).
enum class Property {
  kVapourPressure,
  kLiquidDensity,
  kLatentHeat,
  kLiquidHeatCapacity,
  kLiquidViscosity,
  kLiquidConductivity,
  kSurfaceTension,
};
inline constexpr int kPropertyCount = 7;

// The property's name as the refusals write it.
//   kLiquidViscosity -> "liquid viscosity"
std::string_view PropertyName(Property property);

// How a row's saturated vapour density is found. Peng-Robinson's cubic
// misses the vapour of strongly polar and associating liquids near Tc
// (methanol 9.5 %, acetone 6 % below at 0.9 Tc); for those the row takes it
// from Clapeyron's equation with its own vapour pressure, heat of
// vaporization and liquid density, rho'' = 1 / (1/rho' + r / (T dps/dT)),
// exact thermodynamics that is as good as those three correlations are.
enum class VapourDensity {
  kPengRobinson,
  kClapeyron,
};

// The route as a source line names it.
//   kPengRobinson -> "vapour density Peng-Robinson"
//   kClapeyron -> "vapour density by Clapeyron's equation"
std::string_view VapourDensitySource(VapourDensity route);

// One row of the library.
struct PureComponent {
  std::string_view english;   // the display name, then aliases, '|' between
  std::string_view japanese;  // likewise
  std::string_view cas;       // CAS registry number
  double dipoleDebye = 0;     // the gas's dipole moment (IsPolar reads it)
  ComponentConstants constants;
  std::array<Correlation, kPropertyCount> correlations;  // indexed by Property
  std::string_view source;  // the compilations the row's numbers come from
  VapourDensity vapour = VapourDensity::kPengRobinson;
};

// The dipole moments are Poling, Prausnitz & O'Connell's (The Properties of
// Gases and Liquids, 5th ed., 2001, Appendix A, to 0.1 D); a row that
// Appendix A lacks names its own source. A component is polar at 1 D and
// above: the alcohols, glycols, ketones, esters, ethers, acids, nitriles,
// chlorinated solvents, HFCs and ammonia of the library, while every
// hydrocarbon there lies at 0.8 D (cumene) or below. Raoult's law is the
// ideal-solution limit, near for non-polar molecules with each other and for
// polar ones of one family, far for a polar component with a non-polar one
// (methanol with n-hexane forms two liquids).
inline constexpr double kPolarDebye = 1.0;
//   methanol (1.7 D) -> true, acetone (2.9 D) -> true, toluene (0.4 D)
//     -> false, propane (0 D) -> false
constexpr bool IsPolar(const PureComponent& component) {
  return component.dipoleDebye >= kPolarDebye;
}

// The correlation's value at T, in its compilation's unit, without a look at
// its range (SaturatedComponent looks). Each form is one function of
// correlations.cpp; a worked example of each (benzene, Perry's Tables):
//   Dippr101 {83.107, -6486.2, -9.2194, 6.9844e-06, 2} at 353.24 K -> 101 205 Pa
//   Dippr105 {1.0259, 0.26666, 562.05, 0.28394} at 298.15 K -> 11.176 kmol/m3
//   Dippr106 {4.5346e7, 0.39053, 0, 0, 562.05} at 298.15 K -> 3.3753e7 J/kmol
//   Dippr106 {0.09046, 2.08018, -0.543, -1.5453, 636.05, 1.58212} (styrene's
//     surface tension) at 298.15 K -> 0.031875 N/m
//   Dippr100 {162940, -344.94, 0.85562} at 298.15 K -> 136 155 J/(kmol K)
//   Dippr114 {62.983, 113630, 633.21, -873.46, 369.83} (propane) at 300 K
//     -> 120 955 J/(kmol K)
//   Mulero {0.07298, 1.232, -0.0007802, 0.8635, -0.0001756, 0.3065, 562.02}
//     at 298.15 K -> 0.028206 N/m
//   Jasper {26.29, 0.1161} (ethyl acetate) at 293.15 K -> 0.023968 N/m
//   Wagner25 {-8.63571, 1.17982, -2.479, -1.024, 512.64, 8.092e6} (methanol)
//     at 337.85 K -> 101 980 Pa
//   Ppds12 {4.60584, 13.97224, -10.592315, 2.120205, 4.277128, 591.75}
//     (toluene) at 383.15 K -> 3.3278e7 J/kmol
double EvaluateCorrelation(const Correlation& correlation, double kelvin);

// -(1/rho)(d rho/dT) of an equation-105 density, 1/K: with t = 1 - T/C3,
// ln C2 * C4 t^(C4 - 1) / C3 with its sign turned (C2 < 1).
//   benzene {1.0259, 0.26666, 562.05, 0.28394} at 298.15 K -> 1.1474e-3
double Dippr105Expansion(const Correlation& density, double kelvin);

// -(1/rho)(d rho/dT) of a liquid-density correlation of either form, 1/K:
// equation 105's as above, the PPDS density's from its derivative
// d rho/dT = -(0.35 A t^-0.65 + 2/3 B t^(-1/3) + C + 4/3 D t^(1/3)) / Tc.
//   n-heptane PPDS {225, 308.4582, 1071.686, -1664.6321, 990.254, 541.23,
//     100.21} at 298.15 K -> 6.7814 kmol/m3, beta 1.2536e-3
double LiquidExpansion(const Correlation& density, double kelvin);

// A value of the saturated set, or its refusal: `inRange` false when T lies
// outside [lowKelvin, highKelvin] of its correlation (value is then NaN).
struct RangedValue {
  double value = 0;
  bool inRange = false;
  double lowKelvin = 0;
  double highKelvin = 0;
};

// The saturated liquid and vapour of a component at T.
struct ComponentSaturation {
  double kelvin = 0;
  RangedValue mpa;            // vapour pressure, absolute
  RangedValue liquidDensity;  // kg/m3
  RangedValue vapourDensity;  // kg/m3, Peng-Robinson's vapour root at (T, ps),
                              // or Clapeyron's where the row says so
  RangedValue latent;         // kJ/kg
  RangedValue liquidCp;       // kJ/(kg K)
  RangedValue viscosity;      // liquid, Pa s
  RangedValue kinematic;      // liquid, m2/s: viscosity / liquidDensity
  RangedValue conductivity;   // liquid, W/(m K)
  RangedValue tension;        // N/m
  RangedValue expansion;      // liquid, 1/K, from the density correlation
};

// The set at T, 0 < T < Tc; nullopt at or above the critical temperature (the
// two phases are one there), at or below 0 K and for NaN. Each value is
// refused alone outside its own correlation's range (vapour density with the
// vapour pressure, or by Clapeyron with any of its three parts; kinematic
// viscosity with either of its two parts).
//   methanol at 461.25 K (0.9 Tc) -> rho'' 40.106 kg/m3 by Clapeyron
//   toluene at 383.15 K -> ps 0.099382 MPa, rho' 780.89, rho'' 2.9725,
//     r 361.17 kJ/kg, cp' 1.9949, mu' 2.4421e-4, lambda' 0.11171,
//     sigma 0.017950, beta 1.3479e-3
//   toluene at 400 K -> viscosity refused (178.18 K to 383.78 K)
//   toluene at 591.75 K -> nullopt
std::optional<ComponentSaturation> SaturatedComponent(const PureComponent& component,
                                                      double kelvin);

}  // namespace kettle::props
