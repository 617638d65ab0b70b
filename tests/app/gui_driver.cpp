#include "gui_driver.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

#include "app/form_widget.h"
#include "app/text_grid.h"
#include "print/window_print_module.h"

namespace kettle::testing {

namespace {

// ASCII as key presses, everything else as an input method's commit, the
// way Japanese text reaches a field.
void TypeInto(QWidget& widget, const std::string& text) {
  for (const char32_t code : QString::fromStdString(text).toUcs4()) {
    const QString character = QString::fromUcs4(&code, 1);
    if (code < 0x80) {
      QTest::keyClicks(&widget, character);
    } else {
      QInputMethodEvent event;
      event.setCommitString(character);
      QApplication::sendEvent(&widget, &event);
    }
  }
}

}  // namespace

Program::Program(KettleAppSetup setup) {
  if (!setup.today) setup.today = [] { return CalendarDate{2024, 3, 5}; };
  setup.stopEventLoop = [this](int code) { exitCode_ = code; };
  // The printing linked in, as the program's module holds it.
  if (!setup.loadPrintModule) {
    setup.loadPrintModule = [] {
      return std::variant<const WindowPrintModule*, std::string>(&LinkedWindowPrintModule());
    };
  }
  app_ = std::make_unique<KettleApp>(std::move(setup));
  app_->report().onWaitStarted = [this](ReportWindow::Wait wait) {
    if (!whenWaiting_) return;
    auto action = std::move(whenWaiting_);
    whenWaiting_ = nullptr;
    // Acts from inside the nested loop, once it runs.
    QTimer::singleShot(0, &app_->mainForm(), [action, wait] { action(wait); });
  };
}

Program::~Program() { app_.reset(); }

FormWidget& Program::form(FormId id) const {
  switch (id) {
    case FormId::ResultForm:
      return app_->resultForm();
    case FormId::UnitDialog:
      return *app_->unitDialog();
    case FormId::MainForm:
      break;
  }
  return app_->mainForm();
}

QWidget& Program::Control(FormId f, const char* name) const {
  auto* control = form(f).findChild<QWidget*>(QString::fromLatin1(name));
  if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *control;
}

QPushButton& Program::Button(FormId f, const char* name) const {
  auto* button = qobject_cast<QPushButton*>(&Control(f, name));
  if (button == nullptr) throw std::runtime_error(std::string("not a button ") + name);
  return *button;
}

QLineEdit& Program::Edit(FormId f, const char* name) const {
  auto* edit = qobject_cast<QLineEdit*>(&Control(f, name));
  if (edit == nullptr) throw std::runtime_error(std::string("not an edit field ") + name);
  return *edit;
}

std::string Program::Text(FormId f, const char* name) const {
  QWidget& control = Control(f, name);
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) return edit->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(&control)) return label->text().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(&control)) return button->text().toStdString();
  return {};
}

void Program::SetText(FormId f, const char* name, const std::string& text) {
  QLineEdit& edit = Edit(f, name);
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_Delete);
  TypeInto(edit, text);
}

void Program::Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Program::Click(FormId f, const char* name) {
  QPushButton& button = Button(f, name);
  QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, button.rect().center());
  Settle();
}

std::vector<std::string> Program::ReportLines() const { return app_->report().grid().Lines(); }

ReportWindow::Wait Program::waiting() const { return app_->report().waiting(); }

void Program::WhenWaiting(std::function<void(ReportWindow::Wait)> action) {
  whenWaiting_ = std::move(action);
}

void Program::PressKey(int key) { QTest::keyClick(&app_->mainForm(), static_cast<Qt::Key>(key)); }

void Program::TypeLine(const std::string& text) {
  TypeInto(app_->mainForm(), text);
  QTest::keyClick(&app_->mainForm(), Qt::Key_Return);
}

std::vector<std::string> EnabledInputFormButtons(const Program& program) {
  std::vector<std::string> enabled;
  for (const char* b : kInputFormButtons) {
    if (program.Button(FormId::MainForm, b).isEnabled()) enabled.emplace_back(b);
  }
  return enabled;
}

void ChooseUnits(Program& program, Units units, const std::string& tubeFluid,
                 const std::string& shellFluid) {
  if (!tubeFluid.empty()) program.SetText(FormId::UnitDialog, "EDIT90", tubeFluid);
  if (!shellFluid.empty()) program.SetText(FormId::UnitDialog, "EDIT91", shellFluid);
  program.Click(FormId::UnitDialog, units == Units::Si ? "BUTTON11" : "BUTTON10");
  program.Click(FormId::UnitDialog, "BUTTON12");
}

void OpenSample(Program& program, Units units, Heating heating, Tubes tubes) {
  ChooseUnits(program, units);
  program.Click(FormId::MainForm, heating == Heating::Steam ? "BUTTON4" : "BUTTON5");
  if (tubes == Tubes::Fin) program.Click(FormId::MainForm, "BUTTON7");
  program.Click(FormId::MainForm, "BUTTON2");
}

std::vector<std::string> Wrapped(Program& p, std::string_view text) {
  return WrapToColumns(text, p.app().report().messageColumns());
}

std::vector<std::string> Said(Program& p, std::string_view text) {
  const auto column = static_cast<std::size_t>(p.app().report().firstMessageColumn());
  const std::vector<std::string> lines = p.ReportLines();
  const std::size_t wanted = Wrapped(p, text).size();
  std::vector<std::string> said;
  for (std::size_t i = lines.size(); i-- > 0 && said.size() < wanted;) {
    const std::string_view line = lines[i];
    const std::size_t end = line.find_last_not_of(' ');
    if (end == std::string_view::npos) continue;
    const std::size_t from = std::min(column, end + 1);
    said.emplace_back(line.substr(from, end + 1 - from));
  }
  std::reverse(said.begin(), said.end());
  return said;
}

}  // namespace kettle::testing
