#include "app/case_opening.h"

#include "app/edit_name.h"
#include "calc/input_fields.h"
#include "cases/case_file.h"
#include "forms/presets.h"
#include "forms/unit_captions.h"
#include "print/delivery.h"
#include "text/numtext.h"

namespace kettle {
namespace {

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

float Number(const std::string& text) {
  const ReadResult read = ReadNumber(text);
  return read.overflow ? 0.0f : read.value;
}

FormId FormOf(int control) { return OnUnitDialog(control) ? FormId::UnitDialog : FormId::MainForm; }

}  // namespace

std::optional<bool> CaseUnitSystem(const FormTexts& file) {
  const std::string& unitSys = file.edit[kUnitSysEdit];
  if (IsBlank(unitSys)) return std::nullopt;
  return Number(unitSys) == 2.0f;
}

bool CaseOfOtherUnitSystem(const FormTexts& file, bool siRun) {
  return CaseUnitSystem(file).value_or(false) != siRun;
}

std::variant<CaseOpening, std::string> OpenCaseTexts(const FormTexts& file, bool siRun,
                                                     bool withNames) {
  if (CaseOfOtherUnitSystem(file, siRun)) {
    return std::string(siRun ? kCaseIsEngineering : kCaseIsSi);
  }

  CaseOpening opening;
  int previous = 0;
  for (const CaseFileKey& k : CaseFileKeys()) {
    // Dvt and Win name one field; the unit system is fixed for the run.
    if (k.control == previous || k.control == kUnitSysEdit) continue;
    previous = k.control;
    if (!withNames && (k.control == kTubeFluidNameEdit || k.control == kShellFluidNameEdit)) {
      continue;
    }
    opening.writes.push_back(
        {FormOf(k.control), EditName(k.control), file.edit[static_cast<std::size_t>(k.control)]});
  }
  const auto main = [&](std::string_view control, std::string_view text) {
    opening.writes.push_back({FormId::MainForm, std::string(control), std::string(text)});
  };
  main("EDIT8", kCode1);
  const float heatMode = Number(file.edit[kHeatModeEdit]);
  const bool steam = heatMode == 1.0f;
  main("EDIT29", steam ? kHeatingModeMark : "");
  main("EDIT30", heatMode == 2.0f ? kHeatingModeMark : "");
  const HeatingModeCaptions& captions = steam ? kSteamCaptions : kSensibleCaptions;
  main("TEXT26", captions.text26);
  main("TEXT33", siRun ? captions.text33Si : captions.text33Engineering);
  opening.enable = {"BUTTON1", "BUTTON2", "BUTTON3", "BUTTON6", "BUTTON7", "BUTTON8", "BUTTON9"};
  return opening;
}

FormTexts CaseTextsOfForms(const std::function<std::string(FormId, std::string_view)>& textOf) {
  FormTexts texts;
  for (const CaseFileKey& k : CaseFileKeys()) {
    texts.edit[static_cast<std::size_t>(k.control)] =
        textOf(FormOf(k.control), EditName(k.control));
  }
  return texts;
}

std::string WithCaseSuffix(std::string path) {
  if (!path.ends_with(".case")) path += ".case";
  return path;
}

namespace {

// The unit systems as the unit dialog names them.
std::string_view SystemName(bool si) { return si ? "SI単位系" : "工学単位系"; }

}  // namespace

std::string CaseConversionQuestion(std::string_view name, bool siCase) {
  return std::string(name) + " は" + std::string(SystemName(siCase)) + "のケースです。\n" +
         std::string(SystemName(!siCase)) + "に変換して開きますか？（ファイルは変わりません）";
}
std::string CaseConvertedLine(std::string_view name, bool siCase) {
  return "ケースを" + std::string(SystemName(!siCase)) + "に変換して開きました：" +
         std::string(name);
}
std::string CaseNotConvertedLine(std::string_view name, bool siCase) {
  return "★ ケースを開きませんでした（" + std::string(SystemName(siCase)) + "のケース）：" +
         std::string(name);
}

std::string CaseOpenedLine(std::string_view name) {
  return "ケースを開きました：" + std::string(name);
}
std::string CaseNotOpenedLine(std::string_view why) {
  return "★ ケースを開けません：" + std::string(why);
}
std::string CaseSavedLine(std::string_view name) {
  return "ケースを保存しました：" + std::string(name);
}
std::string CaseNotSavedLine(std::string_view why) {
  return "★ ケースを保存できません：" + std::string(why);
}
std::string CaseWriteFailedLine(std::string_view name, int error, bool kept) {
  return CaseNotSavedLine(std::string(name) + ": " + ErrorInWords(error) +
                          (kept ? "（元のファイルはそのままです）" : ""));
}

}  // namespace kettle
