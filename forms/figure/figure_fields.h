// The arrangement figure's frame: its size and the Result form's controls
// that lie over it. Qt-free, so that the generator and the tests share it.
#pragma once

#include <vector>

#include "forms/form_table.h"

namespace kettle {

// The figure fills the Result form's client width above the result grid,
// whose top bar lies at y = 322.
inline constexpr int kFigureWidth = 540;
inline constexpr int kFigureHeight = 322;

// The controls of FORM2 drawn over the figure (those whose top lies above
// the grid's top bar), in the form's order: "TEXT74" (the outlet vapour
// temperature's caption) first, "TEXT66" last. The fields are opaque, so
// every pixel under them must stay white, and each part of the drawing sits
// beside the fields that name it.
std::vector<ControlDesc> FigureFields();

}  // namespace kettle
