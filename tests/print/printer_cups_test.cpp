// The print job and the hard copy through the real spooler: the cups-pdf
// queue that scripts/cups.sh sets up as the default printer. Without that
// queue (KETTLE_CUPS_PDF_OUT, KETTLE_CUPS_QUEUE unset) the cases are skipped.
#include <gtest/gtest.h>

#include <QDir>
#include <QPalette>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <set>
#include <unistd.h>

#include "print/printer.h"
#include "tests/print/cups_pdf_out.h"
#include "tests/print/pdf_readback.h"
#include "tests/print/sample_reports.h"

namespace kettle {
namespace {

using testing::AsPrinted;
using testing::CupsPdfQueue;
using testing::GridLines;
using testing::Numbered;
using testing::NumberedLine;
using testing::PdfPageCount;
using testing::ReadPdfWords;
using testing::SameLines;
using testing::TextLines;

std::unique_ptr<QWidget> GreyWindow() {
  auto window = std::make_unique<QWidget>();
  window->setWindowTitle("FORM2");
  window->resize(400, 300);
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, Qt::darkGray);
  window->setPalette(palette);
  window->setAutoFillBackground(true);
  window->show();
  return window;
}

// A document name of this process alone: cups-pdf names its files after it.
std::string UniqueName(const std::string& what) {
  return "kettle-" + what + "-" + std::to_string(getpid());
}

class CupsPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    queue_ = CupsPdfQueue::FromEnvironment();
    if (!queue_) GTEST_SKIP() << "no cups-pdf test queue (run through scripts/test.sh)";
    ASSERT_EQ(QPrinterInfo::defaultPrinter().printerName().toStdString(), queue_->name)
        << "the test queue is not the default printer";
  }

  std::optional<CupsPdfQueue> queue_;
};

TEST_F(CupsPrinter, ReportsLandInOneFileAndAHardCopyInAnother) {
  const std::string name = UniqueName("reports");
  const auto report = testing::SampleReport({Heating::SensibleHeat, Tubes::Fin});
  PrinterSettings settings;
  settings.documentName = name;
  settings.askPdfFileName = [](const std::string&) -> std::optional<std::string> {
    ADD_FAILURE() << "a system printer asks no file name";
    return std::nullopt;
  };

  PrintJob job(settings);
  ASSERT_EQ(job.SelectPrinterMode("DC"), std::nullopt);
  ASSERT_EQ(job.PrintReportLines(report), std::nullopt);
  EXPECT_EQ(job.Destination(), queue_->name);
  auto window = GreyWindow();
  EXPECT_EQ(HardCopy(window.get(), settings), std::nullopt);
  ASSERT_EQ(job.SelectPrinterMode("DC"), std::nullopt);
  ASSERT_EQ(job.PrintReportLines(report), std::nullopt);
  ASSERT_EQ(job.Finish(), std::nullopt);

  const auto reports = queue_->WaitForFile(name);
  const auto picture = queue_->WaitForFile(name + "-hardcopy");
  ASSERT_TRUE(reports) << "no PDF of the reports in " << queue_->folder;
  ASSERT_TRUE(picture) << "no PDF of the hard copy in " << queue_->folder;
  EXPECT_EQ(PdfPageCount(*picture), 1);
  EXPECT_EQ(testing::PdfImageCount(*picture), 1);

  // The grid survives the spooler: the reports read back line for line,
  // the second one right after the first.
  QPrinter reference(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  const QRectF area = reference.pageLayout().paintRect(QPageLayout::Point);
  const int perPage = static_cast<int>(std::floor((area.height() * 20 - 210) / 240)) + 1;
  std::vector<std::string> both = report;
  both.insert(both.end(), report.begin(), report.end());
  const auto pages = ReadPdfWords(*reports);
  ASSERT_EQ(pages.size(), (both.size() + perPage - 1) / perPage);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const auto first = both.begin() + static_cast<long>(p * perPage);
    const auto last = both.begin() + static_cast<long>(std::min(both.size(), (p + 1) * perPage));
    EXPECT_TRUE(SameLines(TextLines(GridLines(pages[p], area.left(), area.top(), testing::kSpooledTolerance)),
                          Numbered(std::vector<std::string>(first, last))))
        << "page " << p + 1;
  }
}

// A second queue that the test makes and removes itself, named as the
// default printer for this process alone.
class VanishingPrinter : public CupsPrinter {
 protected:
  void SetUp() override {
    CupsPrinter::SetUp();
    if (IsSkipped()) return;
    vanishing_ = UniqueName("vanishing");
    if (!queue_->AddQueue(vanishing_)) GTEST_SKIP() << "cannot add a printer (lpadmin)";
    setenv("PRINTER", vanishing_.c_str(), 1);
    ASSERT_EQ(QPrinterInfo::defaultPrinter().printerName().toStdString(), vanishing_);
  }
  void TearDown() override {
    if (queue_) {
      setenv("PRINTER", queue_->name.c_str(), 1);
      if (!vanishing_.empty()) queue_->RemoveQueue(vanishing_);
    }
  }
  PrinterSettings Settings(const std::string& what) const {
    PrinterSettings s;
    s.documentName = UniqueName(what);
    return s;
  }
  std::string vanishing_;
};

TEST_F(VanishingPrinter, APrinterGoneBeforeTheNextReportGivesUpTheJobWithAMessage) {
  PrintJob job(Settings("gone-before-report"));
  ASSERT_EQ(job.PrintReportLine("first report"), std::nullopt);
  ASSERT_TRUE(queue_->RemoveQueue(vanishing_));
  EXPECT_EQ(job.SelectPrinterMode("DC"),
            "プリンタ「" + vanishing_ + "」が見つからないので、それまでの詳細計算印刷は失われました");
  EXPECT_FALSE(job.IsOpen());
}

TEST_F(VanishingPrinter, APrinterGoneBeforeTheEndIsReportedAtTheEnd) {
  PrintJob job(Settings("gone-before-end"));
  ASSERT_EQ(job.PrintReportLine("report"), std::nullopt);
  ASSERT_TRUE(queue_->RemoveQueue(vanishing_));
  EXPECT_EQ(job.Finish(), "プリンタ「" + vanishing_ + "」が見つからないので、印刷は失われました");
}

// The open job keeps its printer when the default changes; a hard copy
// takes the default of its moment.
TEST_F(VanishingPrinter, AnOpenJobKeepsItsPrinterWhenTheDefaultChanges) {
  const PrinterSettings settings = Settings("default-changes");
  PrintJob job(settings);
  ASSERT_EQ(job.PrintReportLine("on the first printer"), std::nullopt);
  setenv("PRINTER", queue_->name.c_str(), 1);
  ASSERT_EQ(job.SelectPrinterMode("DC"), std::nullopt);
  ASSERT_EQ(job.PrintReportLine("still on it"), std::nullopt);
  EXPECT_EQ(job.Destination(), vanishing_);
  auto window = GreyWindow();
  ASSERT_EQ(HardCopy(window.get(), settings), std::nullopt);
  ASSERT_EQ(job.Finish(), std::nullopt);

  const auto reports = queue_->WaitForFile(settings.documentName);
  ASSERT_TRUE(reports);
  const auto pages = ReadPdfWords(*reports);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].words.size(), 7u);  // "on the first printer", "still on it"
  ASSERT_TRUE(queue_->WaitForFile(settings.documentName + "-hardcopy"));
  EXPECT_EQ(queue_->LastQueueOf(settings.documentName), vanishing_);
  EXPECT_EQ(queue_->LastQueueOf(settings.documentName + "-hardcopy"), queue_->name);
}

}  // namespace
}  // namespace kettle
