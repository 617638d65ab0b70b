// The program: the three forms, the control handles, the Report window, the
// press queue and the program's end, put together by the start-up sequence.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/case_files.h"
#include "app/control_handles.h"
#include "app/design_from_duty.h"
#include "app/fluid_chooser.h"
#include "app/handler_context.h"
#include "app/press_queue.h"
#include "app/program_bindings.h"
#include "app/program_end.h"
#include "app/program_print_job.h"
#include "app/water_fills.h"
#include "forms/bindings.h"
#include "forms/form_table.h"
#include "print/printer.h"
#include "text/date_text.h"

class QAction;
class QKeySequence;
class QMessageBox;
class QTimer;

namespace kettle {

// The list of shortcuts that F1 shows on the Input form.
inline constexpr char kShortcutsName[] = "kettle-shortcuts";
inline constexpr std::string_view kShortcutsTitle = "ショートカットキー";
inline constexpr std::string_view kShortcutMenuLine = "レポート画面のメニューを開く";
inline constexpr std::string_view kShortcutListLine = "この一覧を表示する";

class CheckWindow;
class FigurePicture;
class FormWidget;
class ReportWindow;

struct KettleAppSetup {
  const FormDesc* mainForm = &MainFormDesc();
  const FormDesc* resultForm = &ResultFormDesc();
  const FormDesc* unitDialog = &UnitDialogDesc();
  std::vector<ControlBinding> bindings = ProgramBindings();
  // The local date.
  std::function<CalendarDate()> today;
  // Makes the event loop return with the exit code (the program's end).
  std::function<void(int)> stopEventLoop;
  // The run's print job's settings; the program's own when not given.
  std::optional<PrinterSettings> printer;
  // Loads the print module on the first print; the module file beside the
  // program or in its plugin folder when not given.
  WindowPrintModuleLoader loadPrintModule;
  // The case file named on the command line, opened after the dialog's OK.
  std::optional<std::string> caseFile;
  // The file dialog of the case entries; the program's own when not given.
  AskCaseFile askCaseFile;
  // The dialog of 「必要交換熱量から求める…」; the program's own when not given.
  AskDesign askDesign;
  // The dialog of 「流体を選んで物性値を入れる…」; the program's own when not given.
  AskFluid askFluid;
};

class KettleApp {
 public:
  // Creates and shows the Input form, as the toolkit does before the
  // start-up sequence runs.
  explicit KettleApp(KettleAppSetup setup);
  ~KettleApp();
  KettleApp(const KettleApp&) = delete;
  KettleApp& operator=(const KettleApp&) = delete;

  // The start-up sequence up to showing the dialog: FORM3 made hidden (FORM2
  // is made on the first result, or on any earlier need of it: its handles
  // are taken then, its description checked now), the empty figure picture,
  // the control handles in the binding table's order, the date, the buttons
  // disabled, the dialog shown. On a control that a form lacks it stops and
  // returns the message; the program then ends without entering the event
  // loop.
  std::optional<std::string> Start();

  FormWidget& mainForm() const { return *mainForm_; }
  // FORM2, made if it is not yet.
  FormWidget& resultForm() { return resultForm_.Get(); }
  bool resultFormMade() const { return resultForm_.IfMade() != nullptr; }
  FormWidget* unitDialog() const { return unitDialog_.get(); }
  ReportWindow& report() const { return *report_; }
  ProgramEnd& programEnd() { return programEnd_; }
  const PressQueue& pressQueue() const { return pressQueue_; }
  ProgramPrintJob& printJob() { return *printJob_; }
  // Opening and saving cases (after Start()).
  CaseFiles& caseFiles() { return *caseFiles_; }
  // The checks beside the results, opened from FORM2's context menu (after Start()).
  CheckWindow& checks() { return *checks_; }
  // Water and steam from the tables, and its undo (after Start()).
  WaterFills& waterFills() { return *waterFills_; }
  // The fluid chooser's entry (after Start()).
  FluidChooser& fluidChooser() { return *fluidChooser_; }
  // Sizing the bundle for a duty (after Start()).
  DesignFromDuty& designFromDuty() { return *designFromDuty_; }

 private:
  std::optional<std::string> WireButtons(const FormSet& forms);
  void WireCaseFiles();
  void WireWaterFills();
  void WireMenuStates();
  // An entry of the Report window's menu with its shortcut on MAINFORM; it
  // is refused while the program calculates or waits.
  void AddEntry(std::string_view text, const QKeySequence& key, std::function<void()> act);
  void ShowShortcuts();
  void ResultFormMade(FormWidget& form);
  // A button's press: its handler queued behind the presses before it.
  void Press(void (*handler)(HandlerContext&));
  void RunHandler(void (*handler)(HandlerContext&));
  void KeepAlive();
  void StopEverything(int exitCode);

  KettleAppSetup setup_;
  // Where the end keeps an unsaved case (app/case_recovery.h).
  std::string recoveryFolder_;
  ProgramEnd programEnd_;
  PressQueue pressQueue_;
  std::unique_ptr<FormWidget> mainForm_;
  // Starts the waiting handlers (PressQueue's scheduleRun).
  std::unique_ptr<QTimer> runPresses_;
  LateForm resultForm_;
  std::unique_ptr<FormWidget> unitDialog_;
  std::unique_ptr<ReportWindow> report_;
  std::unique_ptr<FigurePicture> figure_;
  std::unique_ptr<CheckWindow> checks_;
  std::unique_ptr<ProgramPrintJob> printJob_;
  std::optional<ControlHandles> handles_;
  std::optional<HandlerContext> context_;
  std::unique_ptr<CaseFiles> caseFiles_;
  std::unique_ptr<WaterFills> waterFills_;
  std::unique_ptr<FluidChooser> fluidChooser_;
  std::unique_ptr<QObject> undoKeyFilter_;
  std::unique_ptr<DesignFromDuty> designFromDuty_;
  std::vector<QAction*> refusedWhileBusy_;
  QMessageBox* shortcuts_ = nullptr;  // MAINFORM's child, made on the first F1
};

}  // namespace kettle
