// The texts of the Result form's result fields. Pure function; no windows.
// A display copy too large for binary32 throws as in display_copy.h.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "calc/design_case.h"

namespace kettle {

// (control name, text) for every result field of FORM2, in the order of the
// Result form's table: EDIT39, EDIT40, EDIT43, EDIT48, EDIT44, EDIT80,
// EDIT45, EDIT46, EDIT47, EDIT56, EDIT58, EDIT59, EDIT70, EDIT71, EDIT79,
// EDIT75, EDIT74, EDIT62, EDIT82, EDIT86, EDIT87, EDIT61, EDIT77.
// Saturated steam (HeatMode 1): EDIT48 shows Wt, EDIT44 and EDIT61 show Tti,
// EDIT82 shows "   　 　 ―"; otherwise Win, Tto, Tto and DPt.
std::vector<std::pair<std::string, std::string>> ResultFormTexts(const DesignCase& dc);

}  // namespace kettle
