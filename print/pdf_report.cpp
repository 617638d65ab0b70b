#include "print/pdf_report.h"

#include <QFont>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "print/printer.h"

namespace kettle {

namespace {

// A batch run says what went wrong in its own words; Qt's warnings about
// the same (a painter that did not begin, a missing runtime folder) would
// only repeat it on standard error. Errors still pass.
class QuietQtWarnings {
 public:
  QuietQtWarnings() : previous_(qInstallMessageHandler(&Filter)) {}
  ~QuietQtWarnings() { qInstallMessageHandler(previous_); }
  QuietQtWarnings(const QuietQtWarnings&) = delete;
  QuietQtWarnings& operator=(const QuietQtWarnings&) = delete;

 private:
  static void Filter(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
  }
  QtMessageHandler previous_;
};

}  // namespace

std::optional<std::string> WritePdfReport(const std::vector<std::string>& lines,
                                          const std::string& file,
                                          const std::string& documentName) {
  // Fonts and printers need a GUI application; a batch run has no screen,
  // so it gets the offscreen platform unless told otherwise.
  int argc = 1;
  char name[] = "kettle-calc";
  char* argv[] = {name, nullptr};
  const QuietQtWarnings quiet;
  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  InstallReportFaceSubstitution();

  PrinterSettings settings;
  settings.documentName = documentName;
  settings.pdfFile = file;
  PrintJob job(settings);
  if (auto message = job.SelectPrinterMode("DC")) return message;
  if (auto message = job.PrintReportLines(lines)) return message;
  return job.Finish();
}

}  // namespace kettle
