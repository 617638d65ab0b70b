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

void WaterFills::Fill(WaterSide side) {
  if (Busy()) return Say(std::string(kWaterBusy));
  FormTexts texts = CaseTextsOfForms(
      [this](FormId form, std::string_view control) { return ctx_.handles.Text(form, control); });
  const bool si = SiUnits(ctx_);
  const bool sensible = ReadNumber(texts.edit[kHeatModeEdit]).value == 2.0f;
  static constexpr int kTsoEdit = FindInputField("Tso")->edit;
  static constexpr int kTtiEdit = FindInputField("Tti")->edit;
  for (const int edit : {kTsoEdit, kTtiEdit}) {
    texts.caption[static_cast<std::size_t>(edit)] =
        std::string(FieldCaptionShown(edit, si, sensible));
  }
  const WaterFill fill = FillWater(texts, side);
  if (fill.filled()) {
    undo_.clear();
    undoKeys_.clear();
    for (const FilledText& t : fill.texts) {
      const std::string name = EditName(t.edit);
      undo_.emplace_back(t.edit, ctx_.handles.Text(kMain, name));
      ctx_.handles.SetText(kMain, name, t.text);
    }
    undoKeys_ = fill.line.substr(fill.line.rfind("：") + std::string_view("：").size());
    // Water boils: the checks beside the results take water's constants.
    undoFluid_.reset();
    if (side == WaterSide::Boiling && ctx_.checks != nullptr) {
      std::string& fluid = ctx_.checks->caseKeys()[kShellFluidCheckKey];
      undoFluid_ = fluid;
      fluid = std::string(kWaterCheckText);
      undoMixture_ = std::exchange(ctx_.checks->caseKeys()[kShellMixtureKeyIndex], std::string());
    }
  }
  Say(fill.line);
}

void WaterFills::Undo() {
  if (Busy()) return Say(std::string(kWaterUndoBusy));
  if (undo_.empty()) return Say(std::string(kWaterNothingToUndo));
  for (const auto& [edit, text] : undo_) ctx_.handles.SetText(kMain, EditName(edit), text);
  undo_.clear();
  if (undoFluid_ && ctx_.checks != nullptr) {
    ctx_.checks->caseKeys()[kShellFluidCheckKey] = *undoFluid_;
    ctx_.checks->caseKeys()[kShellMixtureKeyIndex] = undoMixture_;
  }
  undoFluid_.reset();
  Say(std::string(kWaterUndone) + undoKeys_);
}

}  // namespace kettle
