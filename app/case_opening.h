// Design cases in the window program: the case file of kettle-calc
// (cases/case_file.h) is the program's file format too. What opening a case
// writes into the forms, what saving reads from them, and the one-line
// messages; no windows here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/inputs.h"
#include "forms/form_table.h"

namespace kettle {

struct ControlText {
  FormId form;
  std::string control;
  std::string text;
};

// What opening a case does, in order: the texts of every control the file
// has a key for, exactly as typed (the fluid names only with `withNames`),
// SampleMode as OPEN leaves it, the heating-mode marks and the TEXT26 and
// TEXT33 captions as the heating-mode button of the case's HeatMode writes
// them in the chosen unit system; then the buttons OPEN and the heating-mode
// buttons enable.
struct CaseOpening {
  std::vector<ControlText> writes;
  std::vector<std::string> enable;  // buttons of MAINFORM
};

// The unit system a case names: true for SI (UnitSys reads 2), false for
// engineering units (any other number); std::nullopt when UnitSys is not
// given (empty or blank), so that the user chooses.
std::optional<bool> CaseUnitSystem(const FormTexts& file);

// The opening, or the refusal when the case is of the other unit system than
// the one chosen for the run (a case without UnitSys is in engineering
// units, as kettle-calc reads it); CaseFiles asks first whether to open
// such a case converted (ConvertedCase of cases/case_conversion.h):
//   SI case, engineering run  -> kCaseIsSi
//   engineering case, SI run  -> kCaseIsEngineering
std::variant<CaseOpening, std::string> OpenCaseTexts(const FormTexts& file, bool siRun,
                                                     bool withNames);

// Whether a case is typed in the other unit system than the run's (a case
// without UnitSys is in engineering units).
bool CaseOfOtherUnitSystem(const FormTexts& file, bool siRun);

// The case file of the forms' texts: `textOf(form, control)` is a control's
// text; every key of the case file is read (EDIT90 to EDIT92 from FORM3).
FormTexts CaseTextsOfForms(const std::function<std::string(FormId, std::string_view)>& textOf);

// The file name with ".case" at its end (added unless it ends so already).
//   "/tmp/a" -> "/tmp/a.case"   "b.case" -> "b.case"   "c.txt" -> "c.txt.case"
std::string WithCaseSuffix(std::string path);

// The messages, one line each.
inline constexpr std::string_view kCaseIsSi =
    "★ SI単位系のケースです。工学単位系の実行では開けません";
inline constexpr std::string_view kCaseIsEngineering =
    "★ 工学単位系のケースです。SI単位系の実行では開けません";
// The question before a case of the other unit system opens converted, and
// the lines after it (`siCase`: the file is typed in SI units):
//   "a.case", true -> "a.case はSI単位系のケースです。
//                      工学単位系に変換して開きますか？（ファイルは変わりません）"
//   converted -> "ケースを工学単位系に変換して開きました：a.case"
//   cancelled -> "★ ケースを開きませんでした（SI単位系のケース）：a.case"
inline constexpr std::string_view kCaseConversionTitle = "ケースを開く";
inline constexpr std::string_view kConvertAndOpen = "変換して開く";
inline constexpr std::string_view kCancelOpening = "キャンセル";
std::string CaseConversionQuestion(std::string_view name, bool siCase);
std::string CaseConvertedLine(std::string_view name, bool siCase);
std::string CaseNotConvertedLine(std::string_view name, bool siCase);
inline constexpr std::string_view kCaseBusy = "★ 計算中・入力待ちの間はケースを開けません";
inline constexpr std::string_view kCaseBusySave = "★ 計算中・入力待ちの間はケースを保存できません";
inline constexpr std::string_view kCaseBeforeUnits =
    "★ 単位系を選んでOKを押してからケースを開いてください";
// "ケースを開きました：a.case", "★ ケースを開けません：a.case:3: unknown key \"Foo\"",
// "ケースを保存しました：a.case", "★ ケースを保存できません：a.case".
std::string CaseOpenedLine(std::string_view name);
std::string CaseNotOpenedLine(std::string_view why);
std::string CaseSavedLine(std::string_view name);
std::string CaseNotSavedLine(std::string_view why);
// A case file not written for `error` (errno, print/delivery.h's words);
// `kept`: the file of that name is left as it was.
//   "z.case", ENOSPC, true
//     -> "★ ケースを保存できません：z.case: 空き容量がありません（元のファイルはそのままです）"
//   "z.case", EROFS, false -> "★ ケースを保存できません：z.case: 読み出し専用です"
std::string CaseWriteFailedLine(std::string_view name, int error, bool kept);

// The heading of a saved case file's comment lines.
inline constexpr std::string_view kSavedCaseHeading =
    "kettle-reboiler case\nKey = text: the text after \"= \" is the field's text, as typed.";

}  // namespace kettle
