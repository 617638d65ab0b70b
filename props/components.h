// The component library: one table of rows (components.cpp), a row per pure
// component of reboiler service, each with its constants and its saturated
// property correlations (props/pure_component.h), and the look-up of a name
// as a user types it. Water is not a row: it stays on IAPWS-IF97.
//
// The numbers of a row come from evaluated compilations, named in the row:
// Perry's Chemical Engineers' Handbook, 8th ed. (Green & Perry, 2008), the DIPPR-form
// Tables 2-8 (vapour pressure), 2-32 (liquid density), 2-150 (heat of
// vaporization), 2-153 (liquid heat capacity), 2-313 (liquid viscosity) and
// 2-315 (liquid thermal conductivity); surface tension from Mulero,
// Cachadina & Parra, J. Phys. Chem. Ref. Data 41 (2012) 043105, or where
// that review has no fit from Jasper, J. Phys. Chem. Ref. Data 1 (1972) 841,
// or where neither has one (styrene) the VDI Heat Atlas's PPDS equation.
// Where Table 2-8 or 2-150 misses
// the measurements over half to nine tenths of Tc by more than 1 % (vapour
// pressure) or 2 % (heat of vaporization), the row takes that property from
// the Wagner equations of Poling, Prausnitz & O'Connell, The Properties of
// Gases and Liquids, 5th ed. (2001), Appendix A, or the PPDS equations of
// the VDI Heat Atlas, 2nd ed. (2010), D3.1, and names them in its source;
// so does n-heptane's liquid density, where Table 2-32 misses by 1.15 %.
// R134a, which none of these compilations holds with every property, has
// correlations fitted to the saturated table of the VDI Heat Atlas, 2nd ed.
// (2010), D3.1 (the largest deviation of each fit named in its source), its
// Tc, Pc and critical density those of Tillner-Roth & Baehr, J. Phys. Chem.
// Ref. Data 23 (1994) 657, and Mulero's surface tension.
// Tc is Table 2-150's (R134a's that equation's); Pc, Tb and omega are those of the row's own vapour
// pressure correlation (its value at Tc, or at the end of its range where a
// Wagner fit's own Tc lies below it; its temperature of 101 325 Pa; and
// -log10(ps(0.7 Tc)/Pc) - 1), Vc is Table 2-32's critical volume C2/C1 (also
// where the row's density is the VDI Heat Atlas's PPDS equation; R134a's
// M over the critical density), and
// M is the formula's with IUPAC's standard atomic weights, so that the
// constants and the correlations agree with each other.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "props/pure_component.h"

namespace kettle::props {

// Every row, in the table's order (by family: alkanes, alkenes, cyclic and
// aromatic hydrocarbons, alcohols, ketones and esters, then the others).
std::span<const PureComponent> ComponentLibrary();

// A name as the look-up compares it: ASCII letters in lower case (full-width
// ones first made half-width), hyphens (-, U+2010, U+2212, U+FF0D),
// underscores and blanks (half- and full-width) dropped.
//   "n-Butane" -> "nbutane"   "ＭＥＫ" -> "mek"   "１－ブテン" -> "1ブテン"
std::string NormalizedName(std::string_view typed);

// The row whose English or Japanese name or alias equals the typed name
// after NormalizedName; nullptr where none does.
//   "toluene" -> toluene   "n-butane" -> n-butane   "トルエン" -> toluene
//   "Ethyl Acetate" -> ethyl acetate   "water" -> nullptr
const PureComponent* FindComponent(std::string_view typed);

// The first name of a '|'-separated list (a row's display name).
//   "n-butane|butane" -> "n-butane"
std::string_view DisplayName(std::string_view names);

}  // namespace kettle::props
