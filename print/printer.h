// The printer path: the run's print job for the detailed reports and the
// hard copies of windows, through Qt PrintSupport. The page geometry itself
// is computed by PrinterTextLayout (print/printer_layout.h).
//
// Every call that could print returns std::nullopt when the output was
// handed on, or one message line for the Report window when nothing (or not
// everything) was printed: a cancelled file dialog, an unwritable file, a
// printer that refused, diverted or dropped the job. Nothing here ends the
// program.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;
class QWidget;

namespace kettle {

// Asks for the file name of the program's own PDF printer, offering
// `defaultPath`; std::nullopt when the user cancels.
using PdfFileNameAsker = std::function<std::optional<std::string>(const std::string& defaultPath)>;

struct PrinterSettings {
  // The program file's name without folder and extension: the document name
  // and the stem of the PDF file names offered.
  std::string documentName;
  // Asked for when the system has no default printer.
  PdfFileNameAsker askPdfFileName;
  // When set, the output goes to this PDF file and the system's printers are
  // not consulted (batch runs; nothing is asked).
  std::optional<std::string> pdfFile;
  // Called on the printer before its drawing surface is made, to change its
  // paper or margins (tests); left empty, the printer's defaults hold.
  std::function<void(QPrinter&)> adjustPrinter;
};

// The report's typeface "ＭＳ 明朝" stands for the installed IPAMincho, unless
// a substitute has been set for it already (the window program sets its
// own at start-up); for printing without the window program.
void InstallReportFaceSubstitution();

// The folder and name offered for a PDF file: `<home>/<stem>.pdf`.
std::string DefaultPdfPath(const std::string& stem);

// The one print job of a program run. It opens on the first report line and
// stays open until Finish(), so consecutive reports follow one another in
// one document. After a failed opening it stays closed, and the next line
// tries again (asking again for a file name).
class PrintJob {
 public:
  explicit PrintJob(PrinterSettings settings);
  ~PrintJob();  // finishes an open job; call Finish() to hear how it went
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // "DC" keeps an open job open; any other mode ends it first. With a job
  // open on a printer that has since vanished from the system, the job is
  // given up and said so.
  std::optional<std::string> SelectPrinterMode(std::string_view mode);

  // Opens the job if it is closed, then prints one line.
  std::optional<std::string> PrintReportLine(std::string_view text);

  // Every line of a report, stopping at the first that cannot be printed.
  std::optional<std::string> PrintReportLines(const std::vector<std::string>& lines);

  // Ends the open job (the document is then complete) and checks that its
  // output arrived: the PDF file is there and not empty, the printer still
  // exists. std::nullopt also when no job was open.
  std::optional<std::string> Finish();

  bool IsOpen() const;
  const PrinterSettings& Settings() const { return settings_; }
  // The printer's name or the PDF file of the open job (or of the last one).
  std::string Destination() const;
  // The printable area of the open job, in twips.
  double PrintableWidthTwips() const;
  double PrintableHeightTwips() const;

 private:
  struct Open;
  std::optional<std::string> OpenJob();
  std::optional<std::string> CloseJob();

  PrinterSettings settings_;
  std::unique_ptr<Open> open_;
  std::string destination_;
  std::string mode_ = "DC";
};

// A picture of the window's client area as a one-page job of its own on
// the default printer (or the program's own PDF printer, which asks for a
// file name of its own; `settings.pdfFile` fixes it). A progress box with a
// cancel button stands over the window meanwhile and the window is
// disabled; cancelling stops silently (std::nullopt).
std::optional<std::string> HardCopy(QWidget* window, const PrinterSettings& settings);

}  // namespace kettle
