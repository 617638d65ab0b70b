#include "print/pdf_report.h"

#include <QFont>
#include <QGuiApplication>
#include <memory>

#include "print/printer.h"

namespace kettle {

std::optional<std::string> WritePdfReport(const std::vector<std::string>& lines,
                                          const std::string& file,
                                          const std::string& documentName) {
  // Fonts and printers need a GUI application; a batch run has no screen,
  // so it gets the offscreen platform unless told otherwise.
  int argc = 1;
  char name[] = "kettle-calc";
  char* argv[] = {name, nullptr};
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
