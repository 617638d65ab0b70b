// Opening and saving design cases in the window program (the rules are in
// app/case_opening.h): from the Input form's context menu, Ctrl+O and
// Ctrl+S, a file dropped on the Input form, and the command line.
// Every outcome is one line in the Report window; during a calculation or a
// wait nothing is opened or saved. A case of the other unit system than the
// run's opens converted (cases/case_conversion.h, as kettle-calc --convert
// writes it) once the user agrees; it then differs from its file, so that
// the end keeps it as a recovery case unless it is saved. During a wait the refusal is said at
// once (the answer line stands again below it); during a calculation once
// the running handler has ended, so that the progress rows stay as they are.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/case_recovery.h"
#include "app/handler_context.h"
#include "calc/inputs.h"
#include "cases/case_file.h"

namespace kettle {

class PressQueue;
class ReportWindow;

// True while a handler runs or the Report window waits: the entries of the
// Input form's menu change nothing then.
bool ProgramBusy(const PressQueue& queue, const ReportWindow& report);

// Writes `line` into the Report window now (during a wait too, at the key
// press, with the answer line standing again below it), or, while a
// calculation runs, once its handler has ended, so that the progress rows
// are not disturbed. Every menu entry and shortcut of the Input form says its
// lines through this one rule.
void SayWhenFree(PressQueue& queue, ReportWindow& report, std::string line);

enum class CaseDialog { Open, Save };

// Asks for a case file starting in `folder`; std::nullopt when cancelled.
using AskCaseFile =
    std::function<std::optional<std::string>(CaseDialog, const std::string& folder)>;

// The program's own file dialog, in Japanese, over `parent`.
AskCaseFile CaseFileDialog(QWidget* parent);

// Asks whether to open a case of the other unit system converted: the
// question (CaseConversionQuestion), true for 「変換して開く」.
using AskConversion = std::function<bool(const std::string& question)>;

// The program's own question over `parent`: 「変換して開く」 (the default
// button) and 「キャンセル」 (also Esc and the window's close box).
AskConversion CaseConversionDialog(QWidget* parent);

// The case file at `path` as the window program reads it: a regular file
// only, opened without waiting, since a FIFO (or a device) would hold the
// event loop in open() or read() until someone writes, with every window
// frozen. The refusal names what the path is:
//   a FIFO -> "a.case: not a regular file (a FIFO)"
//   also "(a socket)", "(a directory)", "(a device)"; a link to nothing ->
//   "a.case: cannot read: No such file or directory"
CaseFileOutcome ReadRegularCaseFile(const std::string& path);

class CaseFiles {
 public:
  // Ctrl+O's dialog starts in `recoveryFolder` while it holds a recovery
  // case and no case has been opened or saved in the run.
  CaseFiles(HandlerContext& ctx, PressQueue& queue, AskCaseFile ask, std::string folder,
            const std::string& recoveryFolder = {});

  void AskAndOpen();
  void AskAndSave();
  void Open(const std::string& path);
  void Save(const std::string& path);

  // The case of the command line: read now; when it names its unit system,
  // that unit button is pressed for the user, and its fluid names stand in
  // the dialog. It opens after the dialog's OK (AfterUnitDialog).
  void OpenAfterUnitDialog(const std::string& path);
  void AfterUnitDialog();

  // The folder of the last case opened or saved (the working folder at first).
  // A case opened from the recovery folder leaves it as it was, so that
  // Ctrl+S does not save among the recoveries.
  const std::string& folder() const { return folder_; }

  // The forms' texts when they differ from those of the case file last
  // opened or saved in the run (std::nullopt when there is none, or none differs).
  std::optional<UnsavedCase> Unsaved() const;

 private:
  bool Busy() const;
  void Say(std::string line);
  std::optional<FormTexts> Read(const std::string& path);
  void OpenTexts(const FormTexts& texts, const std::string& name, bool withNames);
  FormTexts FormsTexts() const;

  HandlerContext& ctx_;
  PressQueue& queue_;
  AskCaseFile ask_;
  AskConversion askConversion_;
  std::string folder_;
  std::optional<FormTexts> pending_;
  std::string pendingName_;
  std::string recoveryFolder_;
  // The texts of the case file last opened or saved, and its name.
  std::optional<UnsavedCase> last_;
};

}  // namespace kettle
