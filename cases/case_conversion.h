// A case typed in the other unit system: each number read as the rating
// reads it and written as the other system's reading gives the same
// quantity back (calc/units_table.h, TypedInOtherSystem), so that the
// converted case rates the same duty. kettle-calc --convert writes it; the
// window program opens a case of the other system through it.
//
// The engineering sample to SI (calc/sample_case.cpp):
//   Tso " 60" -> "333"   Ps " 1" -> "0.1"   Km " 340" -> "395.41998"   Do " 17" -> " 17"
//   UnitSys "1" -> "2"   Pc "221.2" (kg/cm2) -> "21.69231" (MPa)
// A text without a number (empty, a dash text) or one the reading refuses
// (too large for single precision) stays as typed, for the rating to say
// what it says of it in either system.
#pragma once

#include "calc/form_texts.h"

namespace kettle {

// Whether a case's texts are typed in SI units: UnitSys reads 2 (full-width
// digits as the reading folds them); any other number, or none, is
// engineering units.
//   "2" -> true   "２" -> true   "1" -> false   "" -> false
bool CaseTypedInSi(const FormTexts& texts);

// The case's texts typed in SI (`toSi`) or engineering units, UnitSys with
// them. The fields that read alike in both systems, the names and the
// check keys other than Pc are as typed. A case already in that system
// is converted all the same (its numbers read as the other system's):
// ask CaseTypedInSi first.
FormTexts ConvertedCase(const FormTexts& texts, bool toSi);

}  // namespace kettle
