// Two checks beside a rated kettle, as the heat-flux margin is one: how big
// the shell must be so that the vapour leaves the liquid surface without
// carrying liquid, and how far the model's boiling coefficient lies from
// textbook correlations at the case's own heat flux. Nothing of the
// calculation reads them; the model's own lines (Rh = 0, Sd = TB) stay.
//
// Units are SI throughout (W, m, kg, s, Pa, K) unless a function says
// otherwise; the functions on a DesignCase convert its internal units.
//
// Correlations:
// - Entrainment limit of a kettle (Sinnott, Coulson & Richardson's
//   Chemical Engineering Vol. 6, 4th ed., 12.11.6 "Design of kettle
//   reboilers"): the vapour velocity at the liquid surface at most
//     u_max = 0.2 ((rho_L - rho_v) / rho_v)^0.5   m/s (rho in kg/m3),
//   and a freeboard of at least 0.25 m between the liquid level and the top
//   of the shell. Rules of design practice for the open vapour space of a
//   kettle; a separator inside the shell is not considered here.
// - Mostinski (Teploenergetika 4:66, 1963; as given by ht.boiling_nucleic,
//   after Cao, Heat Transfer in Process Engineering, and Serth, Process Heat
//   Transfer):
//     h = 0.00417 Pc^0.69 q^0.7 F(Pr),  F = 1.8 Pr^0.17 + 4 Pr^1.2 + 10 Pr^10
//   Pc in kPa, q in W/m2, Pr = P/Pc. For single components in nucleate
//   boiling below the critical heat flux; scatter of some ±30 % is usual.
// - Cooper (Inst. Chem. Eng. Symp. Ser. 86/2:785, 1984; as given by
//   ht.boiling_nucleic, after Rohsenow, Hartnett and Cho, Handbook of Heat
//   Transfer, 3rd ed.):
//     h = 55 Pr^(0.12 - 0.2 log10 Rp) (-log10 Pr)^-0.55 M^-0.5 q^0.67
//   Rp the surface roughness in µm (1 µm when unknown), M in g/mol; for
//   reduced pressures well inside 0 < Pr < 1 (its data: about 0.001 to 0.9).
// The wall-superheat forms follow from q = h Te (h = C^(1/(1-n)) Te^(n/(1-n))
// for h = C q^n); their worked examples are ht's documented ones.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/design_case.h"
#include "calc/units.h"
#include "props/if97.h"
#include "text/phrases.h"

namespace kettle {

// --- Vapour space -------------------------------------------------------------

// Sinnott's largest vapour velocity at the liquid surface, m/s.
//   SinnottSurfaceVelocityLimit(958, 0.597) -> 8.00922
//   SinnottSurfaceVelocityLimit(983, 0.3)   -> 11.4467
double SinnottSurfaceVelocityLimit(double rhoL, double rhoV);

inline constexpr double kMinFreeboard = 0.25;  // m, Sinnott

// A checked shell that meets the rules is near them where a criterion lies
// within 10 % of its limit: a freeboard under 275 mm, or a surface velocity
// above 90 % of the allowed.
inline constexpr double kNearFreeboard = 0.275;  // m
inline constexpr double kNearVelocityRatio = 0.9;

// The liquid level above the bundle's top: a choice of this program (50 mm,
// the usual figure for a kettle's overflow weir above the top tubes).
inline constexpr double kBundleSubmergence = 0.05;  // m
// The bundle's bottom above the shell's bottom: a choice of this program
// (50 mm for the supports and the liquid's way under the bundle).
inline constexpr double kBundleClearance = 0.05;  // m

// Width of a circle of diameter D at the height h above its lowest point,
// the chord 2 (h (D - h))^0.5; 0 outside 0 < h < D. m.
//   ChordWidth(1.0, 0.5) -> 1.0    ChordWidth(1.0, 0.25) -> 0.866025
double ChordWidth(double D, double h);

// LiquidLevel: a checked shell whose top lies at or below the liquid level,
// so that it holds no vapour space at all.
enum class VapourSpaceCriterion { Freeboard, Entrainment, LiquidLevel };

// How a criterion, or the shell as a whole (the worse of its criteria),
// stands against the rules.
enum class CheckState { Pass, Near, Fail };

struct VapourSpace {
  double level;                  // liquid level above the shell bottom, m
  double shell;                  // shell inside diameter, m
  double freeboard;              // shell - level, m (not positive below the level)
  double surface;                // liquid surface: chord width at the level times TL, m2
  double velocity;               // vapour velocity at the surface, m/s
  double limit;                  // Sinnott's u_max, m/s
  double ratio;                  // velocity / limit
  VapourSpaceCriterion governs;  // which criterion sets the smallest shell
  bool meets;                    // freeboard at least kMinFreeboard and ratio at most 1
  CheckState freeboardState;     // against kMinFreeboard, near under kNearFreeboard
  CheckState velocityState;      // the ratio against 1, near above kNearVelocityRatio
  CheckState state;              // the worse of the two: Fail exactly when !meets
};

// The smallest shell (both criteria met, one of them just) for `vapour`
// kg/s of vapour of density rhoV over liquid of density rhoL, a bundle of
// height `bundle` and tube length `length` (m), the level at kBundleClearance
// + bundle + kBundleSubmergence. The chord grows with the diameter at a
// fixed level, so the entrainment limit gives D = H + w^2 / (4 H), w the
// width that brings the velocity to u_max. std::nullopt when a figure is
// not a positive finite number (no vapour, rhoL not above rhoV).
//   SmallestShell(0.1, 958, 0.597, 0.5, 2)
//     -> level 0.6, shell 0.85 (freeboard), velocity 0.108123, limit 8.00922
//   SmallestShell(3, 1000, 0.1, 0.3, 1)
//     -> level 0.4, shell 1.80639 (entrainment), velocity = limit 19.999
std::optional<VapourSpace> SmallestShell(double vapour, double rhoL, double rhoV, double bundle,
                                         double length);

// The same check of a given shell of inside diameter `shell` m; `governs`
// names the criterion closer to its limit (or further beyond it). A shell
// whose top lies at or below the level fails, governed by LiquidLevel, with
// its freeboard (shell - level) and no surface: surface, velocity and ratio
// 0, both criteria failed. std::nullopt as above.
//   CheckShell(0.8, 0.1, 958, 0.597, 0.5, 2) -> freeboard 0.2 (governs), velocity 0.120886, Fail
//   CheckShell(0.86, 0.1, 958, 0.597, 0.5, 2) -> freeboard 0.26, Near
//   CheckShell(2, 0.1, 958, 0.597, 0.5, 2)    -> freeboard 1.4, Pass
//   CheckShell(0.5, 0.1, 958, 0.597, 0.5, 2)  -> LiquidLevel, freeboard -0.1, Fail
std::optional<VapourSpace> CheckShell(double shell, double vapour, double rhoL, double rhoV,
                                      double bundle, double length);

// Of a rated design case: Ws kg/h, Ds and Dvs, TB and TL; with a shell
// diameter (m) the check of that shell, otherwise the smallest shell.
std::optional<VapourSpace> VapourSpaceOf(const DesignCase& dc, std::optional<double> shell);

// --- A second opinion of the boiling coefficient ------------------------------

// Mostinski at a heat flux q W/m2, pressure P and critical pressure Pc in Pa;
// W/(m2 K).   MostinskiAtHeatFlux(5095.72, 101325, 22048320) -> 1185.05
double MostinskiAtHeatFlux(double q, double P, double Pc);
// At a wall superheat Te K (ht's example).
//   MostinskiAtSuperheat(4.3, 101325, 22048320) -> 1185.05
double MostinskiAtSuperheat(double Te, double P, double Pc);

// Cooper at a heat flux q W/m2, P and Pc in Pa, M g/mol, Rp µm; W/(m2 K).
//   CooperAtHeatFlux(6700.02, 101325, 22048320, 18.02, 1) -> 1558.14
double CooperAtHeatFlux(double q, double P, double Pc, double M, double Rp);
//   CooperAtSuperheat(4.3, 101325, 22048320, 18.02, 1) -> 1558.14
double CooperAtSuperheat(double Te, double P, double Pc, double M, double Rp);

// Resistance of a plain tube wall per unit outside area, Do ln(Do/Di) / (2 Km):
// diameters in m, Km in any conductivity unit, the result in its inverse
// coefficient unit.   TubeWallResistance(0.017, 0.015, 340) -> 3.12908e-06
double TubeWallResistance(double Do, double Di, double Km);

// Water, for ShellFluid = water: IAPWS's critical pressure (the water
// tables' own) and molar mass.
inline constexpr double kWaterCriticalPressure = props::kCriticalMpa * 1e6;  // Pa
inline constexpr double kWaterMolarMass = 18.015268;                         // g/mol
inline constexpr double kDefaultRoughness = 1.0;                             // µm, Cooper's

// --- The boiling range of a mixture -----------------------------------------

// Palen and Small's mixture factor of a nucleate-boiling coefficient
// (J. W. Palen, W. M. Small, Hydrocarbon Processing 43(11):199, 1964; as
// Sinnott, Coulson & Richardson's Chemical Engineering Vol. 6, 4th ed.,
// section 12.11, gives it for the boiling of mixtures beside Mostinski's
// correlation):
//   fm = exp(-0.0083 (Tbo - Tbi)),   Tbo - Tbi in K (or ℃),
// Tbo the temperature of the vapour leaving, Tbi that of the liquid
// entering: a pure liquid's coefficient times fm is the mixture's. Taken
// here over the whole boiling range at the boiling pressure (dew minus
// bubble point), the most the vapour can leave above the entering liquid:
// the conservative choice. Fitted to hydrocarbon mixtures of ranges up to
// some 60 K; 1 for no range, not given for a negative or non-finite one.
//   PalenSmallFactor(13.5) -> 0.894000   PalenSmallFactor(0) -> 1
double PalenSmallFactor(double boilingRangeK);

// One component of the boiling liquid's mixture: its library row's name as
// typed and its mole fraction.
struct MixtureMember {
  std::string name;
  double moleFraction;
};

// A mixture as typed: "name fraction" pairs between commas, mole
// fractions (summing to 1 within 1e-6) or mass ones after "mass:", each
// name one of the component library's (read as calc/fluid_key.h reads
// ShellFluid's, the members under their English names); the members, or
// the line that refuses the text.
//   "propane 0.3, n-butane 0.7" -> {{"propane", 0.3}, {"n-butane", 0.7}}
//   "mass: プロパン 0.245369, ブタン 0.754631" -> {{"propane", 0.300004}, {"n-butane", 0.699996}}
//   "propane 0.3, n-butane 0.6" -> "the fractions sum to 0.9, not 1 (within
//     1e-6): correct them or have them normalised"
//   "propane 0.3, oil 0.7" -> "\"oil\" is not a component of the library"
//   "propane" -> "wants \"name fraction\" pairs between commas (propane 0.3,
//     n-butane 0.7)"
struct TypedMixture {
  std::vector<MixtureMember> members;
  std::string refusal;
  explicit operator bool() const { return refusal.empty(); }
};
TypedMixture ParseMixture(std::string_view text);

// A mixture's bubble and dew points at P Pa by Raoult's law with the
// library's vapour pressures (props/mixture.h), K, and the range between.
struct MixtureBoiling {
  double bubble = 0;  // K
  double dew = 0;     // K
  double range = 0;   // dew - bubble, K
  // A polar member with a non-polar one (props::IsPolar): Raoult's
  // ideal-solution limit can be far off for it.
  bool polarWithNonPolar = false;
};
// std::nullopt where a member is not in the library or either point is
// refused (outside a vapour-pressure correlation's range).
//   propane 0.3, n-butane 0.7 at 101325 Pa -> bubble 252.222 K, dew 265.665 K,
//     range 13.4433 K
//   methanol 0.5, n-hexane 0.5 at 101325 Pa -> polarWithNonPolar
std::optional<MixtureBoiling> MixtureBoilingAt(const std::vector<MixtureMember>& members, double P);

// The warning of a boiling range that MixtureBoiling::polarWithNonPolar
// marks: the check lines show it, a study's warnings carry it under the code
// "mixture-ideal".
inline constexpr Phrase kPolarMixtureWarning{
    "注意: 極性成分と非極性成分の混合物です。"
    "ラウールの法則（理想溶液）による沸点範囲は大きく外れることがあります",
    "warning: a mixture of polar and non-polar components: the boiling range of Raoult's law (an "
    "ideal solution) can be far off"};

// Kay's pseudo-critical Pc (Pa) and mean M (g/mol) of a typed mixture, for
// Mostinski and Cooper; std::nullopt where a member is not in the library.
std::optional<std::pair<double, double>> MixturePcAndM(const std::vector<MixtureMember>& members);

// The boiling liquid's constants the correlations need: Pc in Pa, M in g/mol
// and Rp in µm. Without Pc neither correlation is given; without M no Cooper.
struct ShellFluidConstants {
  std::optional<double> Pc;
  std::optional<double> M;
  double Rp = kDefaultRoughness;
};

// --- The second opinions, one row each --------------------------------------

// What a correlation needs of the boiling liquid beyond the case itself.
enum OpinionNeeds : unsigned {
  kNeedsPc = 1,  // the critical pressure
  kNeedsM = 2,   // the molar mass
  kNeedsRp = 4,  // the surface roughness (always known: 1 µm unless given)
};

// A correlation's figures: q W/m2, P and Pc Pa, M g/mol, Rp µm (those it
// does not need are 0).
struct OpinionInputs {
  double q, P, Pc, M, Rp;
};

// A correlation beside the model's Hs. `name` is the check window's and
// --checks' name and the study's column keys (name, name + "/Hs"); it is
// given where the fluid has what it `needs` and the reduced pressure P/Pc
// lies inside (prFrom, prTo), and its value is a positive finite number.
// A new correlation is one row here, its function above with its worked
// example, and its row in tests/calc/shell_checks_test.cpp.
struct BoilingCorrelation {
  std::string_view name;
  double (*atHeatFlux)(const OpinionInputs& in);  // W/(m2 K)
  unsigned needs;                                 // OpinionNeeds
  double prFrom, prTo;                            // the reduced pressures where it is given
};

// The check window's line names them in this order, and the columns too.
//   Mostinski, water at 101325 Pa, q 5095.72 W/m2 -> 1185.05
//   Cooper, water at 101325 Pa (M 18.02, Rp 1), q 6700.02 W/m2 -> 1558.14
// clang-format off
inline constexpr BoilingCorrelation kBoilingCorrelations[] = {
    {"Mostinski", [](const OpinionInputs& in) { return MostinskiAtHeatFlux(in.q, in.P, in.Pc); },
     kNeedsPc, 0, 1},
    {"Cooper",    [](const OpinionInputs& in) { return CooperAtHeatFlux(in.q, in.P, in.Pc, in.M, in.Rp); },
     kNeedsPc | kNeedsM | kNeedsRp, 0, 1},
};
// clang-format on
inline constexpr std::size_t kBoilingCorrelationCount = std::size(kBoilingCorrelations);

// The correlation of a row at q W/m2 and P Pa, where the fluid gives what
// it needs and P/Pc is in its range; std::nullopt otherwise.
std::optional<double> CorrelationAt(const BoilingCorrelation& c, double q, double P,
                                    const ShellFluidConstants& fluid);

struct BoilingOpinion {
  double q;         // Qk / As, W/m2
  double pressure;  // the boiling pressure, Pa
  double hsModel;   // the model's Hs, W/(m2 K)
  // Each row of kBoilingCorrelations, in its order, W/(m2 K).
  std::array<std::optional<double>, kBoilingCorrelationCount> correlations;
  double koModel;                        // the model's KO, W/(m2 K)
  std::optional<double> wallResistance;  // referred to As, m2 K/W
  std::optional<double> koWithWall;      // 1 / (1/KO + wall), W/(m2 K)
  // A mixture's boiling at the boiling pressure (none for a pure liquid):
  // the range dew - bubble K, Palen and Small's fm over it, and fm Hs, the
  // model's Hs corrected for the range (the model's own Hs is unchanged).
  std::optional<MixtureBoiling> boiling;
  std::optional<double> mixtureFactor;
  std::optional<double> hsMixture;  // W/(m2 K)

  // The correlation of that name; std::nullopt where it is not given.
  std::optional<double> Of(std::string_view name) const {
    for (std::size_t i = 0; i < kBoilingCorrelationCount; ++i) {
      if (kBoilingCorrelations[i].name == name) return correlations[i];
    }
    return std::nullopt;
  }
};

// Above this factor either way a second opinion is shown as far off.
inline constexpr double kOpinionFactorLimit = 2.0;

// One kgf/cm2 of the typed pressure, physically: 98066.5 Pa.
inline constexpr double kPascalPerKgfPerCm2 = units::kStandardGravity * 1e4;

// The boiling pressure of a case in Pa: Ps as typed, kg/cm2 (98066.5 Pa)
// in engineering units, MPa in SI (Ps held as typed / 0.1).
double ShellPressurePascal(const DesignCase& dc);

// Of a rated design case, at q = Qk / As. The wall resistance is the plain
// tube's, referred to the outside area As by As / (3.14 Do TL Nt) (1 for
// plain tubes; the fins' own resistance is in their efficiency).
// std::nullopt when q, Hs or KO is not a positive finite number; no wall
// figures unless Do > Di > 0 and Km > 0. The members of a boiling mixture
// (none for a pure liquid) give its boiling range at the boiling pressure
// and fm beside Hs.
std::optional<BoilingOpinion> BoilingOpinionOf(const DesignCase& dc,
                                               const ShellFluidConstants& fluid,
                                               const std::vector<MixtureMember>& mixture = {});

}  // namespace kettle
