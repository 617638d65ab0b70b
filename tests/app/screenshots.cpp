// kettle-screenshots: saves pictures of the three forms for review.
//   kettle-screenshots DIR      the forms as the program draws them (widget
//                               grabs): at start-up, and after the typical
//                               road (engineering units, sensible heat, OPEN,
//                               start)
//   kettle-screenshots --root FILE
//                               the whole screen of the X display the program
//                               runs on, as the display shows it
//   kettle-screenshots --design DIR
//                               the program itself on the X display (under its
//                               window manager): the design dialog of the
//                               Input form's context menu filled in on the
//                               sample case, then the Report window after its
//                               run (design-dialog.png, design-solved.png,
//                               design-solved-mainform.png)
//   kettle-screenshots --fluid DIR
//                               likewise the fluid chooser on the sample case:
//                               a propane/n-butane mixture typed into its
//                               table (fluid-chooser.png), then the Input form
//                               filled from it (fluid-filled.png)
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "app/fluid_chooser.h"
#include "app/fonts.h"
#include "app/form_widget.h"
#include "gui_driver.h"

namespace {

using kettle::FormId;
using kettle::testing::Program;

bool Save(QWidget& widget, const QDir& dir, const char* name) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  const bool saved = widget.grab().save(path, "PNG");
  std::printf("%s %s\n", saved ? "saved" : "FAILED", path.toLocal8Bit().constData());
  return saved;
}

int SaveForms(const QDir& dir) {
  Program program;
  if (auto message = program.app().Start()) {
    std::fprintf(stderr, "%s\n", message->c_str());
    return 1;
  }
  program.Settle();
  bool ok = Save(program.form(FormId::MainForm), dir, "mainform-start.png");
  ok = Save(program.form(FormId::UnitDialog), dir, "form3-start.png") && ok;
  ok = Save(program.form(FormId::ResultForm), dir, "form2-design.png") && ok;

  program.SetText(FormId::UnitDialog, "EDIT90", "温水");
  program.SetText(FormId::UnitDialog, "EDIT91", "水");
  ok = Save(program.form(FormId::UnitDialog), dir, "form3-names.png") && ok;
  kettle::testing::OpenSample(program, kettle::Units::Engineering, kettle::Heating::SensibleHeat);
  ok = Save(program.form(FormId::MainForm), dir, "mainform-open.png") && ok;
  // The pictures of the results are taken while the print menu waits for
  // its answer after the table; 4 then goes back to the Input form.
  bool shown = false;
  program.WhenWaiting([&](kettle::ReportWindow::Wait wait) {
    program.Settle();
    shown = wait == kettle::ReportWindow::Wait::Line;
    ok = Save(program.form(FormId::ResultForm), dir, "form2-result.png") && ok;
    ok = Save(program.form(FormId::MainForm), dir, "mainform-result.png") && ok;
    if (shown) {
      program.TypeLine("4");
    } else {
      std::fprintf(stderr, "the start button stopped instead of showing the results\n");
      program.PressKey();
    }
  });
  program.Click(FormId::MainForm, "BUTTON1");
  return ok && shown ? 0 : 1;
}

int SaveScreen(const char* path) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 1;
  const bool saved = screen->grabWindow(0).save(QString::fromLocal8Bit(path), "PNG");
  std::printf("%s %s\n", saved ? "saved" : "FAILED", path);
  return saved ? 0 : 1;
}

// Waits while the window manager places and draws the windows (a review
// picture, not a test: a pause is what a person would do).
void Pause(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The program started on the sample case (engineering units, sensible
// heat), as the window manager shows it; false where it does not start.
bool OnSample(Program& program) {
  if (auto message = program.app().Start()) {
    std::fprintf(stderr, "%s\n", message->c_str());
    return false;
  }
  kettle::testing::OpenSample(program, kettle::Units::Engineering, kettle::Heating::SensibleHeat);
  Pause(800);
  return true;
}

// Runs `fill` on the dialog the next call shows, from inside its loop;
// `ok` false where none is shown.
void WhenDialogShown(bool& ok, std::function<void(QDialog*)> fill) {
  QTimer::singleShot(0, [&ok, fill = std::move(fill)] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ok = false;
      return;
    }
    fill(dialog);
  });
}

int SaveDesign(const QDir& dir) {
  Program program;
  if (!OnSample(program)) return 1;
  bool ok = true;
  WhenDialogShown(ok, [&](QDialog* dialog) {
    dialog->findChild<QLineEdit*>(QStringLiteral("duty"))->setText(QStringLiteral("160000"));
    dialog->findChild<QLineEdit*>(QStringLiteral("margin"))->setText(QStringLiteral("5"));
    Pause(1000);
    ok = SaveScreen(dir.filePath(QStringLiteral("design-dialog.png")).toLocal8Bit().constData()) ==
             0 &&
         ok;
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  program.WhenWaiting([&](kettle::ReportWindow::Wait) { program.TypeLine("4"); });
  program.app().designFromDuty().AskAndSolve();
  for (int i = 0; i < 50 && program.app().pressQueue().running(); ++i) Pause(100);
  Pause(1500);
  ok = SaveScreen(dir.filePath(QStringLiteral("design-solved.png")).toLocal8Bit().constData()) ==
           0 &&
       ok;
  // The Report window under the Result form, with the line of the design.
  ok = Save(program.form(FormId::MainForm), dir, "design-solved-mainform.png") && ok;
  return ok ? 0 : 1;
}

int SaveFluid(const QDir& dir) {
  Program program;
  if (!OnSample(program)) return 1;
  bool ok = true;
  WhenDialogShown(ok, [&](QDialog* dialog) {
    auto* search = dialog->findChild<QLineEdit*>(QString::fromLatin1(kettle::kFluidSearchName));
    auto* add = dialog->findChild<QPushButton*>(QString::fromLatin1(kettle::kFluidAddName));
    const char* fractions[] = {"0.3", "0.7"};
    const char* names[] = {"プロパン", "n-but"};
    for (int i = 0; i < 2; ++i) {
      search->clear();
      QInputMethodEvent commit;
      commit.setCommitString(QString::fromUtf8(names[i]));
      QApplication::sendEvent(search, &commit);
      add->click();
      dialog->findChild<QLineEdit*>(QStringLiteral("fraction") + QString::number(i))
          ->setText(QString::fromLatin1(fractions[i]));
    }
    search->clear();
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("ブタン"));
    QApplication::sendEvent(search, &commit);
    Pause(1000);
    ok = SaveScreen(dir.filePath(QStringLiteral("fluid-chooser.png")).toLocal8Bit().constData()) ==
             0 &&
         ok;
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  program.app().fluidChooser().AskAndFill(true);
  Pause(1500);
  ok =
      SaveScreen(dir.filePath(QStringLiteral("fluid-filled.png")).toLocal8Bit().constData()) == 0 &&
      ok;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool twoArguments =
      argc == 3 && (std::strcmp(argv[1], "--root") == 0 || std::strcmp(argv[1], "--design") == 0 ||
                    std::strcmp(argv[1], "--fluid") == 0);
  if (argc != 2 && !twoArguments) {
    std::fprintf(stderr,
                 "usage: kettle-screenshots DIR | kettle-screenshots --root FILE | "
                 "kettle-screenshots --design DIR | kettle-screenshots --fluid DIR\n");
    return 2;
  }
  kettle::InstallFormFontConfiguration();  // as the program's start-up does
  QApplication application(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--root") == 0) return SaveScreen(argv[2]);
  if (argc == 3) {
    QApplication::setQuitOnLastWindowClosed(false);
    kettle::InstallFontStandIns();
    const QDir dir(QString::fromLocal8Bit(argv[2]));
    return std::strcmp(argv[1], "--fluid") == 0 ? SaveFluid(dir) : SaveDesign(dir);
  }

  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setQuitOnLastWindowClosed(false);
  kettle::InstallFontStandIns();
  QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.exists() && !QDir().mkpath(dir.path())) return 1;
  return SaveForms(dir);
}
