// The Unit and fluid dialog: the unit-system buttons relabel the unit
// captions of both forms and record UnitSys; OK closes the dialog for good.
#include <span>

#include "app/form_widget.h"
#include "app/handlers.h"
#include "forms/presets.h"
#include "forms/unit_captions.h"

namespace kettle {

namespace {

void WriteCaptions(const HandlerContext& ctx, std::span<const UnitCaption> captions, bool si) {
  for (const UnitCaption& caption : captions) {
    ctx.handles.SetText(caption.form, caption.control, si ? caption.si : caption.engineering);
  }
}

void ChooseUnitSystem(const HandlerContext& ctx, bool si) {
  ctx.handles.SetText(kDialog, "EDIT92", si ? kCode2 : kCode1);
  ctx.handles.Enable(kDialog, "BUTTON12");
  WriteCaptions(ctx, InputFormUnitCaptions(), si);
  WriteCaptions(ctx, ResultFormUnitCaptions(), si);
  WriteCaptions(ctx, ResultGridUnitCells(), si);
}

}  // namespace

void BUTTON10_ON(HandlerContext& ctx) { ChooseUnitSystem(ctx, false); }

void BUTTON11_ON(HandlerContext& ctx) { ChooseUnitSystem(ctx, true); }

void BUTTON12_ON(HandlerContext& ctx) {
  ctx.forms.unitDialog->hide();
  ctx.handles.Enable(kMain, "BUTTON4");
  ctx.handles.Enable(kMain, "BUTTON5");
}

}  // namespace kettle
