// Timings of the program's own windows, driven headless as a user would
// drive them (the real forms, buttons clicked by object name):
//
// - StartButtonRun: one press of the start button from the click until the
//   screen result table is written and the windows have been painted (the
//   moment the Report window waits for the print-menu answer, or, without
//   the menu, the handler's return), after the unit dialog, a heating-mode
//   button and OPEN.
// - DetailedReportIntoPdf: one detailed report of the sample case through
//   the run's print job into the program's own PDF printer (the printer of
//   a computer without a default printer), from the first report line to
//   the finished file; and one more report into a job already open.
//
// Under QT_QPA_PLATFORM=offscreen unless a platform is chosen. Every
// benchmark runs five repetitions and reports their median.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "app/fonts.h"
#include "calc/inputs.h"
#include "calc/model.h"
#include "calc/sample_case.h"
#include "print/printer.h"
#include "print/report_lines.h"
#include "tests/app/gui_driver.h"

namespace {

using Clock = std::chrono::steady_clock;
using kettle::FormId;
using kettle::testing::Heating;
using kettle::testing::Program;
using kettle::testing::Units;

void Configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true)
      ->MinTime(0.3);
}

// The Report window holds the table when one of its lines carries the
// heat-balance check; any table of either unit system has one.
bool TableShown(const Program& program) {
  const std::vector<std::string> lines = program.ReportLines();
  std::size_t written = 0;
  for (const std::string& line : lines) {
    if (!line.empty()) ++written;
  }
  return written >= 20;
}

void StartButtonRun(benchmark::State& state, Units units, Heating heating) {
  Program program;
  if (auto message = program.app().Start()) {
    state.SkipWithError(message->c_str());
    return;
  }
  program.Settle();
  kettle::testing::OpenSample(program, units, heating);

  for (auto _ : state) {
    Clock::time_point shown{};
    program.WhenWaiting([&program, &shown](kettle::ReportWindow::Wait wait) {
      // Paint what the run has written, then take the time and answer the
      // menu with its return choice.
      QCoreApplication::processEvents();
      shown = Clock::now();
      if (wait == kettle::ReportWindow::Wait::Line) {
        program.TypeLine("4");
      } else {
        program.PressKey();
      }
    });
    const Clock::time_point pressed = Clock::now();
    program.Click(FormId::MainForm, "BUTTON1");
    if (shown == Clock::time_point{}) shown = Clock::now();
    program.WhenWaiting(nullptr);
    if (!TableShown(program)) {
      state.SkipWithError("the start button did not show the result table");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(shown - pressed).count());
  }
}

std::vector<std::string> SampleReportLines() {
  kettle::InputOutcome in = kettle::ReadAndCheckInputs(kettle::SampleFormTexts(false, false, false));
  kettle::DesignCase dc = std::get<kettle::DesignCase>(in);
  kettle::RunCalculation(dc);
  return kettle::DetailedReportLines(dc, "24/03/05", "温水", "水");
}

kettle::PrinterSettings EmbeddedPdf(const QTemporaryDir& dir, int n) {
  kettle::PrinterSettings settings;
  settings.documentName = "kettle-reboiler";
  settings.pdfFile = QDir(dir.path()).filePath(QStringLiteral("report%1.pdf").arg(n)).toStdString();
  return settings;
}

void DetailedReportIntoPdf(benchmark::State& state) {
  QTemporaryDir dir;
  const std::vector<std::string> lines = SampleReportLines();
  int n = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    kettle::PrintJob job(EmbeddedPdf(dir, n++ % 4));
    auto failed = job.SelectPrinterMode("DC");
    if (!failed) failed = job.PrintReportLines(lines);
    if (!failed) failed = job.Finish();
    const Clock::time_point end = Clock::now();
    if (failed) {
      state.SkipWithError(failed->c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void NextReportIntoOpenJob(benchmark::State& state) {
  QTemporaryDir dir;
  const std::vector<std::string> lines = SampleReportLines();
  kettle::PrintJob job(EmbeddedPdf(dir, 0));
  if (auto failed = job.PrintReportLines(lines)) {
    state.SkipWithError(failed->c_str());
    return;
  }
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    auto failed = job.SelectPrinterMode("DC");
    if (!failed) failed = job.PrintReportLines(lines);
    const Clock::time_point end = Clock::now();
    if (failed) {
      state.SkipWithError(failed->c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  (void)job.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setQuitOnLastWindowClosed(false);
  kettle::InstallFontStandIns();
  // The figure is read from the working directory; run where none lies.
  QTemporaryDir workDir;
  QDir::setCurrent(workDir.path());

  Configure(benchmark::RegisterBenchmark("StartButtonRun/sensible/plain/engineering",
                                         StartButtonRun, Units::Engineering, Heating::SensibleHeat));
  Configure(benchmark::RegisterBenchmark("StartButtonRun/steam/plain/engineering", StartButtonRun,
                                         Units::Engineering, Heating::Steam));
  Configure(benchmark::RegisterBenchmark("StartButtonRun/sensible/plain/si", StartButtonRun,
                                         Units::Si, Heating::SensibleHeat));
  Configure(benchmark::RegisterBenchmark("DetailedReportIntoPdf/first-report-of-the-job",
                                         DetailedReportIntoPdf));
  Configure(benchmark::RegisterBenchmark("DetailedReportIntoPdf/next-report-into-open-job",
                                         NextReportIntoOpenJob));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
