// Water and steam from the tables in the window program: both sides of the
// sample case filled in both unit systems, read back as the calculation
// reads them; the one undo; the refusals (a busy program, a temperature
// outside the tables, nothing to undo); the menu entries and their keys.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "app/case_opening.h"
#include "app/check_window.h"
#include "app/form_widget.h"
#include "app/report_window.h"
#include "app/text_grid.h"
#include "app/water_fills.h"
#include "calc/check_inputs.h"
#include "calc/fluid_key.h"
#include "calc/input_fields.h"
#include "calc/inputs.h"
#include "calc/sample_case.h"
#include "cases/case_file.h"
#include "gui_fixture.h"
#include "props/water.h"

namespace kettle::testing {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// Every input field of MAINFORM with its text.
Texts InputTexts(Program& p) {
  Texts texts;
  for (const InputField& f : kInputFields) {
    if (OnUnitDialog(f.edit)) continue;
    const std::string name = "EDIT" + std::to_string(f.edit);
    texts.emplace_back(name, p.Text(FormId::MainForm, name.c_str()));
  }
  return texts;
}

QAction* Entry(Program& p, const char* text) {
  for (QAction* action : p.app().report().contextMenu().actions()) {
    if (action->text() == QString::fromUtf8(text)) return action;
  }
  return nullptr;
}

// The design case the start button would read from the forms now.
DesignCase ReadForms(Program& p) {
  const FormTexts texts = CaseTextsOfForms([&](FormId form, std::string_view control) {
    return p.Text(form, std::string(control).c_str());
  });
  InputOutcome read = ReadAndCheckInputs(texts);
  EXPECT_TRUE(std::holds_alternative<DesignCase>(read));
  return std::holds_alternative<DesignCase>(read) ? std::get<DesignCase>(read) : DesignCase{};
}

class WaterTest : public GuiTest {};

TEST_F(WaterTest, BothSidesOfTheSampleReadBackAsTheTablesInBothUnitSystems) {
  // What the calculation holds after the fill, field by field, against the
  // tables: the true value in engineering units; in SI units the typed SI
  // value through the program's own factor (0.1, 4.1863, 1.163, 3600).
  struct Row {
    const char* key;
    double (*si)(const props::Saturation& boil, const props::Saturation& heat);
    double trueFactor;     // engineering = SI x this
    double programFactor;  // held = typed SI x this
  };
  using S = const props::Saturation&;
  // clang-format off
  const Row rows[] = {
      {"Ps",  [](S b, S) { return b.mpa; },                1 / 0.0980665,       1 / 0.1},
      {"Cs",  [](S b, S) { return b.liquid.cp; },          1 / 4.1868, 1 / static_cast<double>(4.1863f)},
      {"Ks",  [](S b, S) { return b.liquid.conductivity; }, 1 / 1.163, 1 / static_cast<double>(1.163f)},
      {"Be",  [](S b, S) { return b.tension / 9.80665; },  1, 1},
      {"Ds",  [](S b, S) { return b.liquid.density; },     1, 1},
      {"Dvs", [](S b, S) { return b.vapour.density; },     1, 1},
      {"Hfs", [](S b, S) { return b.latent; },             1 / 4.1868, 1 / static_cast<double>(4.1863f)},
      {"Vs",  [](S b, S) { return b.liquid.kinematic; },   3600, 3600},
      {"Bv",  [](S b, S) { return b.liquid.expansion; },   1, 1},
      {"Ct",  [](S, S h) { return h.liquid.cp; },          1 / 4.1868, 1 / static_cast<double>(4.1863f)},
      {"Kt",  [](S, S h) { return h.liquid.conductivity; }, 1 / 1.163, 1 / static_cast<double>(1.163f)},
      {"Dt",  [](S, S h) { return h.liquid.density; },     1, 1},
      {"Dvt", [](S, S h) { return h.vapour.density; },     1, 1},
      {"Hft", [](S, S h) { return h.latent; },             1 / 4.1868, 1 / static_cast<double>(4.1863f)},
      {"Vt",  [](S, S h) { return h.liquid.kinematic; },   3600, 3600},
  };
  // clang-format on
  for (const Units units : {Units::Engineering, Units::Si}) {
    const bool si = units == Units::Si;
    SCOPED_TRACE(si ? "SI" : "engineering");
    Program& p = Start();
    OpenSample(p, units, Heating::Steam);
    const Texts before = InputTexts(p);
    p.app().waterFills().Fill(WaterSide::Boiling);
    p.app().waterFills().Fill(WaterSide::Heating);
    // The sample's temperatures: 60 and 100 degC, or 333 and 373 K.
    const props::Saturation boil = *props::SaturatedWater(si ? 333.0 : 333.15);
    const props::Saturation heat = *props::SaturatedWater(si ? 373.0 : 373.15);
    const DesignCase dc = ReadForms(p);
    for (const Row& row : rows) {
      const double held = static_cast<double>(dc.*FindInputField(row.key)->field);
      const double expected = row.si(boil, heat) * (si ? row.programFactor : row.trueFactor);
      EXPECT_LE(std::fabs(held - expected), 1e-5 * std::fabs(expected)) << row.key;
    }
    // Fields that are no properties are never touched.
    const Texts after = InputTexts(p);
    for (std::size_t i = 0; i < before.size(); ++i) {
      static const std::vector<std::string> kFilled = {
          "EDIT11", "EDIT13", "EDIT14", "EDIT15", "EDIT16", "EDIT17", "EDIT18", "EDIT20",
          "EDIT21", "EDIT22", "EDIT23", "EDIT24", "EDIT25", "EDIT33", "EDIT34"};
      if (std::find(kFilled.begin(), kFilled.end(), before[i].first) == kFilled.end()) {
        EXPECT_EQ(after[i], before[i]);
      }
    }
    // The last line names the heating fill.
    const std::string line = FillWater(
                                 [&] {
                                   FormTexts t =
                                       CaseTextsOfForms([&](FormId form, std::string_view control) {
                                         return p.Text(form, std::string(control).c_str());
                                       });
                                   return t;
                                 }(),
                                 WaterSide::Heating)
                                 .line;
    EXPECT_EQ(Said(p, line).size(), Wrapped(p, line).size());
  }
}

TEST_F(WaterTest, TheUndoPutsBackEveryTextTheFillChanged) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  const Texts sample = InputTexts(p);
  // Through the menu entry.
  Entry(p, kWaterBoilingEntry)->trigger();
  EXPECT_NE(InputTexts(p), sample);
  EXPECT_EQ(p.Text(FormId::MainForm, "EDIT11"), " 0.203391");
  Entry(p, kWaterUndoEntry)->trigger();
  EXPECT_EQ(InputTexts(p), sample);
  const std::string undone = std::string(kWaterUndone) + "Ps Cs Ks Be Ds Dvs Hfs Vs Bv";
  EXPECT_EQ(Said(p, undone), Wrapped(p, undone));
  // Through Ctrl+Z in an input field, after the heating fill (sensible heat:
  // the flow in EDIT23 stays).
  p.app().waterFills().Fill(WaterSide::Heating);
  EXPECT_EQ(p.Text(FormId::MainForm, "EDIT23"), " 50");
  EXPECT_NE(InputTexts(p), sample);
  QLineEdit& field = p.Edit(FormId::MainForm, "EDIT1");
  field.setFocus();
  QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(InputTexts(p), sample);
  // One undo: a second finds nothing.
  Entry(p, kWaterUndoEntry)->trigger();
  EXPECT_EQ(Said(p, kWaterNothingToUndo), Wrapped(p, kWaterNothingToUndo));
  EXPECT_EQ(InputTexts(p), sample);
}

TEST_F(WaterTest, ASavedCaseHoldsTheFilledTextsLikeTypedOnes) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::Steam);
  p.app().waterFills().Fill(WaterSide::Boiling);
  const std::string path = workDir().filePath(QStringLiteral("filled.case")).toStdString();
  p.app().caseFiles().Save(path);
  const CaseFileOutcome read = ReadCaseFile(path);
  ASSERT_TRUE(std::holds_alternative<FormTexts>(read));
  const FormTexts& texts = std::get<FormTexts>(read);
  for (const int edit : {11, 13, 14, 15, 16, 17, 18, 33, 34}) {
    const std::string name = "EDIT" + std::to_string(edit);
    EXPECT_EQ(texts.edit[static_cast<std::size_t>(edit)], p.Text(FormId::MainForm, name.c_str()));
  }
  EXPECT_EQ(texts.edit[11], " 0.203391");
}

// Water boils: the check window's second opinion takes water's constants
// (the sample at Tso 60 ℃ filled from the tables), and the undo takes them
// back, as the case file's key ShellFluid = water would give them.
TEST_F(WaterTest, ABoilingSideFillGivesTheChecksWatersConstants) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  const auto opinion = [&] {
    p.WhenWaiting([&](ReportWindow::Wait) { p.TypeLine("4"); });
    p.Click(FormId::MainForm, "BUTTON1");
    std::string line;
    for (const QLabel* l :
         p.app().checks().window().findChildren<QLabel*>(QString::fromLatin1(kCheckLineName))) {
      if (l->text().startsWith(QString::fromUtf8("沸騰係数"))) line = l->text().toStdString();
    }
    return line;
  };
  EXPECT_EQ(opinion(), "");
  p.app().waterFills().Fill(WaterSide::Boiling);
  EXPECT_EQ(p.app().checks().caseKeys()[kShellFluidCheckKey], "water");
  EXPECT_TRUE(opinion().starts_with("沸騰係数 Hs ")) << opinion();
  p.app().waterFills().Undo();
  EXPECT_EQ(p.app().checks().caseKeys()[kShellFluidCheckKey], "");
  // A mixture named by the older key gives way to the water filled, so that
  // the case saved names one boiling liquid; the undo brings it back.
  p.app().checks().caseKeys()[kShellMixtureKeyIndex] = "propane 0.3, n-butane 0.7";
  p.app().waterFills().Fill(WaterSide::Boiling);
  EXPECT_EQ(p.app().checks().caseKeys()[kShellMixtureKeyIndex], "");
  EXPECT_FALSE(BoilingLiquidContradiction(p.app().checks().caseKeys()));
  p.app().waterFills().Undo();
  EXPECT_EQ(p.app().checks().caseKeys()[kShellMixtureKeyIndex], "propane 0.3, n-butane 0.7");
}

TEST_F(WaterTest, RefusalsChangeNothing) {
  struct Row {
    const char* what;
    const char* tso;
    Units units;
    const char* line;
  };
  const Row rows[] = {
      {"no number", "abc", Units::Engineering,
       "★ 蒸発側蒸気温度(℃)の「abc」では水の物性値を入れられません（0.01～373.946 "
       "℃、臨界点を除く）"},
      {"the critical point", " 373.946", Units::Engineering,
       "★ 蒸発側蒸気温度(℃)の「373.946」では水の物性値を入れられません（0.01～373.946 ℃、臨界点を"
       "除く）"},
      {"degrees in SI", " 60", Units::Si,
       "★ 蒸発蒸気温度(K)の「60」では水の物性値を入れられません（273.16～647.096 "
       "K、臨界点を除く）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Program& p = Start();
    OpenSample(p, row.units, Heating::SensibleHeat);
    p.SetText(FormId::MainForm, "EDIT9", row.tso);
    const Texts before = InputTexts(p);
    p.app().waterFills().Fill(WaterSide::Boiling);
    EXPECT_EQ(InputTexts(p), before);
    EXPECT_EQ(Said(p, row.line), Wrapped(p, row.line));
    EXPECT_FALSE(p.app().waterFills().CanUndo());
  }
}

TEST_F(WaterTest, DuringTheWaitNothingIsFilledOrUndoneAndTheLineIsSaidAtOnce) {
  Program& p = Start();
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  p.app().waterFills().Fill(WaterSide::Heating);
  const Texts before = InputTexts(p);
  Texts during;
  std::vector<std::string> lines;
  p.WhenWaiting([&](ReportWindow::Wait) {
    p.app().waterFills().Fill(WaterSide::Boiling);
    p.app().waterFills().Undo();
    during = InputTexts(p);
    lines = p.ReportLines();
    p.TypeLine("4");
  });
  p.Click(FormId::MainForm, "BUTTON1");
  p.Settle();
  EXPECT_EQ(during, before);
  EXPECT_EQ(InputTexts(p), before);
  // Both refusals are said at the key press, during the wait, in their
  // order: the undo's last.
  const auto said = [&](std::string_view text) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) return i;
    }
    return lines.size();
  };
  ASSERT_LT(said(kWaterUndoBusy), lines.size());
  EXPECT_LT(said(kWaterBusy), said(kWaterUndoBusy));
  EXPECT_TRUE(p.app().waterFills().CanUndo());  // the fill before the run can still be undone
}

TEST_F(WaterTest, TheEntriesAndTheirKeys) {
  Program& p = Start();
  ChooseUnits(p, Units::Engineering);
  struct Row {
    const char* text;
    QKeySequence key;
  };
  const Row rows[] = {{kWaterBoilingEntry, QKeySequence(Qt::CTRL | Qt::Key_B)},
                      {kWaterHeatingEntry, QKeySequence(Qt::CTRL | Qt::Key_T)},
                      {kWaterUndoEntry, QKeySequence(QKeySequence::Undo)}};
  for (const Row& row : rows) {
    QAction* action = Entry(p, row.text);
    ASSERT_NE(action, nullptr) << row.text;
    EXPECT_EQ(action->shortcut(), row.key) << row.text;
  }
  // The keys act on the Input form.
  OpenSample(p, Units::Engineering, Heating::Steam);
  p.form(FormId::MainForm).activateWindow();
  QLineEdit& field = p.Edit(FormId::MainForm, "EDIT1");
  field.setFocus();
  QTest::keyClick(&field, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(p.Text(FormId::MainForm, "EDIT24"), " 538.949");
}

}  // namespace
}  // namespace kettle::testing
