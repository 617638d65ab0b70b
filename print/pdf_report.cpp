#include "print/pdf_report.h"

#include "print/batch_gui.h"
#include "print/printer.h"

namespace kettle {

std::optional<std::string> WritePdfReport(const std::vector<std::string>& lines,
                                          const std::string& file,
                                          const std::string& documentName) {
  const BatchGui gui;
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
