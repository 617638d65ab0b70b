#include "app/kettle_app.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/case_files.h"
#include "app/case_recovery.h"
#include "app/check_window.h"
#include "app/edit_name.h"
#include "app/figure_picture.h"
#include "app/form_builder.h"
#include "app/form_widget.h"
#include "app/handlers.h"
#include "app/print_services.h"
#include "app/qt_text.h"
#include "app/report_window.h"
#include "forms/figure/builtin_figure.h"
#include "print/print_loader.h"
#include "text/text_surface.h"

namespace kettle {

KettleApp::KettleApp(KettleAppSetup setup)
    : setup_(std::move(setup)),
      recoveryFolder_(RecoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"))),
      pressQueue_([this] { runPresses_->start(); }),
      resultForm_(*setup_.resultForm, [this](FormWidget& form) { ResultFormMade(form); }) {
  mainForm_ = BuildForm(*setup_.mainForm);
  // The handlers run from a timer of their own, never from inside the
  // delivery of a posted event (as a zero-time single shot would run them):
  // there, an update request of a window still queued behind the running
  // event takes in every later one, and on X11's event loop nothing wakes
  // a wait the handler opens then, so what the handler writes is not drawn
  // until the user moves the mouse or presses a key.
  runPresses_ = std::make_unique<QTimer>();
  runPresses_->setSingleShot(true);
  runPresses_->setInterval(0);
  QObject::connect(runPresses_.get(), &QTimer::timeout, mainForm_.get(),
                   [this] { pressQueue_.RunPending(); });
  report_ = std::make_unique<ReportWindow>(*mainForm_, programEnd_);
  mainForm_->onClose = [this] { programEnd_.Request(0); };
  programEnd_.SetStopEventLoop([this](int exitCode) { StopEverything(exitCode); });
  printJob_ = std::make_unique<ProgramPrintJob>(
      setup_.printer ? *setup_.printer : ProgramPrinterSettings(mainForm_.get()),
      setup_.loadPrintModule ? setup_.loadPrintModule
                             : WindowPrintModuleLoader(&LoadWindowPrintModule));
  // The unsaved case first: it is said while the print job may still be waited for.
  programEnd_.AddFinisher(RecoveryFinisher(
      [this] { return caseFiles_ ? caseFiles_->Unsaved() : std::nullopt; }, recoveryFolder_,
      [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
      },
      programEnd_, *report_));
  programEnd_.AddFinisher(PrintJobFinisher(*printJob_, mainForm_.get(), programEnd_, *report_));
  mainForm_->show();
}

KettleApp::~KettleApp() {
  designFromDuty_.reset();
  undoKeyFilter_.reset();
  fluidChooser_.reset();
  waterFills_.reset();
  caseFiles_.reset();
  context_.reset();
  checks_.reset();
  handles_.reset();
  report_.reset();
}

std::optional<std::string> KettleApp::Start() {
  unitDialog_ = BuildForm(*setup_.unitDialog, mainForm_.get());
  figure_ = std::make_unique<FigurePicture>(BuiltInFigureBmp());
  checks_ = std::make_unique<CheckWindow>([this]() -> QWidget& { return resultForm_.Get(); });
  // The check window's page is a job of its own; what went wrong is said in
  // the Report window, as for the print menu's prints.
  checks_->SetPrinter([this](const std::vector<std::string>& lines) {
    SpoolerWait wait;
    wait.keepWaiting = [this] {
      QCoreApplication::processEvents();
      return !programEnd_.requested();
    };
    if (auto message = printJob_->PrintLinesAlone(lines, wait)) report_->WriteMessage(*message);
  });

  const FormSet forms{mainForm_.get(), &resultForm_, unitDialog_.get()};
  auto taken = ControlHandles::Take(setup_.bindings, forms);
  if (auto* message = std::get_if<std::string>(&taken)) return *message;
  handles_.emplace(std::get<ControlHandles>(std::move(taken)));
  context_.emplace(HandlerContext{forms, *handles_, *report_, *figure_, programEnd_,
                                  [this] { KeepAlive(); }, setup_.today, printJob_.get(),
                                  checks_.get()});

  const CalendarDate today = setup_.today();
  handles_->SetText(kMain, "EDIT31", StartDateText(today));

  for (std::string_view button : kRunLockedButtons) handles_->Disable(kMain, button);
  for (std::string_view button : {"BUTTON8", "BUTTON9"}) handles_->Disable(kMain, button);
  handles_->Disable(kDialog, "BUTTON12");
  if (auto message = WireButtons(forms)) return message;
  WireCaseFiles();
  WireWaterFills();
  WireMenuStates();

  // Without the forms' faces (a source build on a bare system) every
  // Japanese text is boxes: say once why, in words that need no such face.
  if (auto line = MissingFacesLine([](std::string_view face) {
        return QFontDatabase::hasFamily(
            QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
      })) {
    std::fprintf(stderr, "kettle-reboiler: %s\n", line->c_str());
    report_->WriteMessage(*line);
  }

  // The dialog takes the keyboard: a window manager may leave it with
  // MAINFORM, shown first, when a dialog appears (a dialog of a window is
  // not always given the focus on its own).
  unitDialog_->show();
  unitDialog_->raise();
  unitDialog_->activateWindow();
  if (setup_.caseFile) caseFiles_->OpenAfterUnitDialog(*setup_.caseFile);
  return std::nullopt;
}

void KettleApp::ResultFormMade(FormWidget& form) {
  form.paintUnder = [this](QPainter& painter, const QRect&) { figure_->Paint(painter); };
  form.onContextMenu = [this](QContextMenuEvent& event) {
    checks_->ShowContextMenu(event.globalPos());
  };
  // A right click on a result cell opens the form's menu too, not the edit
  // field's own (whose entries would only copy or select within one cell).
  for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    control->setContextMenuPolicy(Qt::NoContextMenu);
  }
  if (handles_) handles_->FormMade(FormId::ResultForm);
}

void KettleApp::AddEntry(std::string_view text, const QKeySequence& key,
                         std::function<void()> act) {
  QAction* action = report_->contextMenu().addAction(FromUtf8(text));
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  mainForm_->addAction(action);
  QObject::connect(action, &QAction::triggered, mainForm_.get(), std::move(act));
  refusedWhileBusy_.push_back(action);
}

void KettleApp::WireMenuStates() {
  // While the program calculates or waits, the entries that would be
  // refused are shown disabled in the menu; their shortcuts stay, so that a
  // key press is still told why nothing happens.
  QMenu& menu = report_->contextMenu();
  QObject::connect(&menu, &QMenu::aboutToShow, mainForm_.get(), [this] {
    const bool busy = ProgramBusy(pressQueue_, *report_);
    for (QAction* action : refusedWhileBusy_) action->setEnabled(!busy);
  });
  QObject::connect(&menu, &QMenu::aboutToHide, mainForm_.get(), [this] {
    for (QAction* action : refusedWhileBusy_) action->setEnabled(true);
  });
  // F1 lists the shortcuts; during a wait it goes to the wait, as every key
  // does, since the wait takes the keys before the form sees them.
  std::function<bool(QKeyEvent&)> reportKeys = mainForm_->onKey;
  mainForm_->onKey = [this, reportKeys](QKeyEvent& event) {
    if (reportKeys && reportKeys(event)) return true;
    if (event.key() != Qt::Key_F1 || event.modifiers() != Qt::NoModifier) return false;
    ShowShortcuts();
    return true;
  };
}

void KettleApp::ShowShortcuts() {
  if (shortcuts_ == nullptr) {
    // A table, so that the entries line up whatever the keys' widths.
    QString rows;
    const auto row = [&rows](const QString& keys, const QString& what) {
      rows += QStringLiteral("<tr><td>") + keys.toHtmlEscaped() +
              QStringLiteral("</td><td>&nbsp;&nbsp;") + what.toHtmlEscaped() +
              QStringLiteral("</td></tr>");
    };
    for (const QAction* action : report_->contextMenu().actions()) {
      if (!action->shortcut().isEmpty()) {
        row(action->shortcut().toString(QKeySequence::NativeText), action->text());
      }
    }
    row(QStringLiteral("Menu, Shift+F10"), FromUtf8(kShortcutMenuLine));
    row(QStringLiteral("F1"), FromUtf8(kShortcutListLine));
    shortcuts_ = new QMessageBox(QMessageBox::NoIcon, FromUtf8(kShortcutsTitle),
                                 QStringLiteral("<table>") + rows + QStringLiteral("</table>"),
                                 QMessageBox::Ok, mainForm_.get());
    shortcuts_->setTextFormat(Qt::RichText);
    shortcuts_->setObjectName(QString::fromLatin1(kShortcutsName));
    shortcuts_->setWindowModality(Qt::NonModal);
  }
  shortcuts_->show();
  shortcuts_->raise();
  shortcuts_->activateWindow();
}

namespace {

// Where the case dialogs start until a case is opened or saved: the working
// folder when the user may write there, else the home folder (a program
// started from a menu may stand in a folder of the system's).
std::string FirstCaseFolder() {
  const QString working = QDir::currentPath();
  const QFileInfo info(working);
  return (info.isDir() && info.isWritable() ? working : QDir::homePath()).toStdString();
}

}  // namespace

void KettleApp::WireCaseFiles() {
  caseFiles_ = std::make_unique<CaseFiles>(
      *context_, pressQueue_,
      setup_.askCaseFile ? setup_.askCaseFile : CaseFileDialog(mainForm_.get()), FirstCaseFolder(),
      recoveryFolder_);
  // Beside the clipboard entries; the shortcuts act wherever MAINFORM has
  // the keyboard.
  report_->contextMenu().addSeparator();
  AddEntry("ケースを開く…", QKeySequence(Qt::CTRL | Qt::Key_O),
           [this] { caseFiles_->AskAndOpen(); });
  AddEntry("ケースを保存…", QKeySequence(Qt::CTRL | Qt::Key_S),
           [this] { caseFiles_->AskAndSave(); });
  // The start button's enabled state is where the program keeps whether a
  // case stands ready for it.
  StartButton start{[this] { return handles_->Control(kMain, "BUTTON1").isEnabled(); },
                    [this] { Press(BUTTON1_ON); }};
  designFromDuty_ = std::make_unique<DesignFromDuty>(
      *context_, pressQueue_, setup_.askDesign ? setup_.askDesign : DesignDialog(mainForm_.get()),
      std::move(start));
  report_->contextMenu().addSeparator();
  AddEntry("必要交換熱量から求める…", QKeySequence(Qt::CTRL | Qt::Key_D),
           [this] { designFromDuty_->AskAndSolve(); });
  mainForm_->setAcceptDrops(true);
  mainForm_->onFileDropped = [this](const QString& path) { caseFiles_->Open(path.toStdString()); };
  // The command line's case opens once the dialog's OK handler has run.
  auto* ok = unitDialog_->findChild<QAbstractButton*>(QStringLiteral("BUTTON12"));
  QObject::connect(ok, &QAbstractButton::clicked, mainForm_.get(),
                   [this] { pressQueue_.Press([this] { caseFiles_->AfterUnitDialog(); }); });
}

namespace {

// Ctrl+Z in an input field goes to the fill's undo while there is one: the
// field's own undo would find nothing (a written text clears it).
class UndoKeyFilter : public QObject {
 public:
  explicit UndoKeyFilter(const WaterFills& fills) : fills_(fills) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride && fills_.CanUndo() &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
      return true;  // not taken by the field: the window's shortcut runs
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  const WaterFills& fills_;
};

}  // namespace

void KettleApp::WireWaterFills() {
  waterFills_ = std::make_unique<WaterFills>(*context_, pressQueue_);
  report_->contextMenu().addSeparator();
  AddEntry(kWaterBoilingEntry, QKeySequence(Qt::CTRL | Qt::Key_B),
           [this] { waterFills_->Fill(WaterSide::Boiling); });
  AddEntry(kWaterHeatingEntry, QKeySequence(Qt::CTRL | Qt::Key_T),
           [this] { waterFills_->Fill(WaterSide::Heating); });
  fluidChooser_ = std::make_unique<FluidChooser>(
      *waterFills_, setup_.askFluid ? setup_.askFluid : FluidChooserDialog(mainForm_.get()));
  AddEntry(kFluidChooserEntry, QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
    fluidChooser_->AskAndFill(ReadControlNumber(*context_, kMain, EditName(kHeatModeEdit)) == 2.0f);
  });
  AddEntry(kWaterUndoEntry, QKeySequence(QKeySequence::Undo), [this] { waterFills_->Undo(); });
  undoKeyFilter_ = std::make_unique<UndoKeyFilter>(*waterFills_);
  for (QLineEdit* edit : mainForm_->findChildren<QLineEdit*>()) {
    edit->installEventFilter(undoKeyFilter_.get());
  }
}

std::optional<std::string> KettleApp::WireButtons(const FormSet& forms) {
  // The toolkit's event wiring: each button of the forms with a handler of
  // its name, found by name on its form.
  for (const ButtonHandler& entry : ButtonHandlers()) {
    FormWidget* form = forms.Get(entry.form);
    auto* button =
        form->findChild<QAbstractButton*>(FromUtf8(entry.button), Qt::FindDirectChildrenOnly);
    if (button == nullptr) {
      return "kettle-reboiler: the form " + std::string(form->desc().name) + " has no button " +
             std::string(entry.button) + "; the program cannot start.";
    }
    void (*run)(HandlerContext&) = entry.run;
    QObject::connect(button, &QAbstractButton::clicked, mainForm_.get(),
                     [this, run] { Press(run); });
  }
  return std::nullopt;
}

void KettleApp::Press(void (*handler)(HandlerContext&)) {
  pressQueue_.Press([this, handler] { RunHandler(handler); });
}

void KettleApp::RunHandler(void (*handler)(HandlerContext&)) {
  if (programEnd_.requested()) return;
  try {
    handler(*context_);
  } catch (const ProgramEndRequested&) {
    // The program is ending; the handler has unwound.
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kettle-reboiler: %s\n", error.what());
    programEnd_.Request(1);
  }
}

void KettleApp::KeepAlive() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  programEnd_.ThrowIfEnding();
}

void KettleApp::StopEverything(int exitCode) {
  pressQueue_.Close();
  if (unitDialog_) unitDialog_->hide();
  if (FormWidget* resultForm = resultForm_.IfMade()) resultForm->hide();
  mainForm_->hide();
  if (setup_.stopEventLoop) setup_.stopEventLoop(exitCode);
}

}  // namespace kettle
