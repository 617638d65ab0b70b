// What the OPEN, CLOSE and option buttons write into the Input form: the
// fields of the sample design case, the heating-mode mark and the layout
// angles. The dash texts and mode codes they write are the text core's
// (text/field_texts.h), shared with the sample case.
#pragma once

#include <span>
#include <string_view>

#include "text/field_texts.h"

namespace kettle {

// The fields the sample-value buttons write, as EDIT numbers, in the order
// they are written. The sample texts themselves (both unit systems, both
// heating modes) are the sample case of the calculation library, so that the
// forms and the command-line tool hold one and the same case.

// EDIT1 to EDIT7, the tube geometry.
std::span<const int> GeometryFields();
// The shell side and the heating-side inlet temperature, in the order OPEN
// writes them: EDIT9, EDIT10, then EDIT11 to EDIT18, EDIT26, EDIT27, EDIT32,
// EDIT33, EDIT34, then EDIT19.
std::span<const int> ShellSideFields();
// The fin dimensions EDIT35, EDIT36, EDIT37.
std::span<const int> FinFields();
// The heating-side properties of a condensing steam (EDIT20 to EDIT25) and of
// a sensible-heat liquid (EDIT20 to EDIT23 and EDIT25; its EDIT23 is the
// flow in t/h, and the latent heat EDIT24 does not apply).
std::span<const int> SteamFields();
std::span<const int> SensibleHeatFields();

// The fields CLOSE empties, in its order.
std::span<const int> FieldsEmptiedByClose();

// The heating-mode mark beside the chosen heating-mode button.
inline constexpr std::string_view kHeatingModeMark = "■";

// The layout angle written by the layout buttons (the square one without a
// leading blank).
inline constexpr std::string_view kTriangularAngle = " 60";
inline constexpr std::string_view kSquareAngle = "90";

}  // namespace kettle
