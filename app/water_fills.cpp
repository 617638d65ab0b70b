#include "app/water_fills.h"

#include <utility>

#include "app/case_files.h"
#include "app/case_opening.h"
#include "app/check_window.h"
#include "app/edit_name.h"
#include "app/handlers.h"
#include "app/press_queue.h"
#include "app/report_window.h"
#include "calc/check_inputs.h"
#include "calc/fluid_key.h"
#include "calc/input_fields.h"
#include "forms/unit_captions.h"
#include "text/numtext.h"

namespace kettle {

WaterFills::WaterFills(HandlerContext& ctx, PressQueue& queue) : ctx_(ctx), queue_(queue) {}

bool WaterFills::Busy() const { return ProgramBusy(queue_, ctx_.report); }

void WaterFills::Say(std::string line) { SayWhenFree(queue_, ctx_.report, std::move(line)); }

FormTexts WaterFills::TextsToFill() const {
  FormTexts texts = CaseTextsOfForms(
      [this](FormId form, std::string_view control) { return ctx_.handles.Text(form, control); });
  const bool si = SiUnits(ctx_);
  const bool sensible = ReadNumber(texts.edit[kHeatModeEdit]).value == 2.0f;
  static constexpr int kTsoEdit = FindInputField("Tso")->edit;
  static constexpr int kTtiEdit = FindInputField("Tti")->edit;
  static constexpr int kPsEdit = FindInputField("Ps")->edit;
  for (const int edit : {kTsoEdit, kTtiEdit, kPsEdit}) {
    texts.caption[static_cast<std::size_t>(edit)] =
        std::string(FieldCaptionShown(edit, si, sensible));
  }
  return texts;
}

void WaterFills::Fill(WaterSide side) {
  if (Busy()) return Say(std::string(kWaterBusy));
  const WaterFill fill = FillWater(TextsToFill(), side);
  // Water boils: the checks beside the results take water's constants, and
  // no other fluid's a fill of the chooser gave them before. Water heats:
  // TubeFluid names it, so that no fluid chosen before stands against the
  // water's values in the plausibility warnings.
  std::vector<std::pair<std::size_t, std::string>> checks;
  if (side == WaterSide::Boiling) {
    checks = {{kShellFluidCheckKey, std::string(kWaterCheckText)},
              {*FindCheckKey("Pc"), ""},
              {*FindCheckKey("M"), ""},
              {*FindCheckKey("ShellMixture"), ""}};
  } else {
    checks = {{kTubeFluidKeyIndex, std::string(kWaterCheckText)}};
  }
  Apply(fill, checks);
}

void WaterFills::FillChosen(WaterSide side, const ChosenFluid& fluid, FillPoint point) {
  if (Busy()) return Say(std::string(kWaterBusy));
  const ChosenFill chosen = FillChosenFluid(TextsToFill(), side, fluid, point);
  Apply(chosen.fill, chosen.checks);
}

void WaterFills::Apply(const WaterFill& fill,
                       const std::vector<std::pair<std::size_t, std::string>>& checks) {
  if (fill.filled()) {
    undo_.clear();
    undoKeys_.clear();
    undoChecks_.clear();
    for (const FilledText& t : fill.texts) {
      const std::string name = EditName(t.edit);
      const FormId form = OnUnitDialog(t.edit) ? kDialog : kMain;
      undo_.emplace_back(t.edit, ctx_.handles.Text(form, name));
      ctx_.handles.SetText(form, name, t.text);
    }
    undoKeys_ = fill.line.substr(fill.line.rfind("：") + std::string_view("：").size());
    if (ctx_.checks != nullptr) {
      for (const auto& [index, text] : checks) {
        std::string& key = ctx_.checks->caseKeys()[index];
        undoChecks_.emplace_back(index, key);
        key = text;
      }
    }
  }
  Say(fill.line);
}

void WaterFills::Undo() {
  if (Busy()) return Say(std::string(kWaterUndoBusy));
  if (undo_.empty()) return Say(std::string(kWaterNothingToUndo));
  for (const auto& [edit, text] : undo_) {
    ctx_.handles.SetText(OnUnitDialog(edit) ? kDialog : kMain, EditName(edit), text);
  }
  undo_.clear();
  if (ctx_.checks != nullptr) {
    for (const auto& [index, text] : undoChecks_) ctx_.checks->caseKeys()[index] = text;
  }
  undoChecks_.clear();
  Say(std::string(kWaterUndone) + undoKeys_);
}

}  // namespace kettle
