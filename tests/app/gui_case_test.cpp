// Design cases in the window program: save and open give back every text,
// mark and caption; the other unit system, a busy program, a file that is
// no case file and an early opening are refused with one line and nothing
// changed; a dropped file and the command line's file open too; kettle-calc
// rates a saved case to the window's table.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/case_opening.h"
#include "app/case_recovery.h"
#include "app/check_window.h"
#include "app/form_widget.h"
#include "app/report_window.h"
#include "app/text_grid.h"
#include "calc/check_inputs.h"
#include "calc/sample_case.h"
#include "cases/case_conversion.h"
#include "cases/case_file.h"
#include "cli/kettle_calc.h"
#include "gui_fixture.h"
#include "print/printer.h"
#include "tests/print/pdf_readback.h"
#include "tests/write_faults.h"

namespace kettle::testing {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// Every control a case fills or opening sets, with its text.
Texts CaseControls(Program& p) {
  // The case file's keys come first, in the order of CaseFileKeys(), and the five controls that
  // have no key follow. RandomCasesReadBackIdentically compares by index over the keys alone, so
  // new controls belong at the end.
  Texts texts;
  for (const CaseFileKey& k : CaseFileKeys()) {
    const std::string name = "EDIT" + std::to_string(k.control);
    // Controls numbered from 90 up sit on the unit dialog and the others on the main form: 92 is
    // read as EDIT92 of UnitDialog, 38 as EDIT38 of MainForm.
    const FormId form = k.control >= 90 ? FormId::UnitDialog : FormId::MainForm;
    texts.emplace_back(name, p.Text(form, name.c_str()));
  }
  for (const char* name : {"EDIT8", "EDIT29", "EDIT30", "TEXT26", "TEXT33"}) {
    texts.emplace_back(name, p.Text(FormId::MainForm, name));
  }
  return texts;
}

// Lines of blanks count as nothing said, and so does a report with no lines at all.
bool NothingSaid(Program& p) {
  for (const std::string& line : p.ReportLines()) {
    if (line.find_first_not_of(' ') != std::string::npos) return false;
  }
  return true;
}

// The file dialog answers with the next name of `answers`, and records the
// folder it was opened in.
struct Answers {
  // Used up from the front, one for each time the dialog is asked. Once it is empty the dialog
  // answers as if cancelled, so a test gives exactly as many names as it asks for.
  std::vector<std::string> names;
  // Gets one entry for each asking, cancelled ones too, so its size counts how often the dialog
  // came up.
  std::vector<std::string> folders;
  AskCaseFile Ask() {
    // The returned function holds a pointer to this object, so the Answers must neither move nor
    // go out of scope while the program can still ask for a file.
    return [this](CaseDialog, const std::string& folder) -> std::optional<std::string> {
      folders.push_back(folder);
      if (names.empty()) return std::nullopt;
      std::string name = names.front();
      names.erase(names.begin());
      return name;
    };
  }
};

class CaseTest : public GuiTest {
 protected:
  // Puts the name in the test's working folder. The rounds of a loop within one test write to the
  // same names there, so each round overwrites the file of the round before.
  std::string Path(const char* name) const {
    return workDir().filePath(QString::fromUtf8(name)).toStdString();
  }

  Program& StartAnswering(Answers& answers, std::optional<PrinterSettings> printer = {}) {
    KettleAppSetup setup;
    setup.askCaseFile = answers.Ask();
    setup.printer = std::move(printer);
    return Start(std::move(setup));
  }

  // The sensible sample in engineering units as the case file `name`, with
  // the check keys Dshell = `shell` and ShellFluid = water.
  void WriteCheckedSample(const char* name, const char* shell) const {
    std::ofstream(Path(name)) << WriteCaseFile(SampleFormTexts({Heating::SensibleHeat, Tubes::Plain,
                                                                Units::Engineering}),
                                               name)
                              << "Dshell = " << shell << "\nShellFluid = water\n";
  }
};

// The result table the window writes after the start button, up to the
// print menu (answered with 4).
std::vector<std::string> WindowTable(Program& p) {
  std::vector<std::string> table;
  // The handler must be in place before the click, because the calculation reaches its print menu
  // while the click is being handled. The lines are copied before the 4 is typed, so nothing
  // written after the answer gets into the table.
  p.WhenWaiting([&](ReportWindow::Wait) {
    table = p.ReportLines();
    p.TypeLine("4");
  });
  p.Click(FormId::MainForm, "BUTTON1");
  return table;
}

// The check keys of a case file (no field of the form) reach the checks of
// the next calculation and the next save; the check window opens from
// FORM2's context menu, red where a figure is over its limit, clear of both
// forms where the screen has room.
TEST_F(CaseTest, TheCheckKeysOfACaseReachTheCheckWindowAndTheNextSave) {
  Answers answers{{Path("saved_checks.case")}, {}};
  Program& p = StartAnswering(answers);
  ChooseUnits(p, Units::Engineering);
  WriteCheckedSample("checks.case", "400");
  CheckWindow& checks = p.app().checks();
  EXPECT_FALSE(checks.openEntry().isEnabled());
  p.app().caseFiles().Open(Path("checks.case"));
  EXPECT_EQ(checks.caseKeys(), (CheckTexts{"400", "water", "", "", ""}));
  WindowTable(p);
  ASSERT_TRUE(checks.openEntry().isEnabled());
  checks.openEntry().trigger();
  p.Settle();
  ASSERT_TRUE(checks.window().isVisible());
  std::vector<std::string> texts;
  std::vector<bool> red;
  for (const QLabel* l :
       checks.window().findChildren<QLabel*>(QString::fromLatin1(kCheckLineName))) {
    texts.push_back(l->text().toStdString());
    red.push_back(l->palette().color(QPalette::WindowText) == QColor(Qt::red));
  }
  // The sample with a 400 mm shell: 77 mm of freeboard (tests/results/kettle_calc_test.cpp).
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0],
            "蒸気空間：胴内径 400 mm、液面 323 mm、フリーボード 77 "
            "mm（基準を満たしません：フリーボードが 250 mm に足りません）");
  EXPECT_EQ(texts[3],
            "沸騰係数 Hs 1963.92 kcal/m2hC：Mostinski 2292.7（×1.17）、Cooper 2418.7（×1.23）");
  EXPECT_EQ(red, (std::vector<bool>{true, false, false, false, false}));
  // On the screen, whatever its size (beside the forms where it has room:
  // seen under Xvfb with a window manager).
  const QScreen* screen = p.form(FormId::ResultForm).screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->availableGeometry().contains(checks.window().frameGeometry()));
  p.app().caseFiles().AskAndSave();
  const CaseFileOutcome saved = ReadCaseFile(Path("saved_checks.case"));
  ASSERT_TRUE(std::holds_alternative<FormTexts>(saved));
  EXPECT_EQ(std::get<FormTexts>(saved).check, checks.caseKeys());
}

// The check window's print entry (FORM2's context menu and the window's
// own) prints its lines on a page of their own, a job apart from the run's
// report, here into the program's own PDF printer with its file given; and
// the detailed report of a case whose shell fails ends with the checks'
// note. A page the report job's file holds is refused in the Report window.
TEST_F(CaseTest, TheCheckWindowPrintsItsLinesOnAPageOfTheirOwn) {
  const std::string pdf = Path("checks.pdf");
  Answers answers{{}, {}};
  PrinterSettings printer;
  printer.documentName = "kettle-reboiler";
  printer.pdfFile = pdf;
  Program& p = StartAnswering(answers, printer);
  ChooseUnits(p, Units::Engineering);
  WriteCheckedSample("below.case", "300");
  CheckWindow& checks = p.app().checks();
  EXPECT_FALSE(checks.printEntry().isEnabled());
  EXPECT_TRUE(checks.window().actions().contains(&checks.printEntry()));
  p.app().caseFiles().Open(Path("below.case"));
  // Printed while the print menu waits for its answer, as a user would.
  bool enabled = false;
  p.WhenWaiting([&](ReportWindow::Wait) {
    enabled = checks.printEntry().isEnabled();
    checks.printEntry().trigger();
    p.TypeLine("4");
  });
  p.Click(FormId::MainForm, "BUTTON1");
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(checks.printEntry().isEnabled());
  // A 300 mm shell lies below the sample's liquid level of 323 mm.
  const std::vector<std::string> lines = checks.PrintedLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], kCheckWindowTitle);
  EXPECT_EQ(lines[2],
            "蒸気空間：胴内径 300 mm は液面 323 mm 以下（蒸気空間がなく、基準を満たしません）");
  EXPECT_EQ(PdfPageCount(pdf), 1);
  // Every line in order (a line wider than the page goes on in the next),
  // the title first at the top of the page.
  const std::vector<PdfPage> pages = ReadPdfWords(pdf);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_FALSE(pages[0].words.empty());
  EXPECT_LT(pages[0].words.front().yMin, kLinePt);
  const auto unblanked = [](std::string text) {
    for (const char* blank : {" ", "　"}) {
      for (std::size_t at; (at = text.find(blank)) != std::string::npos;) {
        text.erase(at, std::string_view(blank).size());
      }
    }
    return text;
  };
  std::string printed, expected;
  for (const PdfWord& w : pages[0].words) printed += unblanked(w.text);
  for (const std::string& line : lines) expected += unblanked(line);
  EXPECT_EQ(printed, expected);
  for (const std::string& line : p.ReportLines()) {
    EXPECT_EQ(line.find("印刷"), std::string::npos) << line;
  }

  // The detailed report, into the run's job (the same file here): it ends
  // with the checks' note, and while its job holds the file the check
  // window's page is refused, said in the Report window.
  std::vector<std::string> said;
  p.WhenWaiting([&](ReportWindow::Wait) {
    p.WhenWaiting([&](ReportWindow::Wait) {
      p.WhenWaiting([&](ReportWindow::Wait) {
        checks.printEntry().trigger();
        said = p.ReportLines();
        p.TypeLine("4");
      });
      p.TypeLine("y");
    });
    p.TypeLine("3");
  });
  p.Click(FormId::MainForm, "BUTTON1");
  // The message wraps within the Report window's columns.
  std::string joined;
  for (const std::string& l : said) joined += l;
  EXPECT_NE(joined.find("「" + pdf + "」は詳細計算印刷に使用中です"), std::string::npos) << joined;
  ASSERT_FALSE(p.app().printJob().Finish());
  const std::vector<PdfPage> report = ReadPdfWords(pdf);
  ASSERT_FALSE(report.empty());
  std::string last;
  for (const PdfWord& w : report.back().words) {
    if (w.yMin > report.back().words.back().yMin - 1) last += unblanked(w.text);
  }
  EXPECT_EQ(last, "※基準外：蒸気空間（胴内径300mm）");
}

TEST_F(CaseTest, SaveAfterOpenThenCloseThenOpenGivesEveryTextAndMarkBack) {
  for (const SampleVariant& v : kSampleVariants) {
    SCOPED_TRACE(SampleVariantName(v));
    // The save is answered without an extension and the open with one: the message expected below
    // names saved.case, so saving has to add it.
    Answers answers{{Path("saved"), Path("saved.case")}, {}};
    Program& p = StartAnswering(answers);
    ChooseUnits(p, v.units, "温水", "水");
    p.Click(FormId::MainForm, v.heating == Heating::Steam ? "BUTTON4" : "BUTTON5");
    if (v.tubes == Tubes::Fin) p.Click(FormId::MainForm, "BUTTON7");
    p.Click(FormId::MainForm, "BUTTON2");
    // Taken before the save, so that the comparison after reopening also covers anything the save
    // itself might alter in the controls.
    const Texts opened = CaseControls(p);
    const std::vector<std::string> enabled = EnabledInputFormButtons(p);

    p.app().caseFiles().AskAndSave();
    EXPECT_EQ(Said(p, "ケースを保存しました：saved.case"),
              Wrapped(p, "ケースを保存しました：saved.case"));
    p.Click(FormId::MainForm, "BUTTON3");
    // Without this the test would prove nothing: if BUTTON3 left the controls alone, the later
    // comparison would hold even when opening did nothing.
    ASSERT_NE(CaseControls(p), opened);
    p.app().caseFiles().AskAndOpen();
    EXPECT_EQ(Said(p, "ケースを開きました：saved.case"),
              Wrapped(p, "ケースを開きました：saved.case"));
    EXPECT_EQ(CaseControls(p), opened);
    EXPECT_EQ(EnabledInputFormButtons(p), enabled);
    // The last folder is remembered.
    EXPECT_EQ(answers.folders.back(), workDir().absolutePath().toStdString());

    // The saved file holds the sample case, and kettle-calc rates it to the
    // table the window shows.
    CaseFileOutcome read = ReadCaseFile(Path("saved.case"));
    ASSERT_TRUE(std::holds_alternative<FormTexts>(read));
    const FormTexts sample = SampleFormTexts(v);
    for (const CaseFileKey& k : CaseFileKeys()) {
      // Controls from 90 up belong to the unit dialog, which this test filled with its own fluid
      // names, so only the main form's fields are held against the sample.
      const auto n = static_cast<std::size_t>(k.control);
      if (n < 90) {
        EXPECT_EQ(std::get<FormTexts>(read).edit[n], sample.edit[n]) << k.key;
      }
    }
    StringOutput out, err;
    // Kept in a named string because args holds only views; a view of the temporary that Path
    // returns would dangle by the time of the call.
    const std::string file = Path("saved.case");
    const std::vector<std::string_view> args = {"--table", file};
    ASSERT_EQ(RunKettleCalc(args, out, err, "24/03/05"), 0) << err.str();
    std::vector<std::string> calc;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) calc.push_back(line);
    // Run last, since the calculation writes to the report in which the messages above were looked
    // for.
    const std::vector<std::string> window = WindowTable(p);
    // The window may go on after the table, so only its first calc.size() lines are compared. This
    // check keeps the iterator below from running past the end.
    ASSERT_GE(window.size(), calc.size());
    EXPECT_EQ(std::vector<std::string>(window.begin(),
                                       window.begin() + static_cast<std::ptrdiff_t>(calc.size())),
              calc);
  }
}

// Ctrl+S onto a full filesystem (a small tmpfs filled to its last block), a
// full device, a read-only folder and a folder that is gone, over an old
// case and to a new name: the line says why nothing was saved, the old case
// stays whole and nothing is left beside it.
class CaseSaveFaults : public CaseTest,
                       public ::testing::WithParamInterface<std::tuple<Fault, bool>> {};

TEST_P(CaseSaveFaults, NothingIsSavedAndTheLineSaysWhy) {
  const auto [fault, over] = GetParam();
  FaultyPlace place;
  const std::optional<std::string> old =
      over ? std::optional<std::string>(WriteCaseFile(SampleFormTexts(kSampleVariants[0]), "old"))
           : std::nullopt;
  if (auto why = place.Make(fault, "z.case", old)) GTEST_SKIP() << *why;
  Answers answers{{place.target()}, {}};
  Program& p = StartAnswering(answers);
  OpenSample(p, Units::Engineering, Heating::SensibleHeat, Tubes::Fin);
  // The dialog's answer gets ".case"; the device is named as it is.
  if (fault == Fault::DeviceFull) {
    p.app().caseFiles().Save(place.target());
  } else {
    p.app().caseFiles().AskAndSave();
  }
  const std::string name = fault == Fault::DeviceFull ? "full" : "z.case";
  const char* why = fault == Fault::ReadOnly     ? "読み出し専用です"
                    : fault == Fault::GoneFolder ? "フォルダがありません"
                                                 : "空き容量がありません";
  const std::string line = "★ ケースを保存できません：" + name + ": " + why +
                           (over && fault != Fault::GoneFolder && fault != Fault::DeviceFull
                                ? "（元のファイルはそのままです）"
                                : "");
  EXPECT_EQ(Said(p, line), Wrapped(p, line));
  if (fault != Fault::DeviceFull) {
    EXPECT_EQ(place.Content(), fault == Fault::GoneFolder ? std::nullopt : old);
  }
  EXPECT_EQ(place.Listing(), place.before());
}

INSTANTIATE_TEST_SUITE_P(Faults, CaseSaveFaults, FaultCases(), FaultCaseNamer());

// A FIFO named for the case is not waited on: without a reader the save is
// refused at once (the window would freeze in open() otherwise).
TEST_F(CaseTest, SavingIntoAFifoWithoutAReaderIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo(Path("pipe.case").c_str(), 0600), 0);
  Answers answers{{Path("pipe.case")}, {}};
  Program& p = StartAnswering(answers);
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  p.app().caseFiles().AskAndSave();
  const std::string line = "★ ケースを保存できません：pipe.case: 読み手がいません";
  EXPECT_EQ(Said(p, line), Wrapped(p, line));
}

TEST_F(CaseTest, OpeningRightAfterTheDialogSetsMarksCaptionsAndButtonsAsTheButtonsWould) {
  for (const SampleVariant& v : kSampleVariants) {
    SCOPED_TRACE(SampleVariantName(v));
    Answers answers{{Path("road.case")}, {}};
    Program& road = StartAnswering(answers);
    OpenSample(road, v.units, v.heating, v.tubes);
    // Everything needed from the first program is copied out before Start is called again, so no
    // later line has to touch it.
    const Texts expected = CaseControls(road);
    const std::vector<std::string> enabled = EnabledInputFormButtons(road);
    road.app().caseFiles().AskAndSave();

    Program& p = Start();
    // Only the units are chosen: no heating or tube button is pressed, so the marks, captions and
    // enabled buttons must all come from opening the file.
    ChooseUnits(p, v.units);
    p.app().caseFiles().Open(Path("road.case"));
    EXPECT_EQ(CaseControls(p), expected);
    EXPECT_EQ(EnabledInputFormButtons(p), enabled);
  }
}

TEST_F(CaseTest, RandomCasesReadBackIdentically) {
  // The fixed seed gives the same texts on every run, so a round that fails can be repeated; the
  // trace gives its number.
  std::mt19937 random(14);
  // Picked to be hard to write and read back: blanks at either end of a text, a tab, full-width
  // and half-width characters, and the equals sign that also separates key and text in the file.
  const std::vector<std::string> pieces = {" ", "　", "1",    "0.5", "E-3", "－", "２０００",
                                           "#", "=",  "温水", "ｶﾅ",  "x",   "\t", "  "};
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    Answers answers{{Path("random.case")}, {}};
    Program& p = StartAnswering(answers);
    ChooseUnits(p, n % 2 ? Units::Si : Units::Engineering);
    for (const CaseFileKey& k : CaseFileKeys()) {
      // EDIT92 holds the unit system that ChooseUnits has just set. Random text there would spoil
      // the match of units that opening depends on.
      if (k.control == 92) continue;
      std::string text;
      // The count is drawn once and is 0 to 3, so some fields are left empty and those have to
      // come back empty too.
      for (auto count = random() % 4; count > 0; --count) text += pieces[random() % pieces.size()];
      const std::string name = "EDIT" + std::to_string(k.control);
      p.Edit(k.control >= 90 ? FormId::UnitDialog : FormId::MainForm, name.c_str())
          .setText(QString::fromStdString(text));
    }
    // Read back from the controls rather than kept from the typed strings, so the comparison is
    // between what the fields held before saving and after opening.
    const Texts typed = CaseControls(p);
    p.app().caseFiles().AskAndSave();

    Program& q = Start();
    ChooseUnits(q, n % 2 ? Units::Si : Units::Engineering);
    q.app().caseFiles().Open(Path("random.case"));
    const Texts back = CaseControls(q);
    // Every field as typed; the marks and captions follow the HeatMode typed.
    for (std::size_t i = 0; i < CaseFileKeys().size(); ++i) EXPECT_EQ(back[i], typed[i]);
  }
}

TEST_F(CaseTest, AFileThatIsNoCaseFileIsRefusedWithKettleCalcsMessage) {
  struct Case {
    const char* file;
    std::string content;
    const char* line;
  };
  // The first content is built with its length, 6, because it ends in two NUL bytes that a plain C
  // string would lose. In the third, Dvt and Win are two spellings of one key, so the second
  // counts as a repeat. An empty content stands for a file that is not created.
  const Case cases[] = {
      {"picture.bmp", std::string("BM\x8e\xff\0\0", 6),
       "★ ケースを開けません：picture.bmp:1: not UTF-8 text"},
      {"unknown.case", "TL =  2000\nLength = 1\n",
       "★ ケースを開けません：unknown.case:2: unknown key \"Length\""},
      {"twice.case", "Dvt = 1\nWin = 2\n",
       "★ ケースを開けません：twice.case:2: key \"Win\" repeated (first given on line 1 as "
       "\"Dvt\")"},
      {"missing.case", "",
       "★ ケースを開けません：missing.case: cannot read: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Binary mode keeps the bytes exactly as listed, and the temporary stream closes the file
    // before it is opened.
    if (!c.content.empty()) std::ofstream(Path(c.file), std::ios::binary) << c.content;
    Program& p = Start();
    // The form is filled first, so a refusal that cleared or half filled it would differ from the
    // texts taken next. In unknown.case the first line is good and must still not reach the form.
    OpenSample(p, Units::Engineering, Heating::SensibleHeat);
    const Texts before = CaseControls(p);
    p.app().caseFiles().Open(Path(c.file));
    EXPECT_EQ(Said(p, c.line), Wrapped(p, c.line));
    EXPECT_EQ(CaseControls(p), before);
  }
}

TEST_F(CaseTest, OpeningBeforeTheDialogsOkIsRefused) {
  std::ofstream(Path("early.case")) << WriteCaseFile(SampleFormTexts({}), "x");
  // The units are deliberately not chosen here: the unit dialog is still unanswered when Open is
  // called.
  Program& p = Start();
  const Texts before = CaseControls(p);
  p.app().caseFiles().Open(Path("early.case"));
  EXPECT_EQ(Said(p, kCaseBeforeUnits), Wrapped(p, kCaseBeforeUnits));
  EXPECT_EQ(CaseControls(p), before);
}

// Refused during the print menu's answer line, the line is said at the key
// press (Ctrl+O, Ctrl+S), with the prompt and the answer typed so far again
// below it; the answer goes on.
TEST_F(CaseTest, OpeningOrSavingDuringTheWaitIsRefusedAndSaidAtOnce) {
  // The file is a steam case while the form below holds sensible heat, so an opening that went
  // through would change the controls.
  std::ofstream(Path("busy.case")) << WriteCaseFile(SampleFormTexts({Heating::Steam}), "x");
  for (const QKeyCombination key : {Qt::CTRL | Qt::Key_O, Qt::CTRL | Qt::Key_S}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    const std::string_view refusal = key.key() == Qt::Key_O ? kCaseBusy : kCaseBusySave;
    Program& p = Start();
    OpenSample(p, Units::Engineering, Heating::SensibleHeat);
    const Texts before = CaseControls(p);
    Texts during;
    std::vector<std::string> shown;
    // Runs while the calculation waits for its answer. The order matters: the 4 is typed first so
    // that there is an answer to show again, the shortcut comes next, the state is copied, and
    // only then does Return end the wait.
    p.WhenWaiting([&](ReportWindow::Wait) {
      QTest::keyClicks(&p.form(FormId::MainForm), QStringLiteral("4"));
      QTest::keyClick(&p.Edit(FormId::MainForm, "EDIT1"), key.key(), key.keyboardModifiers());
      during = CaseControls(p);
      shown = p.ReportLines();
      QTest::keyClick(&p.form(FormId::MainForm), Qt::Key_Return);
    });
    p.Click(FormId::MainForm, "BUTTON1");
    p.Settle();
    EXPECT_EQ(during, before);
    EXPECT_EQ(CaseControls(p), before);
    const std::vector<std::string> refused = Wrapped(p, refusal);
    // Looks for the refusal as a run of neighbouring lines. Each shown line must be the wrapped
    // one moved right by the message column: with a column of 3, three blanks and then the text.
    const auto at = std::search(
        shown.begin(), shown.end(), refused.begin(), refused.end(),
        [&](const std::string& line, const std::string& wrapped) {
          return line ==
                 std::string(static_cast<std::size_t>(p.app().report().firstMessageColumn()), ' ') +
                     wrapped;
        });
    ASSERT_NE(at, shown.end());
    // The line after the refusal is read next, so it has to exist.
    ASSERT_NE(at + static_cast<std::ptrdiff_t>(refused.size()), shown.end());
    EXPECT_TRUE(at[static_cast<std::ptrdiff_t>(refused.size())].ends_with("? 4"));
    EXPECT_TRUE(p.Button(FormId::MainForm, "BUTTON1").isEnabled());  // the 4 was answered
  }
}

TEST_F(CaseTest, ADroppedCaseOpens) {
  std::ofstream(Path("dropped.case"))
      << WriteCaseFile(SampleFormTexts({Heating::Steam, Tubes::Fin}), "x");
  Program& p = Start();
  ChooseUnits(p, Units::Engineering);
  // The events keep only a pointer to this data, so it must outlive both. sendEvent delivers at
  // once, which is why objects on the stack will do.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("dropped.case")))});
  // Qt offers a drop only to a widget that accepted the drag. Events sent by hand skip that rule,
  // so the acceptance is checked separately.
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&p.form(FormId::MainForm), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&p.form(FormId::MainForm), &drop);
  EXPECT_EQ(Said(p, "ケースを開きました：dropped.case"),
            Wrapped(p, "ケースを開きました：dropped.case"));
  // The steam case marks EDIT29; a sensible heat case marks EDIT30, as the command line test
  // expects.
  EXPECT_EQ(p.Text(FormId::MainForm, "EDIT29"), "■");
  EXPECT_EQ(p.Text(FormId::MainForm, "EDIT38"), "      2");
  EXPECT_TRUE(p.Button(FormId::MainForm, "BUTTON1").isEnabled());
}

TEST_F(CaseTest, TheCommandLinesCaseOpensAfterTheDialogsOk) {
  struct Case {
    const char* what;
    bool si;
    bool namesUnits;
  };
  for (const Case& c : {Case{"SI, named", true, true}, Case{"engineering, named", false, true},
                        Case{"no UnitSys", false, false}}) {
    SCOPED_TRACE(c.what);
    FormTexts texts = SampleFormTexts(
        {Heating::SensibleHeat, Tubes::Plain, c.si ? Units::Si : Units::Engineering});
    // An empty text for control 92 makes a case that does not say which unit system it is in.
    if (!c.namesUnits) texts.edit[92].clear();
    texts.edit[90] = "温水";
    texts.edit[91] = "水";
    std::ofstream(Path("line.case")) << WriteCaseFile(texts, "x");
    KettleAppSetup setup;
    setup.caseFile = Path("line.case");
    Program& p = Start(std::move(setup));
    // The field reads "1" until a unit button is pressed.
    EXPECT_EQ(p.Text(FormId::UnitDialog, "EDIT92"), c.si ? "2" : "1");
    // A case that names its units answers the dialog's question, so OK is ready at once. Without
    // them OK stays disabled until a unit button is pressed, which is what BUTTON10 is for below.
    EXPECT_EQ(p.Button(FormId::UnitDialog, "BUTTON12").isEnabled(), c.namesUnits);
    EXPECT_EQ(p.Text(FormId::UnitDialog, "EDIT90"), "温水");
    // Before OK only the dialog's own fields are filled from the case; the main form has to stay
    // empty.
    EXPECT_EQ(p.Text(FormId::MainForm, "EDIT1"), "");
    if (!c.namesUnits) p.Click(FormId::UnitDialog, "BUTTON10");
    p.Click(FormId::UnitDialog, "BUTTON12");
    EXPECT_EQ(Said(p, "ケースを開きました：line.case"),
              Wrapped(p, "ケースを開きました：line.case"));
    // The leading blank belongs to the text: the case gives it back as written, not as a number.
    EXPECT_EQ(p.Text(FormId::MainForm, "EDIT1"), " 2000");
    EXPECT_EQ(p.Text(FormId::MainForm, "EDIT30"), "■");
    EXPECT_TRUE(p.Button(FormId::MainForm, "BUTTON1").isEnabled());
  }
}

// A path that is no regular file is refused with one line through each way
// in, without the event loop ever waiting on it: a watchdog thread writes
// into a FIFO that the program would still be waiting on after a few
// seconds (and so frees it), and a timer must have ticked meanwhile.
TEST_F(CaseTest, APathThatIsNoRegularFileIsRefusedWithoutWaitingOnIt) {
  struct Kind {
    const char* file;
    const char* line;
  };
  // Links are followed, so device.case is reported as the device it points to, and dangling.case
  // as a file that does not exist.
  const Kind kinds[] = {
      {"fifo.case", "★ ケースを開けません：fifo.case: not a regular file (a FIFO)"},
      {"socket.case", "★ ケースを開けません：socket.case: not a regular file (a socket)"},
      {"folder.case", "★ ケースを開けません：folder.case: not a regular file (a directory)"},
      {"device.case", "★ ケースを開けません：device.case: not a regular file (a device)"},
      {"dangling.case",
       "★ ケースを開けません：dangling.case: cannot read: No such file or directory"},
  };
  // The owner may read and write, so the watchdog can open the FIFO for writing when it has to
  // free the program.
  ASSERT_EQ(mkfifo(Path("fifo.case").c_str(), 0600), 0);
  const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("socket.case");
  // sun_path is a short fixed array. Being strictly shorter leaves room for the closing NUL, which
  // is already there because the address was zeroed and copy adds none.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // Binding is what creates the socket's entry in the folder; nothing has to listen on it.
  ASSERT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  std::filesystem::create_directory(Path("folder.case"));
  std::filesystem::create_symlink("/dev/zero", Path("device.case"));
  std::filesystem::create_symlink(Path("nowhere.case"), Path("dangling.case"));

  enum class Way { TypedName, Drop, CommandLine };
  for (const Way way : {Way::TypedName, Way::Drop, Way::CommandLine}) {
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(k.file) + (way == Way::TypedName ? ", Ctrl+O"
                                          : way == Way::Drop    ? ", dropped"
                                                                : ", command line"));
      // Both flags are shared with the watchdog thread, hence atomic, and are declared before it
      // so that they outlive it.
      std::atomic<bool> done = false;
      std::atomic<bool> freed = false;
      // A thread still joinable when destroyed ends the whole process, so nothing between here and
      // the join may leave the loop body: use EXPECT there, not ASSERT.
      std::thread watchdog([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < until) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (done) return;
        freed = true;
        // With O_NONBLOCK, opening a FIFO that nobody reads fails at once instead of hanging the
        // watchdog. If the program is stuck reading, the open succeeds, and the 7 bytes and the
        // close let it go on.
        const int fifo = ::open(Path("fifo.case").c_str(), O_WRONLY | O_NONBLOCK);
        if (fifo >= 0) {
          [[maybe_unused]] const ssize_t n = ::write(fifo, "TL = 1\n", 7);
          ::close(fifo);
        }
      });
      // A plain int is enough, because the timer fires in the event loop of this same thread.
      int ticks = 0;
      QTimer ticker;
      QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
      ticker.start(5);

      Answers answers{{Path(k.file)}, {}};
      KettleAppSetup setup;
      setup.askCaseFile = answers.Ask();
      // The command line's file is refused without the unit dialog being answered, so that way
      // skips the sample and the comparison of controls below.
      if (way == Way::CommandLine) setup.caseFile = Path(k.file);
      Program& p = Start(std::move(setup));
      if (way != Way::CommandLine) {
        OpenSample(p, Units::Engineering, Heating::SensibleHeat);
        const Texts before = CaseControls(p);
        if (way == Way::TypedName) {
          // The action is found by its shortcut and not by its text; triggering it asks the
          // dialog, which answers with this kind's path.
          for (QAction* action : p.app().report().contextMenu().actions()) {
            if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_O)) action->trigger();
          }
        } else {
          QMimeData data;
          data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path(k.file)))});
          QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                                Qt::NoModifier);
          QApplication::sendEvent(&p.form(FormId::MainForm), &enter);
          QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(&p.form(FormId::MainForm), &drop);
        }
        EXPECT_EQ(CaseControls(p), before);
      }
      // Counted anew after the refusal, so ticks from the start of the program do not pass for a
      // loop that is still running. One Settle may be shorter than the 5 ms interval, so it is
      // repeated for up to 2 seconds.
      const int ticksBefore = ticks;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (ticks == ticksBefore && std::chrono::steady_clock::now() < until) p.Settle();
      // Must be set before the join; otherwise the watchdog would run out its 5 seconds and report
      // the program as stuck.
      done = true;
      watchdog.join();
      EXPECT_FALSE(freed) << "the program waited on the FIFO";
      EXPECT_GT(ticks, ticksBefore) << "the event loop did not answer";
      EXPECT_EQ(Said(p, k.line), Wrapped(p, k.line));
    }
  }
  ::close(socketFd);
}

// A folder on a read-only filesystem (a tmpfs the test mounts, as root):
// the refusal is said in the words of the program's other save messages.
TEST_F(CaseTest, ASaveOntoAReadOnlyFilesystemIsRefusedInJapanese) {
  const std::string folder = Path("readonly");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  if (::mount("kettle-test", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a read-only tmpfs here (" << std::strerror(errno)
                 << "): run as root";
  }
  const std::unique_ptr<const char, void (*)(const char*)> mounted(
      folder.c_str(), [](const char* at) { ::umount(at); });
  Answers answers{{folder + "/z.case"}, {}};
  Program& p = StartAnswering(answers);
  OpenSample(p, Units::Engineering, Heating::SensibleHeat);
  p.app().caseFiles().AskAndSave();
  const std::string line = "★ ケースを保存できません：z.case: 読み出し専用です";
  EXPECT_EQ(Said(p, line), Wrapped(p, line));
  EXPECT_FALSE(std::filesystem::exists(folder + "/z.case"));
}

TEST_F(CaseTest, TheContextMenuAndTheShortcutsOpenAndSave) {
  // No names are given, so every asking in this test ends as a cancelled dialog.
  Answers answers;
  Program& p = StartAnswering(answers);
  ChooseUnits(p, Units::Engineering);
  QStringList texts;
  QAction* save = nullptr;
  for (QAction* action : p.app().report().contextMenu().actions()) {
    texts << action->text();
    if (action->text() == QString::fromUtf8("ケースを保存…")) save = action;
  }
  EXPECT_TRUE(texts.contains(QString::fromUtf8("ケースを開く…")));
  // The action is looked up by its text, so a changed caption stops the test here rather than at a
  // null pointer.
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  save->trigger();
  EXPECT_EQ(answers.folders.size(), 1u);  // the dialog was asked, and cancelled
  // A cancelled dialog is not a refusal and must leave no line in the report.
  EXPECT_TRUE(NothingSaid(p));
}

// --- Unsaved cases kept at the end ----------------------------------------------------

// The recovery cases in the folder, by name.
std::vector<std::string> RecoveryFiles(const QString& folder) {
  std::vector<std::string> names;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    names.push_back(name.toStdString());
  }
  return names;
}

// The message stands in the Report window, wrapped, at the messages'
// column: the last lines, or above the answer line the print menu writes
// again below a message said during its wait.
bool Shows(Program& p, std::string_view message) {
  const std::vector<std::string> shown = p.ReportLines();
  const std::vector<std::string> wrapped = Wrapped(p, message);
  const std::string column(static_cast<std::size_t>(p.app().report().firstMessageColumn()), ' ');
  return std::search(shown.begin(), shown.end(), wrapped.begin(), wrapped.end(),
                     [&](const std::string& line, const std::string& part) {
                       return line == column + part;
                     }) != shown.end();
}

enum class EndBy { MenuFive, Close, CloseDuringTheMenu };

// Ends the program as the user does: the print menu's 5 after a run,
// closing MAINFORM, or closing it while the print menu waits.
void EndProgram(Program& p, EndBy by) {
  if (by == EndBy::Close) {
    p.form(FormId::MainForm).close();
    p.Settle();
    return;
  }
  p.WhenWaiting([&p, by](ReportWindow::Wait) {
    if (by == EndBy::MenuFive) {
      p.TypeLine("5");
    } else {
      p.form(FormId::MainForm).close();
    }
  });
  p.Click(FormId::MainForm, "BUTTON1");
  p.Settle();
}

// A case opened (or saved), then changed in the forms, is kept at the end
// in the state folder as a case file of the forms' texts, named after the
// case with the date and time, and the end says where, in the Report window.
TEST_F(CaseTest, AChangedCaseIsKeptAtTheEndAndTheEndNamesIt) {
  struct Case {
    const char* what;
    bool saved;  // saved from the sample, else opened from a file
    EndBy by;
  };
  const Case cases[] = {
      {"opened, the menu's 5", false, EndBy::MenuFive},
      {"opened, MAINFORM closed", false, EndBy::Close},
      {"opened, MAINFORM closed during the menu", false, EndBy::CloseDuringTheMenu},
      {"saved, the menu's 5", true, EndBy::MenuFive},
      {"saved, MAINFORM closed", true, EndBy::Close},
  };
  std::ofstream(Path("a.case")) << WriteCaseFile(
      SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering}), "a");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(recoveryDir()).removeRecursively();
    Answers answers{{Path("saved.case")}, {}};
    Program& p = StartAnswering(answers);
    ChooseUnits(p, Units::Engineering);
    if (c.saved) {
      p.Click(FormId::MainForm, "BUTTON5");
      p.Click(FormId::MainForm, "BUTTON2");
      p.app().caseFiles().AskAndSave();
    } else {
      p.app().caseFiles().Open(Path("a.case"));
    }
    p.SetText(FormId::MainForm, "EDIT16", " 990");
    const FormTexts typed = CaseTextsOfForms([&p](FormId form, std::string_view name) {
      return p.Text(form, std::string(name).c_str());
    });
    EndProgram(p, c.by);
    EXPECT_EQ(p.exitCode(), 0);

    const std::vector<std::string> files = RecoveryFiles(recoveryDir());
    ASSERT_EQ(files.size(), 1u);
    const std::string stem = c.saved ? "saved-" : "a-";
    EXPECT_TRUE(files[0].starts_with(stem) && files[0].ends_with(".case")) << files[0];
    const std::string path =
        QDir(recoveryDir()).filePath(QString::fromStdString(files[0])).toStdString();
    const std::string line = std::string(kRecoveryKept) + "（" + (c.saved ? "saved" : "a") +
                             ".case からの変更）：" + path;
    EXPECT_TRUE(Shows(p, line)) << line;
    const CaseFileOutcome read = ReadCaseFile(path);
    ASSERT_TRUE(std::holds_alternative<FormTexts>(read));
    for (const CaseFileKey& k : CaseFileKeys()) {
      const auto n = static_cast<std::size_t>(k.control);
      EXPECT_EQ(std::get<FormTexts>(read).edit[n], typed.edit[n]) << k.key;
    }
    EXPECT_EQ(std::get<FormTexts>(read).edit[16], " 990");
  }
}

// Nothing is kept, and nothing said, where nothing would be lost: a run that
// never used a case file, a case left as opened (a run and the menu's 5
// included), a change saved, a change typed back.
TEST_F(CaseTest, NothingIsKeptWhereNothingIsLost) {
  struct Case {
    const char* what;
    void (*road)(Program&, const std::string& file);
    EndBy by;
  };
  const auto openIt = [](Program& p, const std::string& file) {
    ChooseUnits(p, Units::Engineering);
    p.app().caseFiles().Open(file);
  };
  const Case cases[] = {
      {"no case file, the sample typed over",
       [](Program& p, const std::string&) {
         OpenSample(p, Units::Engineering, Heating::SensibleHeat);
         p.SetText(FormId::MainForm, "EDIT16", " 990");
       },
       EndBy::Close},
      {"opened, unchanged, a run and 5", openIt, EndBy::MenuFive},
      {"opened, unchanged, closed", openIt, EndBy::Close},
      {"opened, changed, saved",
       [](Program& p, const std::string& file) {
         ChooseUnits(p, Units::Engineering);
         p.app().caseFiles().Open(file);
         p.SetText(FormId::MainForm, "EDIT16", " 990");
         p.app().caseFiles().Save(file + ".saved.case");
       },
       EndBy::Close},
      {"opened, changed and typed back",
       [](Program& p, const std::string& file) {
         ChooseUnits(p, Units::Engineering);
         p.app().caseFiles().Open(file);
         const std::string was = p.Text(FormId::MainForm, "EDIT16");
         p.SetText(FormId::MainForm, "EDIT16", " 990");
         p.SetText(FormId::MainForm, "EDIT16", was);
       },
       EndBy::MenuFive},
  };
  std::ofstream(Path("a.case")) << WriteCaseFile(
      SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering}), "a");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program& p = Start();
    c.road(p, Path("a.case"));
    EndProgram(p, c.by);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(recoveryDir()));
    for (const std::string& shown : p.ReportLines()) {
      EXPECT_EQ(shown.find("未保存"), std::string::npos) << shown;
    }
  }
}

// Answers the question a case of the other unit system asks, once it
// stands as the modal window, by the button of that text; keeps what the
// question showed.
class ConversionAnswer {
 public:
  explicit ConversionAnswer(const char* button) : button_(QString::fromUtf8(button)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      poll_.stop();
      title = box->windowTitle();
      text = box->text();
      for (QAbstractButton* b : box->buttons()) buttons.push_back(b->text());
      if (box->defaultButton() != nullptr) defaultButton = box->defaultButton()->text();
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == button_) return b->click();
      }
      box->reject();
    });
    poll_.start(5);
  }
  QString title, text, defaultButton;
  std::vector<QString> buttons;

 private:
  QString button_;
  QTimer poll_;
};

// A case of the other unit system: the program asks whether to open it
// converted. 「キャンセル」 leaves everything as it was; 「変換して開く」
// writes the texts kettle-calc --convert writes (every field, the check
// keys with Pc), and the case stands changed against its file: the end
// keeps it as a recovery case.
TEST_F(CaseTest, ACaseOfTheOtherUnitSystemOpensConvertedWhenTheUserAgrees) {
  const std::string fromSi =
      "other.case "
      "はSI単位系のケースです。\n工学単位系に変換して開きますか？（ファイルは変わりません）";
  const std::string fromEngineering =
      "other.case "
      "は工学単位系のケースです。\nSI単位系に変換して開きますか？（ファイルは変わりません）";
  struct Case {
    Units saved, run;
    const char* answer;
    const std::string& question;
    std::string line;
  };
  const Case cases[] = {
      {Units::Si, Units::Engineering, "キャンセル", fromSi,
       "★ ケースを開きませんでした（SI単位系のケース）：other.case"},
      {Units::Engineering, Units::Si, "キャンセル", fromEngineering,
       "★ ケースを開きませんでした（工学単位系のケース）：other.case"},
      {Units::Si, Units::Engineering, "変換して開く", fromSi,
       "ケースを工学単位系に変換して開きました：other.case"},
      {Units::Engineering, Units::Si, "変換して開く", fromEngineering,
       "ケースをSI単位系に変換して開きました：other.case"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const bool convert = std::string_view(c.answer) == "変換して開く";
    QDir(recoveryDir()).removeRecursively();
    FormTexts file = SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, c.saved});
    file.check[*FindCheckKey("Pc")] = c.saved == Units::Si ? "22.064" : "225";
    file.check[*FindCheckKey("ShellFluid")] = "water";
    std::ofstream(Path("other.case")) << WriteCaseFile(file, "other");

    Program& p = Start();
    ChooseUnits(p, c.run);
    const Texts before = CaseControls(p);
    const ConversionAnswer answer(c.answer);
    p.app().caseFiles().Open(Path("other.case"));
    EXPECT_EQ(answer.title, QString::fromUtf8("ケースを開く"));
    EXPECT_EQ(answer.text.toStdString(), c.question);
    EXPECT_EQ(answer.buttons, (std::vector<QString>{QString::fromUtf8("変換して開く"),
                                                    QString::fromUtf8("キャンセル")}));
    EXPECT_EQ(answer.defaultButton, QString::fromUtf8("変換して開く"));
    EXPECT_EQ(Said(p, c.line), Wrapped(p, c.line));
    if (!convert) {
      EXPECT_EQ(CaseControls(p), before);
      EXPECT_EQ(EnabledInputFormButtons(p), (std::vector<std::string>{"BUTTON4", "BUTTON5"}));
      EXPECT_FALSE(p.app().caseFiles().Unsaved());
      continue;
    }
    const FormTexts converted = ConvertedCase(file, c.run == Units::Si);
    for (const CaseFileKey& k : CaseFileKeys()) {
      if (k.control == kUnitSysEdit) continue;
      const std::string name = "EDIT" + std::to_string(k.control);
      EXPECT_EQ(p.Text(k.control >= 90 ? FormId::UnitDialog : FormId::MainForm, name.c_str()),
                converted.edit[static_cast<std::size_t>(k.control)])
          << k.key;
    }
    EXPECT_EQ(p.app().checks().caseKeys(), converted.check);
    EXPECT_NE(file.check, converted.check);  // Pc in the run's unit
    // Changed against its file from the start: the end keeps it.
    ASSERT_TRUE(p.app().caseFiles().Unsaved());
    EndProgram(p, EndBy::Close);
    const std::vector<std::string> files = RecoveryFiles(recoveryDir());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].starts_with("other-")) << files[0];
    const CaseFileOutcome kept =
        ReadCaseFile(QDir(recoveryDir()).filePath(QString::fromStdString(files[0])).toStdString());
    ASSERT_TRUE(std::holds_alternative<FormTexts>(kept));
    EXPECT_EQ(CaseTypedInSi(std::get<FormTexts>(kept)), c.run == Units::Si);
    EXPECT_EQ(std::get<FormTexts>(kept).check, converted.check);
  }
}

// A recovery that cannot be written is told as such, never as kept.
TEST_F(CaseTest, ARecoveryThatCannotBeWrittenIsToldAsNotKept) {
  std::ofstream(Path("a.case")) << WriteCaseFile(
      SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering}), "a");
  std::ofstream(Path("not-a-folder")) << "x";
  qputenv("XDG_STATE_HOME", QByteArray::fromStdString(Path("not-a-folder")));
  Program& p = Start();
  ChooseUnits(p, Units::Engineering);
  p.app().caseFiles().Open(Path("a.case"));
  p.SetText(FormId::MainForm, "EDIT16", " 990");
  EndProgram(p, EndBy::Close);
  const std::string line = std::string(kRecoveryNotKept) + "（a.case からの変更）：" +
                           Path("not-a-folder") +
                           "/kettle-reboiler: " + std::generic_category().message(ENOTDIR);
  EXPECT_EQ(Said(p, line), Wrapped(p, line));
}

// Ctrl+O's dialog starts among the recoveries while one is there and no case
// has been opened or saved; a case opened from there leaves the dialogs'
// folder where it was, so that Ctrl+S does not save among them.
TEST_F(CaseTest, CtrlOStartsInTheRecoveryFolderWhileItHoldsARecovery) {
  const std::string work = workDir().absolutePath().toStdString();
  const std::string recoveries = recoveryDir().toStdString();
  // Named with a slash at its end, as a user may write it.
  qputenv("XDG_STATE_HOME", workDir().filePath(QStringLiteral("state/")).toLocal8Bit());
  struct Case {
    const char* what;
    const char* file;  // in the recovery folder, or none
    std::string first;
  };
  for (const Case& c :
       {Case{"no recovery folder", nullptr, work}, Case{"no case there", "notes.txt", work},
        Case{"a recovery there", "a-20270105-010203.case", recoveries}}) {
    SCOPED_TRACE(c.what);
    QDir(recoveryDir()).removeRecursively();
    if (c.file != nullptr) {
      QDir().mkpath(recoveryDir());
      std::ofstream(recoveries + "/" + c.file) << WriteCaseFile(
          SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering}), "a");
    }
    Answers answers{{recoveries + "/a-20270105-010203.case"}, {}};
    Program& p = StartAnswering(answers);
    ChooseUnits(p, Units::Engineering);
    p.app().caseFiles().AskAndOpen();
    ASSERT_EQ(answers.folders.size(), 1u);
    EXPECT_EQ(answers.folders[0], c.first);
    if (c.first != recoveries) continue;
    EXPECT_EQ(Said(p, "ケースを開きました：a-20270105-010203.case"),
              Wrapped(p, "ケースを開きました：a-20270105-010203.case"));
    p.app().caseFiles().AskAndOpen();
    p.app().caseFiles().AskAndSave();
    EXPECT_EQ(answers.folders, (std::vector<std::string>{recoveries, work, work}));
  }
}

}  // namespace
}  // namespace kettle::testing
