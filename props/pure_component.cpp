#include "props/pure_component.h"

#include <cmath>
#include <limits>

#include "props/peng_robinson.h"

namespace kettle::props {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kIcePoint = 273.15;  // K at 0 degC (Jasper's t)

using Coefficients = std::array<double, 7>;

double Dippr100(const Coefficients& c, double t) {
  return c[0] + t * (c[1] + t * (c[2] + t * (c[3] + t * c[4])));
}

double Dippr101(const Coefficients& c, double t) {
  return std::exp(c[0] + c[1] / t + c[2] * std::log(t) + c[3] * std::pow(t, c[4]));
}

double Dippr105(const Coefficients& c, double t) {
  return c[0] / std::pow(c[1], 1.0 + std::pow(1.0 - t / c[2], c[3]));
}

double Dippr106(const Coefficients& c, double t) {
  const double tr = t / c[4];
  return c[0] * std::pow(1.0 - tr, c[1] + tr * (c[2] + tr * (c[3] + tr * c[5])));
}

double Dippr114(const Coefficients& c, double t) {
  const double a = c[0], b = c[1], cc = c[2], d = c[3];
  const double x = 1.0 - t / c[4];
  return a * a / x + b - 2.0 * a * cc * x - a * d * x * x - cc * cc * x * x * x / 3.0 -
         cc * d * x * x * x * x / 2.0 - d * d * x * x * x * x * x / 5.0;
}

double Mulero(const Coefficients& c, double t) {
  const double x = 1.0 - t / c[6];
  return c[0] * std::pow(x, c[1]) + c[2] * std::pow(x, c[3]) + c[4] * std::pow(x, c[5]);
}

double Jasper(const Coefficients& c, double t) { return (c[0] - c[1] * (t - kIcePoint)) * 1e-3; }

double Wagner25(const Coefficients& c, double t) {
  const double tr = t / c[4];
  const double x = 1.0 - tr;
  const double root = std::sqrt(x);
  const double x2 = x * x;
  return c[5] * std::exp((c[0] * x + c[1] * x * root + c[2] * x2 * root + c[3] * x2 * x2 * x) / tr);
}

double PpdsDensity(const Coefficients& c, double t) {
  const double x = 1.0 - t / c[5];
  const double third = std::cbrt(x);
  return (c[0] + c[1] * std::pow(x, 0.35) + c[2] * third * third + c[3] * x + c[4] * x * third) /
         c[6];
}

double Ppds12(const Coefficients& c, double t) {
  const double x = 1.0 - t / c[5];
  const double third = std::cbrt(x);
  const double x2 = x * x;
  return kMolarGasConstant * c[5] *
         (c[0] * third + c[1] * third * third + c[2] * x + c[3] * x2 + c[4] * x2 * x2 * x2);
}

// Clapeyron's vapour density, kg/m3, from the saturated set's pressure
// correlation (its slope by a central difference kept inside its range), the
// heat of vaporization kJ/kg and the liquid density kg/m3.
double ClapeyronVapourDensity(const Correlation& ps, double kelvin, double latent,
                              double liquidDensity) {
  constexpr double kStep = 1e-3;  // K
  const double low = std::fmax(ps.lowKelvin, kelvin - kStep);
  const double high = std::fmin(ps.highKelvin, kelvin + kStep);
  const double slope =
      (EvaluateCorrelation(ps, high) - EvaluateCorrelation(ps, low)) / (high - low);  // Pa/K
  return 1.0 / (1.0 / liquidDensity + latent * 1e3 / (kelvin * slope));
}

bool InRange(const Correlation& c, double kelvin) {
  return kelvin >= c.lowKelvin && kelvin <= c.highKelvin;
}

// The correlation's value scaled by `factor` where T is in its range.
RangedValue Ranged(const Correlation& c, double kelvin, double factor) {
  const bool in = InRange(c, kelvin);
  return {in ? EvaluateCorrelation(c, kelvin) * factor : kNaN, in, c.lowKelvin, c.highKelvin};
}

}  // namespace

std::string_view PropertyName(Property property) {
  switch (property) {
    case Property::kVapourPressure:
      return "vapour pressure";
    case Property::kLiquidDensity:
      return "liquid density";
    case Property::kLatentHeat:
      return "heat of vaporization";
    case Property::kLiquidHeatCapacity:
      return "liquid heat capacity";
    case Property::kLiquidViscosity:
      return "liquid viscosity";
    case Property::kLiquidConductivity:
      return "liquid thermal conductivity";
    case Property::kSurfaceTension:
      return "surface tension";
  }
  return "";
}

std::string_view VapourDensitySource(VapourDensity route) {
  return route == VapourDensity::kClapeyron ? "vapour density by Clapeyron's equation"
                                            : "vapour density Peng-Robinson";
}

double EvaluateCorrelation(const Correlation& correlation, double kelvin) {
  const Coefficients& c = correlation.c;
  switch (correlation.form) {
    case CorrelationForm::kDippr100:
      return Dippr100(c, kelvin);
    case CorrelationForm::kDippr101:
      return Dippr101(c, kelvin);
    case CorrelationForm::kDippr105:
      return Dippr105(c, kelvin);
    case CorrelationForm::kDippr106:
      return Dippr106(c, kelvin);
    case CorrelationForm::kDippr114:
      return Dippr114(c, kelvin);
    case CorrelationForm::kMulero:
      return Mulero(c, kelvin);
    case CorrelationForm::kJasper:
      return Jasper(c, kelvin);
    case CorrelationForm::kWagner25:
      return Wagner25(c, kelvin);
    case CorrelationForm::kPpds12:
      return Ppds12(c, kelvin);
    case CorrelationForm::kPpdsDensity:
      return PpdsDensity(c, kelvin);
  }
  return kNaN;
}

double Dippr105Expansion(const Correlation& density, double kelvin) {
  const Coefficients& c = density.c;
  const double t = 1.0 - kelvin / c[2];
  return -std::log(c[1]) * c[3] * std::pow(t, c[3] - 1.0) / c[2];
}

double LiquidExpansion(const Correlation& density, double kelvin) {
  if (density.form != CorrelationForm::kPpdsDensity) return Dippr105Expansion(density, kelvin);
  const Coefficients& c = density.c;
  const double x = 1.0 - kelvin / c[5];
  const double third = std::cbrt(x);
  const double slope = -(0.35 * c[1] * std::pow(x, -0.65) + 2.0 / 3.0 * c[2] / third + c[3] +
                         4.0 / 3.0 * c[4] * third) /
                       c[5] / c[6];  // kmol/(m3 K)
  return -slope / PpdsDensity(c, kelvin);
}

std::optional<ComponentSaturation> SaturatedComponent(const PureComponent& component,
                                                      double kelvin) {
  const ComponentConstants& k = component.constants;
  if (!(kelvin > 0.0 && kelvin < k.criticalKelvin)) return std::nullopt;
  const auto& c = component.correlations;
  const auto at = [&](Property p) -> const Correlation& { return c[static_cast<int>(p)]; };
  // Perry's molar units to the set's: kmol -> kg by M, J -> kJ.
  const double m = k.molarMass;
  ComponentSaturation s;
  s.kelvin = kelvin;
  s.mpa = Ranged(at(Property::kVapourPressure), kelvin, 1e-6);
  s.liquidDensity = Ranged(at(Property::kLiquidDensity), kelvin, m);
  s.latent = Ranged(at(Property::kLatentHeat), kelvin, 1e-3 / m);
  s.liquidCp = Ranged(at(Property::kLiquidHeatCapacity), kelvin, 1e-3 / m);
  s.viscosity = Ranged(at(Property::kLiquidViscosity), kelvin, 1.0);
  s.conductivity = Ranged(at(Property::kLiquidConductivity), kelvin, 1.0);
  s.tension = Ranged(at(Property::kSurfaceTension), kelvin, 1.0);

  s.vapourDensity = s.mpa;
  if (component.vapour == VapourDensity::kClapeyron) {
    const RangedValue* parts[] = {&s.mpa, &s.latent, &s.liquidDensity};
    for (const RangedValue* part : parts) {
      s.vapourDensity.inRange = s.vapourDensity.inRange && part->inRange;
      s.vapourDensity.lowKelvin = std::fmax(s.vapourDensity.lowKelvin, part->lowKelvin);
      s.vapourDensity.highKelvin = std::fmin(s.vapourDensity.highKelvin, part->highKelvin);
    }
    s.vapourDensity.value = s.vapourDensity.inRange
                                ? ClapeyronVapourDensity(at(Property::kVapourPressure), kelvin,
                                                         s.latent.value, s.liquidDensity.value)
                                : kNaN;
  } else if (s.mpa.inRange) {
    s.vapourDensity.value = PengRobinsonDensity(k, kelvin, s.mpa.value * 1e6, CubicRoot::kVapour);
  }
  s.expansion = s.liquidDensity;
  if (s.liquidDensity.inRange) {
    s.expansion.value = LiquidExpansion(at(Property::kLiquidDensity), kelvin);
  }
  // Both ranges hold: the narrower of the two.
  s.kinematic = {kNaN, s.viscosity.inRange && s.liquidDensity.inRange,
                 std::fmax(s.viscosity.lowKelvin, s.liquidDensity.lowKelvin),
                 std::fmin(s.viscosity.highKelvin, s.liquidDensity.highKelvin)};
  if (s.kinematic.inRange) s.kinematic.value = s.viscosity.value / s.liquidDensity.value;
  return s;
}

}  // namespace kettle::props
