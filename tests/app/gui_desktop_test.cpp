// The program as a careful user meets it on a desktop: the program's own
// messages readable below the banner, texts drawn whole in their fields,
// the Report window's view under the wheel and resizes, the Result form's
// fields read-only, Enter on the default button, and every key typed during
// a wait going to the wait.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/check_window.h"
#include "app/form_builder.h"
#include "app/form_widget.h"
#include "app/text_grid.h"
#include "app/toolkit_language.h"
#include "gui_fixture.h"
#include "text/numtext.h"

namespace kettle::testing {
namespace {

// The rows of the grid from `first` on that hold text, as written.
std::vector<std::pair<int, std::string>> RowsWithText(const TextGrid& grid) {
  std::vector<std::pair<int, std::string>> rows;
  for (int row = 0; row < TextGrid::kRows; ++row) {
    std::string text = grid.RowText(row);
    if (text.find_first_not_of(' ') != std::string::npos) rows.emplace_back(row, std::move(text));
  }
  return rows;
}

struct MessageCase {
  const char* field;
  const char* typed;
  const char* message;  // as one text; the window may wrap it
};

// Messages of the program's own, written while the cursor is still at the
// top of the empty window (under the banner before).
const MessageCase kMessageCases[] = {
    {"EDIT16", " 1E39", "input:EDIT16 エラー [6]"},
    {"EDIT1", " 2,000", "★ 伝熱管長さ（mm）の「2,000」を数値として読めません"},
    {"EDIT5", " 1.25倍", "★ 伝熱管ピッチ（管最外径比）(－)の「1.25倍」を数値として読めません"},
};

TEST_F(GuiTest, TheProgramsMessagesStartBelowTheBannerAndStayLeftOfTheInputPanel) {
  for (const MessageCase& c : kMessageCases) {
    SCOPED_TRACE(c.message);
    Program& p = Start();
    OpenSample(p, Units::Engineering, Heating::SensibleHeat);
    p.SetText(kMain, c.field, c.typed);
    const ReportWindow& report = p.app().report();
    std::vector<std::pair<int, std::string>> rows;
    p.WhenWaiting([&](ReportWindow::Wait) {
      rows = RowsWithText(report.grid());
      p.PressKey();
    });
    p.Click(kMain, "BUTTON1");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(report.firstMessageRow(), 2);
    EXPECT_EQ(report.firstMessageColumn(), 0);
    EXPECT_EQ(report.messageColumns(), 60);
    EXPECT_GE(rows.front().first, report.firstMessageRow());
    // The message, wrapped, then the notice lines after it: each of its
    // lines right of the left bar (x = 7) and left of the input panel.
    std::string joined;
    for (const auto& [row, text] : rows) {
      if (text.starts_with("中断しました") || text == "任意のキーを押してください") break;
      EXPECT_LE(report.gridLeft() + TextColumns(text) * report.cellWidth(), kReportAreaRight)
          << text;
      joined += text;
    }
    EXPECT_EQ(joined, c.message);
  }
}

// Every edit field and label of the three forms after an SI steam run: its
// text drawn whole (at the named size, or the largest smaller one that
// fits), every edit field's whole text as its tooltip.
TEST_F(GuiTest, EveryTextFitsItsControlAndEveryFieldShowsItsTextAsATooltip) {
  Program& p = Start();
  OpenSample(p, Units::Si, Heating::Steam);
  p.WhenWaiting([&](ReportWindow::Wait) { p.TypeLine("4"); });
  p.Click(kMain, "BUTTON1");
  ASSERT_TRUE(p.form(kResult).isVisible());
  int shrunk = 0;
  for (FormId id : {kMain, kResult, kDialog}) {
    for (const ControlDesc& c : FormDescOf(id).controls) {
      if (c.kind != ControlKind::EditField && c.kind != ControlKind::Label) continue;
      if (c.foreground != Colour::Default && c.foreground == c.background) continue;  // unseen
      SCOPED_TRACE(std::string(c.name));
      QWidget& control = p.Control(id, std::string(c.name).c_str());
      const QString text = QString::fromStdString(p.Text(id, std::string(c.name).c_str()));
      const QFont& font = control.font();
      const int width = QFontMetrics(font).horizontalAdvance(text);
      EXPECT_LE(width, TextRoomOf(control)) << text.toStdString();
      if (font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched) {
        EXPECT_EQ(font.pixelSize(), kSmallestFitPixels) << "narrowed only at the smallest size";
      }
      const QFont named = control.property("kettleNamedFont").value<QFont>();
      EXPECT_LE(font.pixelSize(), named.pixelSize());
      if (font.pixelSize() < named.pixelSize()) {
        ++shrunk;
        QFont larger = font;
        larger.setPixelSize(font.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(larger).horizontalAdvance(text), TextRoomOf(control));
      }
      if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
        EXPECT_EQ(edit->toolTip(), edit->text());
      }
    }
  }
  // SI steam's Result form holds texts wider than their fields (" 7.95451E-02").
  EXPECT_GT(shrunk, 0);
  EXPECT_EQ(p.Text(kResult, "EDIT66"), "      W/m2K");  // the mended unit label
  EXPECT_EQ(p.Text(kResult, "EDIT67"), "      W/m2K");
}

TEST_F(GuiTest, TheToolkitsOwnDialogsSpeakJapanese) {
  QTranslator translator;
  ASSERT_TRUE(InstallToolkitJapanese(translator));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As").toStdString(),
            "名前を付けて保存");
  EXPECT_TRUE(
      QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
          .startsWith(QString::fromUtf8("%1 は既に存在します")));
  QCoreApplication::removeTranslator(&translator);
}

TEST_F(GuiTest, TheWheelScrollsTheReportWindowAndAResizeThatMakesRoomShowsTheTop) {
  Program& p = Start();
  ChooseUnits(p, Units::Engineering);
  ReportWindow& report = p.app().report();
  FormWidget& form = p.form(kMain);
  for (int row = 0; row < 30; ++row) report.WriteLine("row " + std::to_string(row));
  EXPECT_EQ(report.topRow(), 0);
  form.resize(form.width(), 200);  // ten rows on view
  const int smallTop = report.topRow();
  EXPECT_EQ(smallTop, 30 - report.visibleRows() + 1);
  form.resize(form.width(), 659);
  EXPECT_EQ(report.topRow(), 0);

  const auto wheel = [&](int delta) {
    QWheelEvent event(QPointF(100, 100), form.mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&form, &event);
  };
  wheel(-120);
  EXPECT_EQ(report.topRow(), 3);
  wheel(-60);
  EXPECT_EQ(report.topRow(), 3);  // half a notch waits for the other half
  wheel(-60);
  EXPECT_EQ(report.topRow(), 6);
  wheel(360 * 10);
  EXPECT_EQ(report.topRow(), 0);
  wheel(-120 * 100);
  EXPECT_EQ(report.topRow(), TextGrid::kRows - report.visibleRows());
  // New text brings the cursor's row into view again.
  report.MoveCursor(0, 31);
  report.WriteLine("after");
  EXPECT_LE(report.topRow(), 31);
  EXPECT_GT(report.topRow() + report.visibleRows(), 31);
}

TEST_F(GuiTest, TheResultFormsFieldsAreReadOnlyAndNothingTypedChangesThem) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  p.WhenWaiting([&](ReportWindow::Wait) { p.TypeLine("4"); });
  p.Click(kMain, "BUTTON1");
  for (const ControlDesc& c : ResultFormDesc().controls) {
    if (c.kind != ControlKind::EditField) continue;
    QLineEdit& field = p.Edit(kResult, std::string(c.name).c_str());
    EXPECT_TRUE(field.isReadOnly()) << c.name;
    const QString before = field.text();
    QTest::keyClicks(&field, QStringLiteral("9"));
    EXPECT_EQ(field.text(), before) << c.name;
  }
}

TEST_F(GuiTest, EnterInAnInputFieldPressesTheStartButtonOnceItIsEnabled) {
  Program& p = Start();
  ChooseUnits(p, Units::Engineering);
  p.Click(kMain, "BUTTON5");
  QTest::keyClick(&p.Edit(kMain, "EDIT1"), Qt::Key_Return);  // BUTTON1 still disabled
  p.Settle();
  EXPECT_TRUE(p.ReportLines().empty());
  p.Click(kMain, "BUTTON2");
  std::vector<ReportWindow::Wait> waits;
  p.WhenWaiting([&](ReportWindow::Wait wait) {
    waits.push_back(wait);
    p.TypeLine("4");
  });
  QTest::keyClick(&p.Edit(kMain, "EDIT1"), Qt::Key_Return);
  p.Settle();
  EXPECT_EQ(waits, std::vector<ReportWindow::Wait>{ReportWindow::Wait::Line});
  EXPECT_TRUE(p.form(kResult).isVisible());
}

TEST_F(GuiTest, KeysTypedIntoAFieldDuringTheMenuReachTheAnswerLineAndTheFieldStays) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  const std::string before = p.Text(kMain, "EDIT1");
  p.WhenWaiting([&](ReportWindow::Wait) {
    QLineEdit& field = p.Edit(kMain, "EDIT1");
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("5"));
    QTest::keyClick(&field, Qt::Key_Return);
  });
  p.Click(kMain, "BUTTON1");
  EXPECT_EQ(p.exitCode(), 0);  // the menu's end choice
  EXPECT_EQ(p.Text(kMain, "EDIT1"), before);
}

TEST_F(GuiTest, ASpaceOnAButtonDuringAKeyWaitEndsTheWaitAndPressesNothing) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  p.Click(kMain, "BUTTON3");  // empty fields: the tube-length message and a key wait
  int waits = 0;
  p.WhenWaiting([&](ReportWindow::Wait) {
    ++waits;
    QTest::keyClick(&p.Button(kMain, "BUTTON2"), Qt::Key_Space);
  });
  p.Click(kMain, "BUTTON1");
  p.Settle();
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(p.Text(kMain, "EDIT1"), "");  // OPEN was not pressed
}

// The grid starts right of the bar along the left edge, so that column 0
// (where "中断しました" and "任意のキーを押してください" start) is whole on
// screen, and 60 columns fit left of the input panel; the screen table's
// widest lines end in a box-drawing character two columns wide at columns
// 59 and 60 ("│", "┐", "┤", "┘"), whose upright is drawn in its middle,
// left of the panel.
TEST_F(GuiTest, EveryColumnOfTheReportWindowIsWholeOnScreen) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  const ReportWindow& report = p.app().report();
  const ControlDesc* bar = FindControl(MainFormDesc(), kReportLeftBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(report.gridLeft(), bar->x + bar->width);
  EXPECT_LE(report.gridLeft() + report.messageColumns() * report.cellWidth(), kReportAreaRight);
  std::vector<std::string> lines;
  p.WhenWaiting([&](ReportWindow::Wait) {
    lines = p.ReportLines();
    p.TypeLine("4");
  });
  p.Click(kMain, "BUTTON1");
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    const int columns = TextColumns(line);
    if (columns <= report.messageColumns()) continue;
    EXPECT_EQ(columns, report.messageColumns() + 1) << line;
    // A box-drawing character (U+2500 to U+257F): "│", "┐", "┤", "┘".
    const std::string_view last = std::string_view(line).substr(line.size() - 3);
    EXPECT_TRUE(last.starts_with("\xE2\x94") || last.starts_with("\xE2\x95")) << line;
    EXPECT_LE(report.gridLeft() + (columns - 1) * report.cellWidth(), kReportAreaRight) << line;
  }
}

// The answer line of the print menu stays clear of "FIG. CLOSE →" and its
// square however far down the prompt has come (a run, 9 and Enter again and
// again, then an answer being typed).
TEST_F(GuiTest, TheAnswerRowStaysAboveTheFigCloseLabels) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  const ReportWindow& report = p.app().report();
  int top = MainFormDesc().height;
  for (std::string_view name : kReportBottomLabels) {
    top = std::min(top, FindControl(MainFormDesc(), name)->y);
  }
  int waits = 0;
  int lowestBottom = 0;
  std::function<void(ReportWindow::Wait)> answer = [&](ReportWindow::Wait) {
    QTest::keyClicks(&p.app().mainForm(), QStringLiteral("77"));
    const int bottom = (report.grid().cursorRow() - report.topRow() + 1) * report.cellHeight();
    lowestBottom = std::max(lowestBottom, bottom);
    EXPECT_LE(bottom, top) << "wait " << waits;
    for (int i = 0; i < 2; ++i) QTest::keyClick(&p.app().mainForm(), Qt::Key_Backspace);
    p.WhenWaiting(answer);
    p.TypeLine(++waits < 40 ? "9" : "4");
  };
  p.WhenWaiting(answer);
  p.Click(kMain, "BUTTON1");
  EXPECT_EQ(waits, 40);
  // The prompt did reach the last row on view.
  EXPECT_EQ(lowestBottom, report.visibleRows() * report.cellHeight());
}

// The fields that show what the program wrote (the sample mark, the
// heating-mode marks and code, the layout and tube-type codes, the date,
// the unit code) are no Tab stops, and typing into them changes nothing.
TEST_F(GuiTest, IndicatorFieldsAreNoTabStopsAndTakeNoTyping) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  const std::pair<FormId, const char*> indicators[] = {
      {kMain, "EDIT8"},  {kMain, "EDIT28"}, {kMain, "EDIT29"}, {kMain, "EDIT30"},
      {kMain, "EDIT31"}, {kMain, "EDIT38"}, {kMain, "EDIT89"}, {kDialog, "EDIT92"}};
  for (const auto& [form, name] : indicators) {
    SCOPED_TRACE(name);
    QLineEdit& field = p.Edit(form, name);
    EXPECT_FALSE(field.focusPolicy() & Qt::TabFocus);
    const QString before = field.text();
    QTest::keyClicks(&field, QStringLiteral("9"));
    EXPECT_EQ(field.text(), before);
  }
  // The Tab chain from EDIT1 round MAINFORM meets none of them.
  QWidget* widget = &p.Edit(kMain, "EDIT1");
  for (int i = 0; i < 200; ++i) {
    widget = widget->nextInFocusChain();
    if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled()) continue;
    for (const auto& [form, name] : indicators) {
      EXPECT_NE(widget->objectName(), QString::fromLatin1(name));
    }
  }
}

// With the Report window's menu open during a wait (the print menu's
// answer line), its keys reach the menu: y opens the copy entries, t copies
// the text. The menu opens from the keyboard too, from any field.
TEST_F(GuiTest, KeysGoToAnOpenPopupBeforeTheWait) {
  for (const QKeyCombination key : {QKeyCombination(Qt::Key_Menu), Qt::SHIFT | Qt::Key_F10}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    Program& p = Start();
    OpenSample(p, Units::Engineering, Heating::SensibleHeat);
    QGuiApplication::clipboard()->clear();
    const std::string before = p.Text(kMain, "EDIT1");
    QString copied;
    bool opened = false;
    p.WhenWaiting([&](ReportWindow::Wait) {
      QLineEdit& field = p.Edit(kMain, "EDIT1");
      field.setFocus();
      QTest::keyClick(&field, key.key(), key.keyboardModifiers());
      QWidget* menu = QApplication::activePopupWidget();
      opened = menu == &p.app().report().contextMenu();
      if (menu != nullptr) QTest::keyClick(menu, Qt::Key_Y);
      if (QWidget* copy = QApplication::activePopupWidget()) QTest::keyClick(copy, Qt::Key_T);
      copied = QGuiApplication::clipboard()->text();
      while (QWidget* open = QApplication::activePopupWidget()) open->close();
      p.TypeLine("4");
    });
    p.Click(kMain, "BUTTON1");
    EXPECT_TRUE(opened);
    EXPECT_TRUE(copied.contains(QString::fromUtf8("交換熱量"))) << copied.toStdString();
    EXPECT_EQ(p.Text(kMain, "EDIT1"), before);  // the keys went to the menu
  }
}

// --- The menus and the shortcuts ---------------------------------------------------

// The enabled entries of the Report window's menu, opened as a right click
// opens it; the menu is closed again.
std::vector<std::string> EnabledMenuEntries(Program& p) {
  const QPoint at(200, 300);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, p.form(FormId::MainForm).mapToGlobal(at));
  QApplication::sendEvent(&p.form(FormId::MainForm), &event);
  std::vector<std::string> enabled;
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return {"(no menu)"};
  for (const QAction* a : menu->actions()) {
    if (!a->isSeparator() && a->isEnabled()) enabled.push_back(a->text().toStdString());
  }
  while (QWidget* open = QApplication::activePopupWidget()) open->close();
  // The keyboard goes back to MAINFORM, as a window manager gives it back
  // when a popup closes (the offscreen platform leaves no window active).
  QApplication::setActiveWindow(&p.form(FormId::MainForm));
  return enabled;
}

// While the print menu waits, the entries it would refuse are grey (the
// copy stays); at rest, before and after, every entry is enabled, and a
// shortcut pressed during the wait is still told why nothing happens.
TEST_F(GuiTest, TheMenuShowsTheEntriesRefusedDuringAWaitDisabled) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  const std::vector<std::string> all{"コピー(&Y)",
                                     "ケースを開く…",
                                     "ケースを保存…",
                                     "必要交換熱量から求める…",
                                     "蒸発側に水の物性値を入れる（Tso の飽和水）",
                                     "加熱側に水の物性値を入れる（Tti）",
                                     "流体を選んで物性値を入れる…",
                                     "物性値の入力を元に戻す"};
  EXPECT_EQ(EnabledMenuEntries(p), all);
  std::vector<std::string> duringWait;
  bool busySaid = false;
  p.WhenWaiting([&](ReportWindow::Wait) {
    duringWait = EnabledMenuEntries(p);
    QTest::keyClicks(&p.form(kMain), QStringLiteral("4"));
    QTest::keyClick(&p.Edit(kMain, "EDIT1"), Qt::Key_S, Qt::ControlModifier);
    for (const std::string& line : p.ReportLines()) {
      busySaid = busySaid || line.find("保存できません") != std::string::npos;
    }
    QTest::keyClick(&p.form(kMain), Qt::Key_Return);
  });
  p.Click(kMain, "BUTTON1");
  EXPECT_EQ(duringWait, std::vector<std::string>{"コピー(&Y)"});
  EXPECT_TRUE(busySaid) << "Ctrl+S during the wait said nothing";
  EXPECT_EQ(EnabledMenuEntries(p), all);
}

// The design dialog has a shortcut of its own, as the case files and the
// water fills have; F1 on the Input form lists every shortcut, and during a
// wait it goes to the wait like every other key.
TEST_F(GuiTest, CtrlDAsksForTheDutyAndF1ListsTheShortcuts) {
  int asked = 0;
  KettleAppSetup setup;
  setup.askDesign = [&](bool, bool) -> std::optional<DesignRequest> {
    ++asked;
    return std::nullopt;
  };
  Program& p = Start(std::move(setup));
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  QTest::keyClick(&p.Edit(kMain, "EDIT1"), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);

  const auto shortcutList = [&]() -> QMessageBox* {
    auto* box = p.form(kMain).findChild<QMessageBox*>(QString::fromLatin1(kShortcutsName));
    return box != nullptr && box->isVisible() ? box : nullptr;
  };
  EXPECT_EQ(shortcutList(), nullptr);
  QTest::keyClick(&p.Edit(kMain, "EDIT5"), Qt::Key_F1);
  QMessageBox* box = shortcutList();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle().toStdString(), kShortcutsTitle);
  // Each shortcut in a row of its own beside its entry.
  QTextDocument document;
  document.setHtml(box->text());
  const QString text = document.toPlainText();
  for (const char* line :
       {"Ctrl+O\nケースを開く…", "Ctrl+S\nケースを保存…", "Ctrl+D\n必要交換熱量から求める…",
        "Ctrl+B\n蒸発側に水の物性値を入れる（Tso の飽和水）",
        "Ctrl+T\n加熱側に水の物性値を入れる（Tti）", "Ctrl+F\n流体を選んで物性値を入れる…",
        "Ctrl+Z\n物性値の入力を元に戻す", "Menu, Shift+F10\nレポート画面のメニューを開く",
        "F1\nこの一覧を表示する"}) {
    QString cells = QString::fromUtf8(line);
    cells.replace(QLatin1Char('\n'), QStringLiteral("\n  "));
    EXPECT_TRUE(text.contains(cells)) << line << "\n" << text.toStdString();
  }
  box->close();

  // The key wait after a fault: F1 ends it, and no list is shown.
  p.SetText(kMain, "EDIT1", "abc");
  bool waited = false;
  p.WhenWaiting([&](ReportWindow::Wait wait) {
    waited = wait == ReportWindow::Wait::Key;
    QTest::keyClick(&p.Edit(kMain, "EDIT5"), Qt::Key_F1);
  });
  p.Click(kMain, "BUTTON1");
  EXPECT_TRUE(waited);
  EXPECT_EQ(p.waiting(), ReportWindow::Wait::None) << "F1 did not end the key wait";
  EXPECT_EQ(shortcutList(), nullptr);
}

// A right click anywhere on the Result form, on a result cell too, opens
// the program's own menu (the check window's entry), never an edit field's.
TEST_F(GuiTest, ARightClickOnAResultCellOpensTheResultFormsMenu) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  p.WhenWaiting([&](ReportWindow::Wait) { p.TypeLine("4"); });
  p.Click(kMain, "BUTTON1");
  QLineEdit& cell = p.Edit(kResult, "EDIT40");
  const QPoint at(5, 5);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, cell.mapToGlobal(at));
  QApplication::sendEvent(&cell, &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->actions().empty());
  EXPECT_EQ(menu->actions()[0]->text().toStdString(), kCheckMenuEntry);
  EXPECT_EQ(menu->actions()[0], &p.app().checks().openEntry());
  menu->close();
}

// The check window opens beside FORM2, whose results its lines speak of,
// wholly on the screen, and takes the keyboard.
TEST_F(GuiTest, TheCheckWindowOpensBesideTheResultsInViewAndActive) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  p.WhenWaiting([&](ReportWindow::Wait) { p.TypeLine("4"); });
  p.Click(kMain, "BUTTON1");
  p.app().checks().openEntry().trigger();
  p.Settle();
  QWidget& checks = p.app().checks().window();
  ASSERT_TRUE(checks.isVisible());
  const QRect form = p.form(kResult).frameGeometry();
  const QRect at = checks.frameGeometry();
  const QRect room = p.form(kResult).screen()->availableGeometry();
  EXPECT_TRUE(room.contains(at)) << room.width() << "x" << room.height() << ": " << at.x() << ","
                                 << at.y() << " " << at.width() << "x" << at.height();
  // Right or left of it where the screen has room, else below or above.
  const bool fitsBeside =
      form.right() + 4 + at.width() <= room.right() || form.left() - 4 - at.width() >= room.left();
  const auto near = [](int gap) { return gap >= 0 && gap <= 8; };
  const bool right = near(at.left() - form.right()) && at.top() == form.top();
  const bool left = near(form.left() - at.right()) && at.top() == form.top();
  const bool below = near(at.top() - form.bottom()) && at.left() == form.left();
  const bool above = near(form.top() - at.bottom()) && at.left() == form.left();
  EXPECT_TRUE(fitsBeside ? right || left : below || above)
      << "FORM2 " << form.x() << "," << form.y() << " " << form.width() << "x" << form.height()
      << ", the check window " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height()
      << " on " << room.width() << "x" << room.height();
  EXPECT_EQ(QApplication::activeWindow(), &checks);
}

}  // namespace
}  // namespace kettle::testing
