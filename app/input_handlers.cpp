// The preset and option buttons of the Input form. They only write texts
// into controls, switch captions and enable buttons; the choices live in the
// mode fields EDIT28 (HeatMode), EDIT38 (TubeType), EDIT89 (Layout) and
// EDIT8 (SampleMode).
#include <span>

#include "app/handlers.h"
#include "calc/sample_case.h"
#include "forms/presets.h"
#include "forms/unit_captions.h"

namespace kettle {

namespace {

constexpr std::string_view kHeatMode = "EDIT28";
constexpr std::string_view kTubeType = "EDIT38";
constexpr std::string_view kLayout = "EDIT89";
constexpr std::string_view kSampleMode = "EDIT8";

Units UnitsOf(const HandlerContext& ctx) { return SiUnits(ctx) ? Units::Si : Units::Engineering; }

void Enable(const HandlerContext& ctx, std::initializer_list<std::string_view> buttons) {
  for (std::string_view button : buttons) ctx.handles.Enable(kMain, button);
}

// Writes the sample texts of `fields` from the sample case of that heating
// mode, tube type and unit system.
void WriteSamples(const HandlerContext& ctx, std::span<const int> fields, const FormTexts& sample) {
  for (int field : fields) {
    ctx.handles.SetText(kMain, EditName(field), sample.edit[static_cast<std::size_t>(field)]);
  }
}

void WriteAll(const HandlerContext& ctx, std::span<const int> fields, std::string_view text) {
  for (int field : fields) ctx.handles.SetText(kMain, EditName(field), text);
}

void WritePlainTubeDashes(const HandlerContext& ctx, std::string_view finCountDash) {
  ctx.handles.SetText(kMain, "EDIT35", kDashText1);
  ctx.handles.SetText(kMain, "EDIT36", kDashText2);
  ctx.handles.SetText(kMain, "EDIT37", finCountDash);
}

// Steps shared by both heating-mode buttons: the tube buttons, the marks,
// HeatMode, OPEN/CLOSE and the two captions. Returns whether SampleMode
// read 1 (read before HeatMode is written).
bool ChooseHeatingMode(const HandlerContext& ctx, bool steam, const HeatingModeCaptions& captions) {
  Enable(ctx, {"BUTTON6", "BUTTON7", "BUTTON8", "BUTTON9"});
  ctx.handles.SetText(kMain, steam ? "EDIT29" : "EDIT30", kHeatingModeMark);
  ctx.handles.SetText(kMain, steam ? "EDIT30" : "EDIT29", "");
  const bool withSamples = ReadControlNumber(ctx, kMain, kSampleMode) == 1.0f;
  ctx.handles.SetText(kMain, kHeatMode, steam ? kCode1 : kCode2);
  Enable(ctx, {"BUTTON2", "BUTTON3"});
  ctx.handles.SetText(kMain, "TEXT26", captions.text26);
  ctx.handles.SetText(kMain, "TEXT33",
                      SiUnits(ctx) ? captions.text33Si : captions.text33Engineering);
  return withSamples;
}

}  // namespace

void BUTTON4_ON(HandlerContext& ctx) {
  if (ChooseHeatingMode(ctx, true, kSteamCaptions)) {
    WriteSamples(ctx, SteamFields(), SampleFormTexts({Heating::Steam, Tubes::Plain, UnitsOf(ctx)}));
  }
}

void BUTTON5_ON(HandlerContext& ctx) {
  const bool withSamples = ChooseHeatingMode(ctx, false, kSensibleCaptions);
  ctx.handles.SetText(kMain, "EDIT24", kDashText4);
  if (withSamples) {
    WriteSamples(ctx, SensibleHeatFields(),
                 SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, UnitsOf(ctx)}));
  }
}

void BUTTON6_ON(HandlerContext& ctx) {
  ctx.handles.SetText(kMain, kTubeType, kModeCode1);
  WritePlainTubeDashes(ctx, kDashText3);
}

void BUTTON7_ON(HandlerContext& ctx) {
  ctx.handles.SetText(kMain, kTubeType, kModeCode2);
  if (ReadControlNumber(ctx, kMain, kSampleMode) == 2.0f) {
    // After CLOSE the user types the fin dimensions.
    WriteAll(ctx, FinFields(), "");
  } else {
    WriteSamples(ctx, FinFields(), SampleFormTexts({Heating::SensibleHeat, Tubes::Fin}));
  }
}

void BUTTON8_ON(HandlerContext& ctx) {
  ctx.handles.SetText(kMain, kLayout, kModeCode1);
  ctx.handles.SetText(kMain, "EDIT7", kTriangularAngle);
}

void BUTTON9_ON(HandlerContext& ctx) {
  ctx.handles.SetText(kMain, kLayout, kModeCode2);
  ctx.handles.SetText(kMain, "EDIT7", kSquareAngle);
}

void BUTTON2_ON(HandlerContext& ctx) {
  ctx.handles.SetText(kMain, kSampleMode, kCode1);
  ctx.handles.Enable(kMain, "BUTTON1");
  const bool sensible = ReadControlNumber(ctx, kMain, kHeatMode) == 2.0f;
  const bool fin = ReadControlNumber(ctx, kMain, kTubeType) == 2.0f;
  const FormTexts sample = SampleFormTexts({sensible ? Heating::SensibleHeat : Heating::Steam,
                                            fin ? Tubes::Fin : Tubes::Plain, UnitsOf(ctx)});

  ctx.handles.SetText(kMain, kLayout, kModeCode1);
  if (fin) {
    ctx.handles.SetText(kMain, kTubeType, kModeCode2);
    WriteSamples(ctx, FinFields(), sample);
  } else {
    ctx.handles.SetText(kMain, kTubeType, kModeCode1);
    WritePlainTubeDashes(ctx, kDashText2);
  }
  WriteSamples(ctx, GeometryFields(), sample);
  WriteSamples(ctx, ShellSideFields(), sample);
  WriteSamples(ctx, sensible ? SensibleHeatFields() : SteamFields(), sample);
}

void BUTTON3_ON(HandlerContext& ctx) {
  ctx.handles.SetText(kMain, kTubeType, "");
  ctx.handles.SetText(kMain, kLayout, "");
  ctx.handles.SetText(kMain, kSampleMode, kCode2);
  WriteAll(ctx, FieldsEmptiedByClose(), "");
}

}  // namespace kettle
