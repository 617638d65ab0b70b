#include "forms/unit_captions.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kettle {
namespace {

constexpr FormId M = FormId::MainForm;
constexpr FormId R = FormId::ResultForm;

constexpr UnitCaption kInputCaptions[] = {
    {M, "TEXT6", "伝熱管熱伝導率(kcal/mhC)", "伝熱管熱伝導率(W/mK)"},
    {M, "TEXT12", "蒸発側蒸気温度(℃)", "蒸発蒸気温度(K)"},
    {M, "TEXT13", "蒸発側液温度(℃)", "蒸発側液温度(K)"},
    {M, "TEXT14", "蒸発蒸気圧力(kg/cm2)", "蒸発蒸気圧力(MPa)"},
    {M, "TEXT16", "蒸発側液の比熱(kca/kgC)", "蒸発側液の比熱(kJ/kgK)"},
    {M, "TEXT51", "蒸発側動粘性係数(m2/h)", "蒸発側動粘性係数(m2/s)"},
    {M, "TEXT52", "蒸発側液体の体積膨張率(1/C)", "蒸発側液体の体積膨張率(1/K)"},
    {M, "TEXT21", "蒸発潜熱(kcal/kg)", "蒸発潜熱(kJ/kg)"},
    {M, "TEXT35", "蒸発側汚れ係数(m2hC/kcal)", "蒸発側汚れ係数(m2K/W)"},
    {M, "TEXT34", "加熱側汚れ係数(m2hC/kcal)", "加熱側汚れ係数(m2K/W)"},
    {M, "TEXT22", "加熱側入側温度(℃)", "加熱側入側温度(K)"},
    {M, "TEXT23", "加熱側液比熱(kcal/kgC)", "加熱側液比熱(kJ/kgK)"},
    {M, "TEXT24", "加熱側液熱伝導率(kcal/mhC)", "加熱側液熱伝導率(W/mK)"},
    {M, "TEXT33", "加熱側凝縮液熱動粘性係数(m2/h)", "加熱側凝縮液熱動粘性係数(m2/s)"},
    {M, "TEXT27", "加熱側凝縮潜熱(kcal/kg)", "加熱側凝縮潜熱(kJ/kg)"},
    // Ks is typed in W/(m K) in SI units like the two other conductivities;
    // in engineering units the caption stays the one of the form.
    {M, "TEXT17", "蒸発側液の熱伝導率（kcal/mhC)", "蒸発側液の熱伝導率(W/mK)"},
};

// clang-format off
constexpr UnitCaption kResultCaptions[] = {
    {R, "TEXT58", "℃", " K"},
    {R, "TEXT59", "kg/h", " kg/s"},
    {R, "TEXT67", "kg/h", " kg/s"},
    {R, "TEXT61", "℃", " K"},
    {R, "TEXT62", "℃", " K"},
    {R, "TEXT76", "k/h", " kg/s"},
    {R, "TEXT66", "℃", " K"},
};
// clang-format on

constexpr UnitCaption kGridUnitCells[] = {
    {R, "EDIT65", "     kcal/h", "        kW"},
    // The coefficients beside these cells are in W/(m2 K), as the screen
    // table and the report say: the unit once written here, "kJ/m2k", named
    // a unit the values are not in (a mended label, like the others).
    {R, "EDIT66", "     kcal/m2hC", "      W/m2K"},
    {R, "EDIT67", "     kcal/m2hC", "      W/m2K"},
    {R, "EDIT72", "      kg/h", "       kg/s"},
    {R, "EDIT76", "      kg/h", "       kg/s"},
    {R, "EDIT84", "      mmAq", "        Pa"},
    {R, "EDIT88", "       ℃", "        K"},
    {R, "EDIT78", "       ℃", "        K"},
};

}  // namespace

std::span<const UnitCaption> InputFormUnitCaptions() { return kInputCaptions; }
std::span<const UnitCaption> ResultFormUnitCaptions() { return kResultCaptions; }
std::span<const UnitCaption> ResultGridUnitCells() { return kGridUnitCells; }

namespace {

// n of a control named "EDITn".
std::optional<std::size_t> EditNumber(std::string_view name) {
  constexpr std::string_view kEdit = "EDIT";
  if (!name.starts_with(kEdit) || name.size() == kEdit.size()) return std::nullopt;
  std::size_t n = 0;
  for (const char c : name.substr(kEdit.size())) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

// Every field's caption label, by field number, found in one pass: the
// labels and buttons sorted by row and then from the left, so that the
// first after a field on its row is the nearest to its right.
std::vector<const ControlDesc*> CaptionLabels() {
  const FormDesc& form = MainFormDesc();
  const auto place = [](const ControlDesc* c) { return std::pair{c->y, c->x}; };
  std::vector<const ControlDesc*> beside;
  for (const ControlDesc& c : form.controls) {
    if (c.kind == ControlKind::Label || c.kind == ControlKind::PushButton) beside.push_back(&c);
  }
  std::stable_sort(beside.begin(), beside.end(),
                   [&](const ControlDesc* a, const ControlDesc* b) { return place(a) < place(b); });
  std::vector<const ControlDesc*> labels;
  std::vector<bool> seen;
  for (const ControlDesc& field : form.controls) {
    const std::optional<std::size_t> n = EditNumber(field.name);
    if (!n) continue;
    if (labels.size() <= *n) {
      labels.resize(*n + 1);
      seen.resize(*n + 1);
    }
    if (seen[*n]) continue;  // the first control of the name is the field
    seen[*n] = true;
    const auto next = std::upper_bound(
        beside.begin(), beside.end(), place(&field),
        [&](const std::pair<int, int>& at, const ControlDesc* c) { return at < place(c); });
    // A button means no caption.
    if (next != beside.end() && (*next)->y == field.y && (*next)->kind == ControlKind::Label) {
      labels[*n] = *next;
    }
  }
  return labels;
}

std::string_view LabelCaptionShown(const ControlDesc& label, bool si, bool sensible) {
  const HeatingModeCaptions& heating = sensible ? kSensibleCaptions : kSteamCaptions;
  if (label.name == "TEXT26") return heating.text26;
  if (label.name == "TEXT33") return si ? heating.text33Si : heating.text33Engineering;
  for (const UnitCaption& caption : InputFormUnitCaptions()) {
    if (caption.control == label.name) return si ? caption.si : caption.engineering;
  }
  return label.text;
}

}  // namespace

const ControlDesc* FieldCaptionLabel(int edit) {
  static const std::vector<const ControlDesc*> labels = CaptionLabels();
  const auto n = static_cast<std::size_t>(edit);
  return edit >= 0 && n < labels.size() ? labels[n] : nullptr;
}

std::string_view FieldCaptionShown(int edit, bool si, bool sensible) {
  const ControlDesc* label = FieldCaptionLabel(edit);
  return label == nullptr ? std::string_view{} : LabelCaptionShown(*label, si, sensible);
}

}  // namespace kettle
