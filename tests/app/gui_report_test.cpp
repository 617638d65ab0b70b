// The Report window, the press queue and the program's end, on the real
// forms: the start button's first stage, presses made while a handler waits,
// closing MAINFORM in the middle of a wait, typing an answer, the clipboard
// entries, and a form description that lacks a bound control.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <string>
#include <vector>

#include "app/form_widget.h"
#include "gui_fixture.h"

namespace kettle::testing {
namespace {

using Lines = std::vector<std::string>;

constexpr FormId kMain = FormId::MainForm;
constexpr FormId kDialog = FormId::UnitDialog;

const char* const kTubeLengthMessage = "\u3000\u3000 \u3000 ★ 管長さをセットしてください";

// The road to a press of the start button on an empty form.
void EmptyForm(Program& p) {
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  p.Click(kMain, "BUTTON3");
}

TEST_F(GuiTest, AnEmptyFormGivesOnlyTheTubeLengthMessageAndTheNotice) {
  Program& p = Start();
  EmptyForm(p);
  Lines duringWait;
  bool buttonsEnabledDuringWait = false;
  p.WhenWaiting([&](ReportWindow::Wait wait) {
    EXPECT_EQ(wait, ReportWindow::Wait::Key);
    duringWait = p.ReportLines();
    buttonsEnabledDuringWait = p.Button(kMain, "BUTTON8").isEnabled();
    p.PressKey(Qt::Key_A);
  });
  p.Click(kMain, "BUTTON1");
  EXPECT_EQ(duringWait, (Lines{"", "", kTubeLengthMessage, "", "中断しました input:check",
                               "任意のキーを押してください"}));
  EXPECT_TRUE(buttonsEnabledDuringWait);
  // After the key, a line break; nothing else is cleared or shown.
  EXPECT_EQ(p.ReportLines(), (Lines{"", "", kTubeLengthMessage, "", "中断しました input:check",
                                    "任意のキーを押してください", ""}));
  EXPECT_EQ(p.waiting(), ReportWindow::Wait::None);
  EXPECT_FALSE(p.form(FormId::ResultForm).isVisible());
  for (const char* b : kLockedWhileShown) {
    EXPECT_TRUE(p.Button(kMain, b).isEnabled()) << b;
  }

  // A second attempt appends to the first.
  p.WhenWaiting([&](ReportWindow::Wait) { p.PressKey(); });
  p.Click(kMain, "BUTTON1");
  EXPECT_EQ(p.ReportLines().size(), 14u);
  EXPECT_EQ(p.ReportLines()[9], kTubeLengthMessage);
}

TEST_F(GuiTest, AModifierAloneDoesNotEndTheWaitForAKey) {
  Program& p = Start();
  EmptyForm(p);
  bool stillWaiting = false;
  p.WhenWaiting([&](ReportWindow::Wait) {
    p.PressKey(Qt::Key_Shift);
    stillWaiting = p.waiting() == ReportWindow::Wait::Key;
    p.PressKey(Qt::Key_Return);
  });
  p.Click(kMain, "BUTTON1");
  EXPECT_TRUE(stillWaiting);
  EXPECT_EQ(p.waiting(), ReportWindow::Wait::None);
}

// Presses made while the start button's handler waits for its key: queued,
// never run inside the waiting handler, run after it in the order made, and
// no more than 64 of them.
TEST_F(GuiTest, PressesDuringAWaitRunAfterTheHandlerInOrderAndTheSixtyFifthIsDropped) {
  struct Case {
    std::vector<const char*> presses;
    const char* layout;  // EDIT89 afterwards
    const char* angle;   // EDIT7 afterwards
  };
  std::vector<const char*> sixtyFive(63, "BUTTON9");
  sixtyFive.push_back("BUTTON8");  // the 64th waits and runs
  sixtyFive.push_back("BUTTON9");  // the 65th finds 64 waiting
  const Case cases[] = {
      {{"BUTTON9", "BUTTON8"}, "      1", " 60"},
      {{"BUTTON8", "BUTTON9"}, "      2", "90"},
      {sixtyFive, "      1", " 60"},
  };
  for (const Case& c : cases) {
    Program& p = Start();
    EmptyForm(p);
    std::string angleDuringWait = "?";
    p.WhenWaiting([&](ReportWindow::Wait) {
      for (const char* press : c.presses) p.Click(kMain, press);
      angleDuringWait = p.Text(kMain, "EDIT7");
      EXPECT_EQ(p.app().pressQueue().waiting(), std::min<std::size_t>(c.presses.size(), 64));
      p.PressKey();
    });
    p.Click(kMain, "BUTTON1");
    EXPECT_EQ(angleDuringWait, "") << "a handler ran inside the waiting one";
    EXPECT_EQ(p.Text(kMain, "EDIT89"), c.layout) << c.presses.size() << " presses";
    EXPECT_EQ(p.Text(kMain, "EDIT7"), c.angle) << c.presses.size() << " presses";
    EXPECT_EQ(p.app().pressQueue().waiting(), 0u);
  }
}

TEST_F(GuiTest, APressOnADisabledButtonIsNoPress) {
  Program& p = Start();
  p.Click(kMain, "BUTTON9");
  EXPECT_EQ(p.app().pressQueue().waiting(), 0u);
  EXPECT_EQ(p.Text(kMain, "EDIT89"), "");
}

// Closing MAINFORM while the handler waits for a key: the program ends at
// once with exit code 0; the handler unwinds without finishing, the waiting
// presses are dropped, the finishers run once and the other forms go too.
TEST_F(GuiTest, ClosingTheInputFormDuringAWaitEndsTheProgram) {
  Program& p = Start();
  EmptyForm(p);
  int finished = 0;
  p.app().programEnd().AddFinisher([&finished] { ++finished; });
  p.WhenWaiting([&](ReportWindow::Wait) {
    p.Click(kMain, "BUTTON9");
    p.form(kMain).close();
  });
  p.Click(kMain, "BUTTON1");
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(p.waiting(), ReportWindow::Wait::None);
  // The line break after the key was never written, nor the queued press run.
  EXPECT_EQ(p.ReportLines().size(), 6u);
  EXPECT_EQ(p.Text(kMain, "EDIT89"), "");
  EXPECT_FALSE(p.form(kMain).isVisible());
  EXPECT_FALSE(p.form(kDialog).isVisible());
  EXPECT_EQ(p.app().pressQueue().waiting(), 0u);
}

TEST_F(GuiTest, ClosingTheInputFormWhileTheDialogIsOpenEndsTheProgram) {
  Program& p = Start();
  p.form(kMain).close();
  p.Settle();
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_FALSE(p.form(kDialog).isVisible());
  p.Click(kDialog, "BUTTON10");
  EXPECT_EQ(p.Text(kDialog, "EDIT92"), "1");  // nothing runs after the end
}

// --- Typing an answer into the Report window -----------------------------------

TEST_F(GuiTest, AnAnswerEchoesIntoTheGridAndBackspaceEditsIt) {
  Program& p = Start();
  ReportWindow& report = p.app().report();
  p.WhenWaiting([&](ReportWindow::Wait wait) {
    EXPECT_EQ(wait, ReportWindow::Wait::Line);
    QTest::keyClicks(&p.form(kMain), QStringLiteral("3x"));
    EXPECT_EQ(report.grid().RowText(0), "選択? 3x");
    QTest::keyClick(&p.form(kMain), Qt::Key_Backspace);
    QInputMethodEvent wide;
    wide.setCommitString(QString::fromUtf8("ｙ"));  // a double-width character
    QApplication::sendEvent(&p.form(kMain), &wide);
    QTest::keyClick(&p.form(kMain), Qt::Key_Backspace);
    QTest::keyClicks(&p.form(kMain), QStringLiteral(" y"));
    QTest::keyClick(&p.form(kMain), Qt::Key_Return);
  });
  EXPECT_EQ(report.ReadLine("選択"), "3 y");
  EXPECT_EQ(p.ReportLines(), (Lines{"選択? 3 y"}));
  EXPECT_EQ(report.grid().cursorRow(), 1);
}

TEST_F(GuiTest, TheLineBeingTypedIsAlwaysInView) {
  Program& p = Start();
  ReportWindow& report = p.app().report();
  for (int i = 0; i < 80; ++i) report.WriteLine("line " + std::to_string(i));
  auto inView = [&report] {
    const int row = report.grid().cursorRow();
    return row >= report.topRow() && row < report.topRow() + report.visibleRows();
  };
  EXPECT_TRUE(inView());
  EXPECT_GT(report.topRow(), 0);
  bool inViewAfterResize = false;
  p.WhenWaiting([&](ReportWindow::Wait) {
    p.form(kMain).resize(600, 200);
    p.Settle();
    inViewAfterResize = inView() && report.visibleRows() == 200 / 18;
    p.TypeLine("4");
  });
  report.ReadLine("選択");
  EXPECT_TRUE(inViewAfterResize);
  report.Clear();
  EXPECT_EQ(report.topRow(), 0);
}

TEST_F(GuiTest, ClosingTheInputFormDuringAnAnswerUnwindsTheReader) {
  Program& p = Start();
  p.WhenWaiting([&](ReportWindow::Wait) { p.form(kMain).close(); });
  EXPECT_THROW(p.app().report().ReadLine("選択"), ProgramEndRequested);
  EXPECT_EQ(p.exitCode(), 0);
}

// --- The clipboard entries -----------------------------------------------------------

// The menu a right click over the Report area opens, or null.
QMenu* OpenReportMenu(Program& p) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 300),
                          p.form(kMain).mapToGlobal(QPoint(200, 300)));
  QApplication::sendEvent(&p.form(kMain), &event);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

TEST_F(GuiTest, TheCopyMenuPutsTheReportTextOnTheClipboard) {
  Program& p = Start();
  p.app().report().WriteLine("  Qk=  150158.92");
  p.app().report().WriteLine("管内側流体");
  QContextMenuEvent outside(QContextMenuEvent::Mouse, QPoint(700, 300),
                            p.form(kMain).mapToGlobal(QPoint(700, 300)));
  QApplication::sendEvent(&p.form(kMain), &outside);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu over the input panel";

  for (const char* entry : {"テキスト(&T)", "テキスト/グラフィック(&M)"}) {
    QGuiApplication::clipboard()->clear();
    QMenu* menu = OpenReportMenu(p);
    ASSERT_NE(menu, nullptr);
    // The clipboard entries first; the case entries of the program follow,
    // then the design, then the water tables' entries.
    std::vector<std::string> top;
    for (QAction* a : menu->actions())
      top.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(top, (std::vector<std::string>{
                       "コピー(&Y)", "-", "ケースを開く…", "ケースを保存…", "-",
                       "必要交換熱量から求める…", "-", "蒸発側に水の物性値を入れる（Tso の飽和水）",
                       "加熱側に水の物性値を入れる（Tti）", "流体を選んで物性値を入れる…",
                       "物性値の入力を元に戻す"}));
    QMenu* copy = menu->actions()[0]->menu();
    ASSERT_NE(copy, nullptr);
    std::vector<std::string> entries;
    for (QAction* a : copy->actions()) entries.push_back(a->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"テキスト(&T)", "テキスト/グラフィック(&M)",
                                                 "表（タブ区切り）(&B)"}));
    // The keyboard way: Y opens the submenu, T or M chooses.
    QTest::keyClick(menu, Qt::Key_Y);
    auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(sub, copy);
    QTest::keyClick(
        sub, std::string(entry).find("グラフィック") != std::string::npos ? Qt::Key_M : Qt::Key_T);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().toStdString(), "  Qk=  150158.92\n管内側流体\n") << entry;
    if (std::string(entry).find("グラフィック") != std::string::npos) {
      ASSERT_TRUE(data->hasImage());
      EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), p.form(kMain).size());
    }
  }
}

// The table entry takes the rows of the result table on view, a tab
// between their cells, and leaves the lines around it.
TEST_F(GuiTest, TheTableEntryPutsTheTableRowsOnTheClipboardAsTabSeparatedValues) {
  Program& p = Start();
  for (const char* line :
       {"      ■[OUT PUT]■ ", "     ┌──────┬─────┬──────┐",
        "     │  項　目　  │　単位    │ 管内側流体 │", "     │流体入側温度│ 　℃　　 │Tti=100.0   │",
        "     └──────┴─────┴──────┘", "       < Check！> exchanged as heat"}) {
    p.app().report().WriteLine(line);
  }
  QGuiApplication::clipboard()->clear();
  QMenu* menu = OpenReportMenu(p);
  ASSERT_NE(menu, nullptr);
  QTest::keyClick(menu, Qt::Key_Y);
  auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(sub, nullptr);
  QTest::keyClick(sub, Qt::Key_B);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "項　目\t単位\t管内側流体\n流体入側温度\t℃\tTti=100.0\n");
}

// --- Start-up with a form that lacks a control --------------------------------------

TEST_F(GuiTest, AFormWithoutABoundControlStopsTheStartUp) {
  struct Case {
    FormId form;
    const char* missing;
    const char* message;
  };
  const Case cases[] = {
      {FormId::ResultForm, "TEXT58",
       "kettle-reboiler: the form FORM2 has no control TEXT58; the program cannot start."},
      {kDialog, "EDIT92",
       "kettle-reboiler: the form FORM3 has no control EDIT92; the program cannot start."},
      {kDialog, "BUTTON10",
       "kettle-reboiler: the form FORM3 has no button BUTTON10; the program cannot start."},
  };
  for (const Case& c : cases) {
    const FormDesc& full = FormDescOf(c.form);
    std::vector<ControlDesc> controls;
    for (const ControlDesc& control : full.controls) {
      if (control.name != c.missing) controls.push_back(control);
    }
    FormDesc lacking = full;
    lacking.controls = controls;
    KettleAppSetup setup;
    (c.form == FormId::ResultForm ? setup.resultForm : setup.unitDialog) = &lacking;
    Program p(setup);
    const auto message = p.app().Start();
    ASSERT_TRUE(message.has_value()) << c.missing;
    EXPECT_EQ(*message, c.message);
    EXPECT_FALSE(p.form(kDialog).isVisible());
  }
}

}  // namespace
}  // namespace kettle::testing
