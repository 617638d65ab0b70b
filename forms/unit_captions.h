// The captions the unit-system buttons write, one row per control with its
// engineering-units and SI-units text, and the captions the heating-mode
// buttons write.
#pragma once

#include <span>
#include <string_view>

#include "forms/form_table.h"

namespace kettle {

struct UnitCaption {
  FormId form;
  std::string_view control;
  std::string_view engineering;
  std::string_view si;
};

// The labels beside the input fields whose unit depends on the unit system,
// in the order they are written.
std::span<const UnitCaption> InputFormUnitCaptions();
// The unit captions beside the Result form's condition fields.
std::span<const UnitCaption> ResultFormUnitCaptions();
// The unit cells of the Result form's grid.
std::span<const UnitCaption> ResultGridUnitCells();

// TEXT26 and TEXT33 as a heating-mode button leaves them.
struct HeatingModeCaptions {
  std::string_view text26;
  std::string_view text33Engineering;
  std::string_view text33Si;
};
inline constexpr HeatingModeCaptions kSteamCaptions{
    "加熱側蒸気密度(kg/m3)", "加熱側凝縮液動粘性係数(m2/h)", "加熱側凝縮液動粘性係数(m2/s)"};
inline constexpr HeatingModeCaptions kSensibleCaptions{
    "★加熱側流量(ton/h)", "★加熱側液動粘性係数(m2/h)", "★加熱側液動粘性係数(m2/s)"};

// The label that captions EDITn of the Input form: the first label on the
// field's row to its right; nullptr for a field without one (the mode
// fields beside their buttons).
//   1 -> TEXT1   23 -> TEXT26   89 -> nullptr
const ControlDesc* FieldCaptionLabel(int edit);

// That label's text as the form shows it once the dialog's unit button and
// a heating-mode button have been pressed; empty without a label.
//   (1, engineering, sensible) -> "伝熱管長さ（mm）"
//   (6, SI, sensible) -> "伝熱管熱伝導率(W/mK)"
//   (23, engineering, sensible) -> "★加熱側流量(ton/h)"
std::string_view FieldCaptionShown(int edit, bool si, bool sensible);

}  // namespace kettle
