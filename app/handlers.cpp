#include "app/handlers.h"

#include "text/numtext.h"

namespace kettle {

namespace {

// clang-format off
constexpr ButtonHandler kHandlers[] = {
    {kMain, "BUTTON1", BUTTON1_ON},    {kMain, "BUTTON2", BUTTON2_ON},
    {kMain, "BUTTON3", BUTTON3_ON},    {kMain, "BUTTON4", BUTTON4_ON},
    {kMain, "BUTTON5", BUTTON5_ON},    {kMain, "BUTTON6", BUTTON6_ON},
    {kMain, "BUTTON7", BUTTON7_ON},    {kMain, "BUTTON8", BUTTON8_ON},
    {kMain, "BUTTON9", BUTTON9_ON},    {kDialog, "BUTTON10", BUTTON10_ON},
    {kDialog, "BUTTON11", BUTTON11_ON}, {kDialog, "BUTTON12", BUTTON12_ON},
};
// clang-format on

}  // namespace

std::span<const ButtonHandler> ButtonHandlers() { return kHandlers; }

float ReadControlNumber(const HandlerContext& ctx, FormId form, std::string_view name) {
  const ReadResult read = ReadNumber(ctx.handles.Text(form, name));
  return read.overflow ? 0.0f : read.value;
}

bool SiUnits(const HandlerContext& ctx) {
  return ReadControlNumber(ctx, kDialog, "EDIT92") == 2.0f;
}

}  // namespace kettle
