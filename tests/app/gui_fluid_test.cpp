// The fluid chooser in the window program, driven by keys and clicks: the
// search by Japanese and English names, a component or a mixture chosen,
// each side and fill point, the one undo, the refusals, and the checks
// beside the results taking a boiling mixture's range.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/case_files.h"
#include "app/check_window.h"
#include "app/fluid_chooser.h"
#include "app/form_widget.h"
#include "app/water_fills.h"
#include "calc/check_inputs.h"
#include "calc/fluid_key.h"
#include "calc/input_fields.h"
#include "calc/water_fill.h"
#include "cli/kettle_calc.h"
#include "gui_fixture.h"
#include "props/components.h"

namespace kettle::testing {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// Every input field of MAINFORM and the two fluid names of FORM3.
Texts FieldTexts(Program& p) {
  Texts texts;
  for (const InputField& f : kInputFields) {
    if (OnUnitDialog(f.edit) && f.edit != kTubeFluidNameEdit && f.edit != kShellFluidNameEdit) {
      continue;
    }
    const std::string name = "EDIT" + std::to_string(f.edit);
    texts.emplace_back(
        name, p.Text(OnUnitDialog(f.edit) ? FormId::UnitDialog : FormId::MainForm, name.c_str()));
  }
  return texts;
}

template <typename Widget>
Widget& Find(QDialog& dialog, const char* name) {
  auto* widget = dialog.findChild<Widget*>(QString::fromUtf8(name));
  if (widget == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *widget;
}

void Click(QWidget& widget) {
  QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
}

// Types a text as a user does: ASCII key by key, Japanese as an input
// method commits it.
void Type(QWidget& widget, const QString& text) {
  bool ascii = true;
  for (const QChar c : text) ascii = ascii && c.unicode() < 0x80;
  if (ascii) return QTest::keyClicks(&widget, text);
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(&widget, &commit);
}

// Types into the search field, replacing its text.
void Search(QDialog& dialog, const QString& text) {
  auto& search = Find<QLineEdit>(dialog, kFluidSearchName);
  QTest::keyClick(&search, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&search, Qt::Key_Backspace);
  Type(search, text);
}

std::vector<QString> Listed(QDialog& dialog) {
  auto& list = Find<QListWidget>(dialog, kFluidListName);
  std::vector<QString> items;
  for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text());
  return items;
}

// Clicks the fraction field of the mixture's row and types the fraction.
void Fraction(QDialog& dialog, int row, const QString& text) {
  auto& field = Find<QLineEdit>(dialog, (kFluidFractionName + std::to_string(row)).c_str());
  Click(field);
  QTest::keyClicks(&field, text);
}

void ClickOk(QDialog& dialog) {
  Click(*Find<QDialogButtonBox>(dialog, "").button(QDialogButtonBox::Ok));
}

// The chooser, once it is shown.
QDialog* Shown() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QString::fromLatin1(kFluidChooserName) && w->isVisible()) {
      return qobject_cast<QDialog*>(w);
    }
  }
  return nullptr;
}

class FluidTest : public GuiTest {
 protected:
  // Ctrl+F on an Input-form field opens the dialog; `drive` works it once
  // it is up (and ends it).
  void Choose(Program& p, const std::function<void(QDialog&)>& drive) {
    // The last fill's line said: the program is free again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.app().waterFills().Busy(); }));
    p.form(FormId::MainForm).activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&p.form(FormId::MainForm)));
    QLineEdit& field = p.Edit(FormId::MainForm, "EDIT1");
    field.setFocus();
    // Posted now, so that it runs in the dialog's own event loop.
    bool driven = false;
    QTimer::singleShot(0, [&] {
      QDialog* dialog = nullptr;
      ASSERT_TRUE(QTest::qWaitFor([&] {
        dialog = Shown();
        return dialog != nullptr;
      }));
      dialog->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
      driven = true;
      drive(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    QTest::keyClick(&field, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(driven);
  }

  // What the fill would write on the forms as they stand.
  static ChosenFill Expected(Program& p, WaterSide side, const ChosenFluid& fluid,
                             FillPoint point) {
    return FillChosenFluid(p.app().waterFills().TextsToFill(), side, fluid, point);
  }

  static void ExpectFilled(Program& p, const WaterFill& fill) {
    ASSERT_TRUE(fill.filled()) << fill.line;
    for (const FilledText& t : fill.texts) {
      const std::string name = "EDIT" + std::to_string(t.edit);
      EXPECT_EQ(p.Text(OnUnitDialog(t.edit) ? FormId::UnitDialog : FormId::MainForm, name.c_str()),
                t.text)
          << name;
    }
    EXPECT_EQ(Said(p, fill.line), Wrapped(p, fill.line));
  }
};

const props::PureComponent* Row(const char* name) { return props::FindComponent(name); }

// Searched by its Japanese name or by the first letters of its English
// one, toluene is the one row left; OK fills the boiling side at Tso and
// names the fluid; one undo (Ctrl+Z in a field) puts every text back.
TEST_F(FluidTest, TolueneFoundByEitherNameFillsTheBoilingSideAndOneUndoRestoresIt) {
  for (const char* typed : {"トルエン", "tol"}) {
    SCOPED_TRACE(typed);
    Program& p = Start();
    OpenSample(p, Units::Engineering, Heating::SensibleHeat);
    const Texts before = FieldTexts(p);
    const ChosenFill expected =
        Expected(p, WaterSide::Boiling, {{{Row("toluene"), ""}}, {}}, FillPoint::kAtTso);
    std::vector<QString> listed;
    Choose(p, [&](QDialog& dialog) {
      EXPECT_EQ(Listed(dialog).size(), props::ComponentLibrary().size());
      Search(dialog, QString::fromUtf8(typed));
      listed = Listed(dialog);
      // The first match is current: Enter in the search field takes it.
      if (std::string(typed) == "tol") {
        QTest::keyClick(&Find<QLineEdit>(dialog, kFluidSearchName), Qt::Key_Return);
      } else {
        ClickOk(dialog);
      }
    });
    EXPECT_EQ(listed, std::vector<QString>{QString::fromUtf8("トルエン\u3000toluene")});
    ExpectFilled(p, expected.fill);
    EXPECT_EQ(p.Text(FormId::UnitDialog, "EDIT91"), "トルエン");
    EXPECT_EQ(p.Text(FormId::MainForm, "EDIT11"), " 0.188443");  // Ps at 60 ℃, kgf/cm2
    CheckTexts named{};
    named[kShellFluidCheckKey] = "toluene";
    EXPECT_EQ(p.app().checks().caseKeys(), named);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.app().waterFills().Busy(); }));
    p.form(FormId::MainForm).activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&p.form(FormId::MainForm)));
    QLineEdit& field = p.Edit(FormId::MainForm, "EDIT5");
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FieldTexts(p), before);
    EXPECT_EQ(p.app().checks().caseKeys(), CheckTexts{});
    EXPECT_FALSE(p.app().waterFills().CanUndo());
  }
}

// Water filled after a chosen component names water in the side's case
// key (ShellFluid, TubeFluid), so that the component no longer gives the
// checks its constants or stands against water's values in the warnings;
// the undo gives the component back.
TEST_F(FluidTest, WaterAfterAChosenFluidNamesWaterOnItsSide) {
  for (const auto& [side, key] : {std::pair{WaterSide::Boiling, kShellFluidCheckKey},
                                  std::pair{WaterSide::Heating, kTubeFluidKeyIndex}}) {
    SCOPED_TRACE(key);
    Program& p = Start();
    OpenSample(p, Units::Engineering, Heating::SensibleHeat);
    p.app().waterFills().FillChosen(side, {{{Row("toluene"), ""}}, {}}, FillPoint::kAtTso);
    CheckTexts toluene{};
    toluene[key] = "toluene";
    EXPECT_EQ(p.app().checks().caseKeys(), toluene);
    p.app().waterFills().Fill(side);
    CheckTexts water{};
    water[key] = "water";
    EXPECT_EQ(p.app().checks().caseKeys(), water);
    p.app().waterFills().Undo();
    EXPECT_EQ(p.app().checks().caseKeys(), toluene);
  }
}

// The check window's lines after a run.
std::vector<std::string> CheckWindowLines(Program& p) {
  p.WhenWaiting([&](ReportWindow::Wait) { p.TypeLine("4"); });
  p.Click(FormId::MainForm, "BUTTON1");
  p.Settle();
  std::vector<std::string> lines;
  for (const QLabel* l :
       p.app().checks().window().findChildren<QLabel*>(QString::fromLatin1(kCheckLineName))) {
    lines.push_back(l->text().toStdString());
  }
  return lines;
}

// A chosen fluid saved (Ctrl+S) names itself in the case file by ShellFluid
// and TubeFluid alone; reopened in the window it rates to the same check
// lines kettle-calc --checks gives for the file.
TEST_F(FluidTest, AChosenFluidSavedAndReopenedRatesToTheSameChecksInKettleCalc) {
  struct Case {
    const char* what;
    ChosenFluid boiling;
    const char* key;  // ShellFluid's line
  };
  const Case cases[] = {
      {"toluene", {{{Row("toluene"), ""}}, {}}, "ShellFluid = toluene"},
      {"propane/n-butane",
       {{{Row("propane"), "0.3"}, {Row("n-butane"), "0.7"}}, {}},
       "ShellFluid = propane 0.3, n-butane 0.7"},
      {"mass fractions",
       {{{Row("propane"), "0.5"}, {Row("n-butane"), "0.5"}}, props::FractionBasis::mass},
       "ShellFluid = mass: propane 0.5, n-butane 0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = workDir().filePath(QStringLiteral("chosen.case")).toStdString();
    KettleAppSetup setup;
    setup.askCaseFile = [&](CaseDialog, const std::string&) { return std::optional(file); };
    Program& p = Start(std::move(setup));
    OpenSample(p, Units::Engineering, Heating::SensibleHeat);
    p.app().waterFills().FillChosen(WaterSide::Boiling, c.boiling, FillPoint::kAtTso);
    p.app().waterFills().FillChosen(WaterSide::Heating, {{{Row("toluene"), ""}}, {}},
                                    FillPoint::kAtTso);
    const CheckTexts keys = p.app().checks().caseKeys();
    p.app().caseFiles().AskAndSave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.app().waterFills().Busy(); }));
    std::vector<std::string> saved;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) saved.push_back(line);
    EXPECT_NE(std::find(saved.begin(), saved.end(), c.key), saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), "TubeFluid = toluene"), saved.end());
    for (const std::string& line : saved) {
      EXPECT_FALSE(line.starts_with("ShellMixture") || line.starts_with("Pc ") ||
                   line.starts_with("M "))
          << line;
    }

    p.Click(FormId::MainForm, "BUTTON3");
    p.app().caseFiles().AskAndOpen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.app().waterFills().Busy(); }));
    EXPECT_EQ(p.app().checks().caseKeys(), keys);
    const std::vector<std::string> window = CheckWindowLines(p);
    ASSERT_FALSE(window.empty());

    StringOutput out, err;
    const std::vector<std::string_view> args = {"--lang", "ja", "--checks", "--table", file};
    ASSERT_EQ(RunKettleCalc(args, out, err, "24/03/05"), 0) << err.str();
    std::vector<std::string> calc;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) calc.push_back(line);
    const auto at = std::search(calc.begin(), calc.end(), window.begin(), window.end());
    EXPECT_NE(at, calc.end()) << out.str();
    if (c.boiling.parts.size() > 1) {
      EXPECT_TRUE(std::any_of(window.begin(), window.end(), [](const std::string& l) {
        return l.starts_with("混合物の沸騰範囲");
      }));
    }
  }
}

// A propane/n-butane mixture typed into the table: its bubble pressure at
// Tso and its liquid fill the boiling side, ShellFluid gives the checks
// its range, and the check window after a run shows the boiling range and
// Palen and Small's factor. The undo takes the check key back too.
TEST_F(FluidTest, AMixtureFromTheTableBoilsWithItsRangeInTheChecks) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  const Texts before = FieldTexts(p);
  const ChosenFluid fluid{{{Row("propane"), "0.3"}, {Row("n-butane"), "0.7"}}, {}};
  const ChosenFill expected = Expected(p, WaterSide::Boiling, fluid, FillPoint::kAtTso);
  Choose(p, [&](QDialog& dialog) {
    Search(dialog, QString::fromUtf8("プロパン"));
    Click(Find<QPushButton>(dialog, kFluidAddName));
    Search(dialog, QStringLiteral("n-but"));
    EXPECT_EQ(Listed(dialog).front(), QString::fromUtf8("ノルマルブタン\u3000n-butane"));
    Click(Find<QPushButton>(dialog, kFluidAddName));
    // Each added row takes the keyboard in its fraction field.
    ASSERT_NE(dialog.focusWidget(), nullptr);
    EXPECT_EQ(dialog.focusWidget()->objectName(), QStringLiteral("fraction1"));
    Fraction(dialog, 1, QStringLiteral("0.7"));
    Fraction(dialog, 0, QStringLiteral("0.3"));
    ClickOk(dialog);
  });
  ExpectFilled(p, expected.fill);
  EXPECT_EQ(p.Text(FormId::UnitDialog, "EDIT91"), "プロパン 0.3, ノルマルブタン 0.7");
  EXPECT_EQ(p.app().checks().caseKeys()[kShellFluidCheckKey], "propane 0.3, n-butane 0.7");

  p.WhenWaiting([&](ReportWindow::Wait) { p.TypeLine("4"); });
  p.Click(FormId::MainForm, "BUTTON1");
  p.Settle();
  QString range;
  for (const QLabel* l :
       p.app().checks().window().findChildren<QLabel*>(QString::fromLatin1(kCheckLineName))) {
    if (l->text().startsWith(QString::fromUtf8("混合物の沸騰範囲"))) range = l->text();
  }
  EXPECT_TRUE(range.contains(QString::fromUtf8("fm"))) << range.toStdString();

  p.app().waterFills().Undo();
  EXPECT_EQ(FieldTexts(p), before);
  EXPECT_EQ(p.app().checks().caseKeys(), CheckTexts{});
}

// A mixture by keyboard alone: the arrow key in the search field takes
// the second match, Alt+A adds the current row with the keyboard in its
// fraction field, Enter there goes back to the search field (not OK, with
// the fractions half typed), and Enter in the search field is OK.
TEST_F(FluidTest, AMixtureByKeyboardAlone) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  // Isobutane's viscosity correlation holds to 37.8 ℃.
  p.SetText(FormId::MainForm, "EDIT9", " 20");
  const ChosenFluid fluid{{{Row("isobutane"), "0.3"}, {Row("n-pentane"), "0.7"}}, {}};
  const ChosenFill expected = Expected(p, WaterSide::Boiling, fluid, FillPoint::kAtTso);
  Choose(p, [&](QDialog& dialog) {
    auto& search = Find<QLineEdit>(dialog, kFluidSearchName);
    const auto typeInto = [&](const char* text) {
      ASSERT_NE(dialog.focusWidget(), nullptr);
      QTest::keyClicks(dialog.focusWidget(), QString::fromLatin1(text));
    };
    Type(search, QString::fromUtf8("ブタン"));
    QTest::keyClick(&search, Qt::Key_Down);
    EXPECT_EQ(Find<QListWidget>(dialog, kFluidListName).currentItem()->text(),
              QString::fromUtf8("イソブタン\u3000isobutane"));
    QTest::keyClick(&search, Qt::Key_A, Qt::AltModifier);
    ASSERT_NE(dialog.focusWidget(), nullptr);
    EXPECT_EQ(dialog.focusWidget()->objectName(), QStringLiteral("fraction0"));
    typeInto("0.3");
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), &search);
    // The search's text is selected: the next name replaces it.
    typeInto("n-pentane");
    EXPECT_EQ(search.text(), QStringLiteral("n-pentane"));
    QTest::keyClick(&search, Qt::Key_A, Qt::AltModifier);
    typeInto("0.7");
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&search, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
  });
  ExpectFilled(p, expected.fill);
  EXPECT_EQ(p.app().checks().caseKeys()[kShellFluidCheckKey], "isobutane 0.3, n-pentane 0.7");
}

// The side and the fill point chosen by clicks: the heating side at Tti
// (condensing toluene in steam heating, a liquid mixture in sensible
// heating, mass fractions), the boiling side at the bubble point of the
// typed Ps (Tso written, Ps kept).
TEST_F(FluidTest, EachSideAndFillPoint) {
  struct Case {
    const char* what;
    Heating heating;
    const char* side;   // the radio button clicked
    const char* point;  // likewise, or nullptr
    bool mass;
    ChosenFluid fluid;
    WaterSide fillSide;
    FillPoint fillPoint;
  };
  const Case cases[] = {
      {"condensing toluene",
       Heating::Steam,
       kFluidHeatingName,
       nullptr,
       false,
       {{{Row("toluene"), ""}}, {}},
       WaterSide::Heating,
       FillPoint::kAtTso},
      {"a hot liquid mixture",
       Heating::SensibleHeat,
       kFluidHeatingName,
       nullptr,
       true,
       {{{Row("toluene"), "0.4"}, {Row("p-xylene"), "0.6"}}, props::FractionBasis::mass},
       WaterSide::Heating,
       FillPoint::kAtTso},
      {"toluene at the bubble point of Ps",
       Heating::SensibleHeat,
       kFluidBoilingName,
       kFluidAtPsName,
       false,
       {{{Row("toluene"), ""}}, {}},
       WaterSide::Boiling,
       FillPoint::kAtPs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program& p = Start();
    OpenSample(p, Units::Engineering, c.heating);
    if (c.fillPoint == FillPoint::kAtPs) p.SetText(FormId::MainForm, "EDIT11", " 0.5");
    const ChosenFill expected = Expected(p, c.fillSide, c.fluid, c.fillPoint);
    Choose(p, [&](QDialog& dialog) {
      Click(Find<QRadioButton>(dialog, c.side));
      if (c.point != nullptr) Click(Find<QRadioButton>(dialog, c.point));
      // The fill point is the boiling side's alone.
      EXPECT_EQ(Find<QRadioButton>(dialog, kFluidAtPsName).isEnabled(),
                c.fillSide == WaterSide::Boiling);
      if (c.mass) Click(Find<QRadioButton>(dialog, kFluidMassName));
      for (std::size_t i = 0; c.fluid.parts.size() > 1 && i < c.fluid.parts.size(); ++i) {
        Search(dialog, QString::fromUtf8(props::DisplayName(c.fluid.parts[i].component->english)));
        Click(Find<QPushButton>(dialog, kFluidAddName));
        Fraction(dialog, static_cast<int>(i), QString::fromStdString(c.fluid.parts[i].fraction));
      }
      if (c.fluid.parts.size() == 1) Search(dialog, QStringLiteral("toluene"));
      ClickOk(dialog);
    });
    ExpectFilled(p, expected.fill);
  }
}

// A refused fill says its line and changes nothing: fractions that do not
// sum to 1, a temperature above the component's critical one; a cancel
// does nothing; during a wait the dialog does not open.
TEST_F(FluidTest, RefusalsAndCancelChangeNothing) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  const Texts before = FieldTexts(p);
  Choose(p, [&](QDialog& dialog) {
    for (const auto& [name, x] : {std::pair{"propane", "0.3"}, std::pair{"n-butane", "0.6"}}) {
      Search(dialog, QString::fromLatin1(name));
      Click(Find<QPushButton>(dialog, kFluidAddName));
      Fraction(dialog, name == std::string("propane") ? 0 : 1, QString::fromLatin1(x));
    }
    ClickOk(dialog);
  });
  const std::string sum =
      "★ 分率の和が 0.9 です：和が 1 になるように直してください（許容差 1E-06）";
  EXPECT_EQ(Said(p, sum), Wrapped(p, sum));
  EXPECT_EQ(FieldTexts(p), before);
  EXPECT_FALSE(p.app().waterFills().CanUndo());

  p.SetText(FormId::MainForm, "EDIT9", " 400");
  const Texts hot = FieldTexts(p);
  Choose(p, [&](QDialog& dialog) {
    Search(dialog, QString::fromUtf8("トルエン"));
    ClickOk(dialog);
  });
  const std::string critical =
      "★ 蒸発側蒸気温度(℃)の「400」ではトルエンの物性値を入れられません（臨界温度 318.6 ℃ 未満）";
  EXPECT_EQ(Said(p, critical), Wrapped(p, critical));
  EXPECT_EQ(FieldTexts(p), hot);

  Choose(p, [&](QDialog& dialog) {
    Search(dialog, QString::fromUtf8("トルエン"));
    Click(*Find<QDialogButtonBox>(dialog, "").button(QDialogButtonBox::Cancel));
  });
  EXPECT_EQ(FieldTexts(p), hot);
  EXPECT_FALSE(p.app().waterFills().CanUndo());

  // During the print menu's wait Ctrl+F opens nothing and says why.
  p.SetText(FormId::MainForm, "EDIT9", " 60");
  bool dialogOpened = false;
  std::vector<std::string> lines;
  p.WhenWaiting([&](ReportWindow::Wait) {
    QTimer::singleShot(0, [&] {
      dialogOpened = Shown() != nullptr;
      if (QDialog* d = Shown()) d->reject();
    });
    // (A key during the wait goes to the wait: the entry itself is refused.)
    p.app().fluidChooser().AskAndFill(true);
    QApplication::processEvents();
    lines = p.ReportLines();
    p.TypeLine("4");
  });
  p.Click(FormId::MainForm, "BUTTON1");
  p.Settle();
  EXPECT_FALSE(dialogOpened);
  bool said = false;
  for (const std::string& line : lines) said = said || line.find(kFluidBusy) != std::string::npos;
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace kettle::testing
