#include "props/if97.h"

#include <array>
#include <cmath>

namespace kettle::props {
namespace {

struct Term {
  int i;
  int j;
  double n;
};

// Region 1, Table 2: gamma = sum n (7.1 - pi)^I (tau - 1.222)^J,
// pi = p / 16.53 MPa, tau = 1386 K / T.
// clang-format off
constexpr Term kRegion1[] = {
    {0, -2,  0.14632971213167},     {0, -1, -0.84548187169114},
    {0,  0, -0.37563603672040e1},   {0,  1,  0.33855169168385e1},
    {0,  2, -0.95791963387872},     {0,  3,  0.15772038513228},
    {0,  4, -0.16616417199501e-1},  {0,  5,  0.81214629983568e-3},
    {1, -9,  0.28319080123804e-3},  {1, -7, -0.60706301565874e-3},
    {1, -1, -0.18990068218419e-1},  {1,  0, -0.32529748770505e-1},
    {1,  1, -0.21841717175414e-1},  {1,  3, -0.52838357969930e-4},
    {2, -3, -0.47184321073267e-3},  {2,  0, -0.30001780793026e-3},
    {2,  1,  0.47661393906987e-4},  {2,  3, -0.44141845330846e-5},
    {2, 17, -0.72694996297594e-15}, {3, -4, -0.31679644845054e-4},
    {3,  0, -0.28270797985312e-5},  {3,  6, -0.85205128120103e-9},
    {4, -5, -0.22425281908000e-5},  {4, -2, -0.65171222895601e-6},
    {4, 10, -0.14341729937924e-12}, {5, -8, -0.40516996860117e-6},
    {8, -11, -0.12734301741641e-8}, {8, -6, -0.17424871230634e-9},
    {21, -29, -0.68762131295531e-18}, {23, -31, 0.14478307828521e-19},
    {29, -38, 0.26335781662795e-22}, {30, -39, -0.11947622640071e-22},
    {31, -40, 0.18228094581404e-23}, {32, -41, -0.93537087292458e-25},
};

// Region 2, ideal-gas part, Table 10: gamma0 = ln pi + sum n tau^J,
// pi = p / 1 MPa, tau = 540 K / T.
constexpr Term kRegion2Ideal[] = {
    {0,  0, -0.96927686500217e1},  {0,  1,  0.10086655968018e2},
    {0, -5, -0.56087911283020e-2}, {0, -4,  0.71452738081455e-1},
    {0, -3, -0.40710498223928},    {0, -2,  0.14240819171444e1},
    {0, -1, -0.43839511319450e1},  {0,  2, -0.28408632460772},
    {0,  3,  0.21268463753307e-1},
};

// Region 2, residual part, Table 11: gammar = sum n pi^I (tau - 0.5)^J.
constexpr Term kRegion2Residual[] = {
    {1,  0, -0.17731742473213e-2},  {1,  1, -0.17834862292358e-1},
    {1,  2, -0.45996013696365e-1},  {1,  3, -0.57581259083432e-1},
    {1,  6, -0.50325278727930e-1},  {2,  1, -0.33032641670203e-4},
    {2,  2, -0.18948987516315e-3},  {2,  4, -0.39392777243355e-2},
    {2,  7, -0.43797295650573e-1},  {2, 36, -0.26674547914087e-4},
    {3,  0,  0.20481737692309e-7},  {3,  1,  0.43870667284435e-6},
    {3,  3, -0.32277677238570e-4},  {3,  6, -0.15033924542148e-2},
    {3, 35, -0.40668253562649e-1},  {4,  1, -0.78847309559367e-9},
    {4,  2,  0.12790717852285e-7},  {4,  3,  0.48225372718507e-6},
    {5,  7,  0.22922076337661e-5},  {6,  3, -0.16714766451061e-10},
    {6, 16, -0.21171472321355e-2},  {6, 35, -0.23895741934104e2},
    {7,  0, -0.59059564324270e-17}, {7, 11, -0.12621808899101e-5},
    {7, 25, -0.38946842435739e-1},  {8,  8,  0.11256211360459e-10},
    {8, 36, -0.82311340897998e1},   {9, 13,  0.19809712802088e-7},
    {10,  4, 0.10406965210174e-18}, {10, 10, -0.10234747095929e-12},
    {10, 14, -0.10018179379511e-8}, {16, 29, -0.80882908646985e-10},
    {16, 50, 0.10693031879409},     {18, 57, -0.33662250574171},
    {20, 20, 0.89185845355421e-24}, {20, 35, 0.30629316876232e-12},
    {20, 48, -0.42002467698208e-5}, {21, 21, -0.59056029685639e-25},
    {22, 53, 0.37826947613457e-5},  {23, 39, -0.12768608934681e-14},
    {24, 26, 0.73087610595061e-28}, {24, 40, 0.55414715350778e-16},
    {24, 58, -0.94369707241210e-6},
};

// Region 4, Table 34.
constexpr double kN4[] = {
    0,                     0.11670521452767e4,  -0.72421316703206e6,
    -0.17073846940092e2,   0.12020824702470e5,  -0.32325550322333e7,
    0.14915108613530e2,    -0.48232657361591e4, 0.40511340542057e6,
    -0.23855557567849,     0.65017534844798e3,
};

// The B23 boundary, Table 1.
constexpr double kB23[] = {0.34805185628969e3, -0.11671859879975e1, 0.10192970039326e-2};
// clang-format on

// Integer powers x^k for lo <= k <= hi by repeated multiplication (x > 0
// wherever a negative power is used): the Gibbs sums run over fixed integer
// exponents, and the products are far cheaper than pow() and exact to a
// few units in the last place.
template <int kLo, int kHi>
struct Powers {
  std::array<double, kHi - kLo + 1> value{};
  explicit Powers(double x) {
    value[-kLo] = 1.0;
    for (int k = 1; k <= kHi; ++k) value[k - kLo] = value[k - 1 - kLo] * x;
    const double inverse = 1.0 / x;
    for (int k = -1; k >= kLo; --k) value[k - kLo] = value[k + 1 - kLo] * inverse;
  }
  double operator[](int k) const { return value[static_cast<std::size_t>(k - kLo)]; }
};

// The dimensionless Gibbs energy and its derivatives in pi and tau.
struct Gamma {
  double g = 0, p = 0, pp = 0, t = 0, tt = 0, pt = 0;
};

}  // namespace

std::optional<double> SaturationPressure(double kelvin) {
  if (!(kelvin >= kIf97LowestKelvin && kelvin <= kCriticalKelvin)) return std::nullopt;
  const double theta = kelvin + kN4[9] / (kelvin - kN4[10]);
  const double a = theta * theta + kN4[1] * theta + kN4[2];
  const double b = kN4[3] * theta * theta + kN4[4] * theta + kN4[5];
  const double c = kN4[6] * theta * theta + kN4[7] * theta + kN4[8];
  const double x = 2.0 * c / (-b + std::sqrt(b * b - 4.0 * a * c));
  return x * x * x * x;
}

std::optional<double> SaturationTemperature(double mpa) {
  if (!(mpa >= 611.213e-6 && mpa <= kCriticalMpa)) return std::nullopt;
  const double beta = std::sqrt(std::sqrt(mpa));
  const double e = beta * beta + kN4[3] * beta + kN4[6];
  const double f = kN4[1] * beta * beta + kN4[4] * beta + kN4[7];
  const double g = kN4[2] * beta * beta + kN4[5] * beta + kN4[8];
  const double d = 2.0 * g / (-f - std::sqrt(f * f - 4.0 * e * g));
  const double s = kN4[10] + d;
  return (s - std::sqrt(s * s - 4.0 * (kN4[9] + kN4[10] * d))) / 2.0;
}

double BoundaryPressure23(double kelvin) {
  return kB23[0] + kB23[1] * kelvin + kB23[2] * kelvin * kelvin;
}

std::optional<GibbsState> Region1(double kelvin, double mpa) {
  if (!(kelvin >= kIf97LowestKelvin && kelvin <= kRegion3Kelvin && mpa <= kIf97HighestMpa)) {
    return std::nullopt;
  }
  if (!(mpa >= *SaturationPressure(kelvin))) return std::nullopt;
  const double pi = mpa / 16.53;
  const double tau = 1386.0 / kelvin;
  const Powers<-2, 32> a(7.1 - pi);
  const Powers<-43, 17> b(tau - 1.222);
  Gamma gm;
  for (const Term& term : kRegion1) {
    const double i = term.i;
    const double j = term.j;
    const double n = term.n;
    gm.g += n * a[term.i] * b[term.j];
    gm.p -= n * i * a[term.i - 1] * b[term.j];
    gm.pp += n * i * (i - 1) * a[term.i - 2] * b[term.j];
    gm.t += n * j * a[term.i] * b[term.j - 1];
    gm.tt += n * j * (j - 1) * a[term.i] * b[term.j - 2];
    gm.pt -= n * i * j * a[term.i - 1] * b[term.j - 1];
  }
  const double rt = kGasConstant * kelvin;
  GibbsState s;
  s.kelvin = kelvin;
  s.mpa = mpa;
  s.volume = pi * gm.p * rt / (mpa * 1000.0);
  s.density = 1.0 / s.volume;
  s.enthalpy = tau * gm.t * rt;
  s.energy = rt * (tau * gm.t - pi * gm.p);
  s.entropy = kGasConstant * (tau * gm.t - gm.g);
  s.cp = -kGasConstant * tau * tau * gm.tt;
  const double q = gm.p - tau * gm.pt;
  s.cv = kGasConstant * (-tau * tau * gm.tt + q * q / gm.pp);
  s.sound = std::sqrt(rt * 1000.0 * gm.p * gm.p / (q * q / (tau * tau * gm.tt) - gm.pp));
  s.expansion = (1.0 - tau * gm.pt / gm.p) / kelvin;
  s.compressibility = -pi * gm.pp / gm.p / mpa;
  return s;
}

std::optional<GibbsState> Region2(double kelvin, double mpa) {
  if (!(kelvin >= kIf97LowestKelvin && kelvin <= 1073.15 && mpa > 0.0)) return std::nullopt;
  if (kelvin <= kRegion3Kelvin) {
    if (!(mpa <= *SaturationPressure(kelvin))) return std::nullopt;
  } else if (kelvin <= 863.15) {
    if (!(mpa <= BoundaryPressure23(kelvin))) return std::nullopt;
  } else if (!(mpa <= kIf97HighestMpa)) {
    return std::nullopt;
  }
  const double pi = mpa;
  const double tau = 540.0 / kelvin;
  Gamma id;
  {
    const Powers<-7, 3> t(tau);
    id.g = std::log(pi);
    id.p = 1.0 / pi;
    id.pp = -1.0 / (pi * pi);
    for (const Term& term : kRegion2Ideal) {
      const double j = term.j;
      id.g += term.n * t[term.j];
      id.t += term.n * j * t[term.j - 1];
      id.tt += term.n * j * (j - 1) * t[term.j - 2];
    }
  }
  Gamma r;
  {
    const Powers<-1, 24> a(pi);
    const Powers<-2, 58> b(tau - 0.5);
    for (const Term& term : kRegion2Residual) {
      const double i = term.i;
      const double j = term.j;
      const double n = term.n;
      r.g += n * a[term.i] * b[term.j];
      r.p += n * i * a[term.i - 1] * b[term.j];
      r.pp += n * i * (i - 1) * a[term.i - 2] * b[term.j];
      r.t += n * j * a[term.i] * b[term.j - 1];
      r.tt += n * j * (j - 1) * a[term.i] * b[term.j - 2];
      r.pt += n * i * j * a[term.i - 1] * b[term.j - 1];
    }
  }
  const double rt = kGasConstant * kelvin;
  GibbsState s;
  s.kelvin = kelvin;
  s.mpa = mpa;
  s.volume = pi * (id.p + r.p) * rt / (mpa * 1000.0);
  s.density = 1.0 / s.volume;
  s.enthalpy = tau * (id.t + r.t) * rt;
  s.energy = rt * (tau * (id.t + r.t) - pi * (id.p + r.p));
  s.entropy = kGasConstant * (tau * (id.t + r.t) - (id.g + r.g));
  s.cp = -kGasConstant * tau * tau * (id.tt + r.tt);
  const double q = 1.0 + pi * r.p - tau * pi * r.pt;
  const double m = 1.0 - pi * pi * r.pp;
  s.cv = kGasConstant * (-tau * tau * (id.tt + r.tt) - q * q / m);
  const double z = 1.0 + 2.0 * pi * r.p + pi * pi * r.p * r.p;
  s.sound = std::sqrt(rt * 1000.0 * z / (m + q * q / (tau * tau * (id.tt + r.tt))));
  s.expansion = q / (1.0 + pi * r.p) / kelvin;
  s.compressibility = m / (1.0 + pi * r.p) / mpa;
  return s;
}

}  // namespace kettle::props
