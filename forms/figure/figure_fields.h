// The arrangement figure's frame: its size and the Result form's controls
// that lie over it. Qt-free, so that the generator and the tests share it.
#pragma once

#include <array>
#include <string_view>

namespace kettle {

// The figure fills the Result form's client width above the result grid,
// whose top bar lies at y = 322.
inline constexpr int kFigureWidth = 540;
inline constexpr int kFigureHeight = 322;

enum class FieldKind { Label, Edit };

// One control of FORM2 drawn over the figure, in client pixels.
struct FigureField {
  std::string_view name;
  FieldKind kind;
  int x, y, width, height;

  constexpr bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// Copied from FORM2's description (the form data own them; this copy only
// keeps the drawing out from under them). The fields are opaque, so every
// pixel under them must stay white, and each part of the drawing sits
// beside the fields that name it.
inline constexpr std::array<FigureField, 24> kFigureFields = {{
    // outlet vapour temperature and flow, over the vapour nozzle
    {"TEXT74", FieldKind::Label, 42, 21, 77, 14},
    {"EDIT39", FieldKind::Edit, 119, 21, 49, 14},
    {"TEXT58", FieldKind::Label, 182, 21, 35, 14},
    {"TEXT75", FieldKind::Label, 91, 35, 28, 14},
    {"EDIT40", FieldKind::Edit, 119, 35, 84, 14},
    {"TEXT59", FieldKind::Label, 203, 35, 35, 14},
    // bundle height, at the top end of its dimension line
    {"EDIT45", FieldKind::Edit, 329, 98, 49, 14},
    {"TEXT63", FieldKind::Label, 378, 98, 35, 14},
    // heating-side inlet conditions, at the inlet nozzle
    {"TEXT68", FieldKind::Label, 385, 140, 98, 14},
    {"EDIT48", FieldKind::Edit, 399, 154, 49, 14},
    {"TEXT67", FieldKind::Label, 448, 154, 35, 14},
    {"EDIT43", FieldKind::Edit, 399, 168, 49, 14},
    {"TEXT61", FieldKind::Label, 448, 168, 35, 14},
    // heating-side outlet conditions, at the outlet nozzle
    {"TEXT69", FieldKind::Label, 385, 189, 91, 14},
    {"EDIT44", FieldKind::Edit, 399, 203, 49, 14},
    {"TEXT62", FieldKind::Label, 448, 203, 35, 14},
    // condensate flow, under the channel
    {"TEXT77", FieldKind::Label, 336, 224, 42, 14},
    {"EDIT80", FieldKind::Edit, 378, 224, 84, 14},
    {"TEXT76", FieldKind::Label, 462, 224, 35, 14},
    // tube length, under its dimension line
    {"EDIT46", FieldKind::Edit, 224, 252, 49, 14},
    {"TEXT64", FieldKind::Label, 273, 252, 35, 14},
    // evaporating-liquid inlet temperature, under the liquid inlet nozzle
    {"TEXT65", FieldKind::Label, 42, 287, 91, 14},
    {"EDIT47", FieldKind::Edit, 133, 287, 49, 14},
    {"TEXT66", FieldKind::Label, 182, 287, 28, 14},
}};

}  // namespace kettle
