#include "print/printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QWidget>
#include <cmath>

#include "print/printer_layout.h"

namespace kettle {

namespace {

constexpr char kReportFace[] = "ＭＳ 明朝";
constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20;

// --- Messages --------------------------------------------------------------

std::string Quoted(const std::string& name) { return "「" + name + "」"; }

std::string CancelledMessage() { return "PDFファイル名が指定されなかったので、印刷しませんでした"; }
std::string UnwritableMessage(const std::string& file) {
  return "PDFファイル" + Quoted(file) + "に書き込めないので、印刷しませんでした";
}
std::string RefusedMessage(const std::string& printer) {
  return "プリンタ" + Quoted(printer) + "が印刷を受け付けないので、印刷しませんでした";
}
std::string DivertedMessage(const std::string& printer) {
  return "プリンタ" + Quoted(printer) + "に印刷できないので、印刷しませんでした";
}
std::string VanishedOpenMessage(const std::string& printer) {
  return "プリンタ" + Quoted(printer) + "が見つからないので、それまでの詳細計算印刷は失われました";
}
std::string DroppedMessage(const std::string& printer) {
  return "プリンタ" + Quoted(printer) + "が見つからないので、印刷は失われました";
}
std::string NotWrittenMessage(const std::string& file) {
  return "PDFファイル" + Quoted(file) + "が書き出されませんでした";
}
std::string ModeMessage(const std::string& mode) {
  return "出力モード" + Quoted(mode) + "では印刷できません";
}
std::string PictureMessage() { return "ハードコピーの画像を印刷できませんでした"; }
std::string GrabMessage() { return "ウィンドウの画像を取り込めませんでした"; }

// --- Choosing the printer --------------------------------------------------

// A printer to draw on: the system's default printer, or the program's own
// PDF printer writing `file`.
struct Target {
  std::unique_ptr<QPrinter> printer;
  bool ownPdf = false;
  std::string file;         // own PDF printer
  std::string printerName;  // system printer

  std::string Name() const { return ownPdf ? file : printerName; }
};

std::unique_ptr<QPrinter> OwnPdfPrinter(const std::string& file) {
  // A null printer info gives a printer of no system queue; the PDF format
  // is then set outright rather than left to Qt's fall-back.
  auto printer = std::make_unique<QPrinter>(QPrinterInfo(), QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(file));
  return printer;
}

bool PrinterExists(const std::string& name) {
  return !QPrinterInfo::printerInfo(QString::fromStdString(name)).isNull();
}

std::optional<std::string> ChooseTarget(const PrinterSettings& settings, const std::string& pdfStem,
                                        Target& target) {
  std::optional<std::string> file = settings.pdfFile;
  if (!file) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
      target.printerName = info.printerName().toStdString();
      target.printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
      // Qt quietly turns a printer it cannot use into a PDF writer, or into
      // another queue; either would claim a print that never reaches the
      // printer the user has.
      if (target.printer->outputFormat() != QPrinter::NativeFormat ||
          target.printer->printerName() != info.printerName() || !target.printer->isValid()) {
        return DivertedMessage(target.printerName);
      }
      return std::nullopt;
    }
    if (settings.askPdfFileName) file = settings.askPdfFileName(DefaultPdfPath(pdfStem));
    if (!file || file->empty()) return CancelledMessage();
  }
  target.ownPdf = true;
  target.file = *file;
  target.printer = OwnPdfPrinter(*file);
  return std::nullopt;
}

// The document is started by QPainter::begin; its refusal is the printer's
// or the file's.
std::optional<std::string> BeginDocument(QPainter& painter, Target& target) {
  if (painter.begin(target.printer.get())) return std::nullopt;
  return target.ownPdf ? UnwritableMessage(target.file) : RefusedMessage(target.printerName);
}

// After the document has ended: did the output arrive?
std::optional<std::string> CheckDelivered(const Target& target, bool ended) {
  if (target.ownPdf) {
    const QFileInfo written(QString::fromStdString(target.file));
    if (!ended || !written.exists() || written.size() == 0) return NotWrittenMessage(target.file);
    return std::nullopt;
  }
  // Qt hands the spooled document to CUPS without telling whether the queue
  // took it; a queue that is gone has dropped it.
  if (!ended || !PrinterExists(target.printerName)) return DroppedMessage(target.printerName);
  return std::nullopt;
}

// --- The report's drawing surface ------------------------------------------

// Qt multiplies an absolute letter spacing by the device's resolution over
// the screen's; measure that factor on the device so that the font carries
// exactly the extra spacing asked for.
double LetterSpacingScale(const QFont& font, QPaintDevice* device) {
  constexpr double probe = 100;
  QFont plain = font;
  plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  QFont spaced = font;
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, probe);
  // A text, not a QChar: the single-character measure leaves the spacing out.
  const QString text = QStringLiteral("00");
  const double scale = (QFontMetricsF(spaced, device).horizontalAdvance(text) -
                        QFontMetricsF(plain, device).horizontalAdvance(text)) /
                       (probe * static_cast<double>(text.size()));
  return scale > 0 ? scale : 1;
}

QFont ReportFont(QPaintDevice* device) {
  QFont font(QString::fromUtf8(kReportFace));
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(static_cast<int>(kCellHeightTwips));  // painter units are twips
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  font.setKerning(false);
  font.setLetterSpacing(QFont::AbsoluteSpacing,
                        kExtraSpacingTwips / LetterSpacingScale(font, device));
  return font;
}

class QtPageSurface : public PageSurface {
 public:
  QtPageSurface(QPrinter& printer, QPainter& painter) : printer_(printer), painter_(painter) {}

  void StartPage() override {
    if (pages_ > 0) printer_.newPage();
    ++pages_;
    SetUp();
  }

  void DrawRun(const std::vector<PlacedCharacter>& run) override {
    for (const PlacedCharacter& c : run) {
      if (c.text == " " || c.text == "　") continue;  // blanks leave no ink
      painter_.drawText(QPointF(c.x, c.top + ascent_), QString::fromStdString(c.text));
    }
  }

 private:
  // Twips with the origin at the printable area's top-left, black text on a
  // transparent background, each character hung from the top of its cell.
  void SetUp() {
    const double scale = printer_.resolution() / kTwipsPerInch;
    painter_.resetTransform();
    painter_.scale(scale, scale);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setPen(Qt::black);
    painter_.setFont(ReportFont(&printer_));
    ascent_ = painter_.fontMetrics().ascent();
  }

  QPrinter& printer_;
  QPainter& painter_;
  int pages_ = 0;
  double ascent_ = 0;
};

double PrintableTwips(const QPrinter& printer, bool width) {
  const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
  return (width ? area.width() : area.height()) * kTwipsPerPoint;
}

}  // namespace

void InstallReportFaceSubstitution() {
  const QString face = QString::fromUtf8(kReportFace);
  if (QFont::substitutes(face).isEmpty()) QFont::insertSubstitution(face, QStringLiteral("IPAMincho"));
}

std::string DefaultPdfPath(const std::string& stem) {
  return QDir::home().filePath(QString::fromStdString(stem + ".pdf")).toStdString();
}

// --- PrintJob --------------------------------------------------------------

struct PrintJob::Open {
  Target target;
  QPainter painter;
  std::unique_ptr<QtPageSurface> surface;
  std::unique_ptr<PrinterTextLayout> layout;
};

PrintJob::PrintJob(PrinterSettings settings) : settings_(std::move(settings)) {}

PrintJob::~PrintJob() { CloseJob(); }

std::optional<std::string> PrintJob::SelectPrinterMode(std::string_view mode) {
  std::optional<std::string> message;
  if (open_ && mode != mode_) message = CloseJob();
  mode_ = std::string(mode);
  if (open_ && !open_->target.ownPdf && !PrinterExists(open_->target.printerName)) {
    const std::string name = open_->target.printerName;
    CloseJob();
    return VanishedOpenMessage(name);
  }
  return message;
}

std::optional<std::string> PrintJob::OpenJob() {
  auto open = std::make_unique<Open>();
  if (auto message = ChooseTarget(settings_, settings_.documentName, open->target)) return message;
  QPrinter& printer = *open->target.printer;
  printer.setDocName(QString::fromStdString(settings_.documentName));
  if (settings_.adjustPrinter) settings_.adjustPrinter(printer);
  if (auto message = BeginDocument(open->painter, open->target)) return message;
  open->surface = std::make_unique<QtPageSurface>(printer, open->painter);
  open->layout = std::make_unique<PrinterTextLayout>(PrintableTwips(printer, true),
                                                     PrintableTwips(printer, false));
  destination_ = open->target.Name();
  open_ = std::move(open);
  return std::nullopt;
}

std::optional<std::string> PrintJob::CloseJob() {
  if (!open_) return std::nullopt;
  const std::unique_ptr<Open> open = std::move(open_);
  const bool ended = open->painter.end();
  return CheckDelivered(open->target, ended);
}

std::optional<std::string> PrintJob::PrintReportLine(std::string_view text) {
  if (mode_ != "DC") return ModeMessage(mode_);
  if (!open_) {
    if (auto message = OpenJob()) return message;
  }
  open_->layout->PrintLine(text, *open_->surface);
  return std::nullopt;
}

std::optional<std::string> PrintJob::PrintReportLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (auto message = PrintReportLine(line)) return message;
  }
  return std::nullopt;
}

std::optional<std::string> PrintJob::Finish() { return CloseJob(); }

bool PrintJob::IsOpen() const { return open_ != nullptr; }

std::string PrintJob::Destination() const { return destination_; }

double PrintJob::PrintableWidthTwips() const {
  return open_ ? PrintableTwips(*open_->target.printer, true) : 0;
}

double PrintJob::PrintableHeightTwips() const {
  return open_ ? PrintableTwips(*open_->target.printer, false) : 0;
}

// --- Hard copy -------------------------------------------------------------

namespace {

constexpr char kHardCopyText[] = "ハードコピーのデータを印刷スプーラに送っています";
constexpr char kHardCopyCancel[] = "キャンセル";

// Keeps the window disabled and the progress box up for as long as it lives.
class HardCopyProgress {
 public:
  explicit HardCopyProgress(QWidget* window)
      : window_(window),
        box_(QString::fromUtf8(kHardCopyText), QString::fromUtf8(kHardCopyCancel), 0, 3, window) {
    box_.setObjectName(QStringLiteral("HardCopyProgress"));
    box_.setWindowTitle(window->windowTitle());
    box_.setMinimumDuration(0);
    box_.setAutoClose(false);
    box_.setAutoReset(false);
    box_.setValue(0);
    box_.show();
    window_->setEnabled(false);
    // The box lives as a window of its own over the disabled window; its
    // cancel button must still take clicks.
    box_.setEnabled(true);
    QCoreApplication::processEvents();
  }
  ~HardCopyProgress() {
    window_->setEnabled(true);
    box_.hide();
  }
  HardCopyProgress(const HardCopyProgress&) = delete;
  HardCopyProgress& operator=(const HardCopyProgress&) = delete;

  bool Cancelled() {
    QCoreApplication::processEvents();
    return box_.wasCanceled();
  }
  void Step(int value) { box_.setValue(value); }

  // The window as it draws itself now, without the box over it.
  QPixmap TakePicture() {
    box_.hide();
    window_->repaint();
    QCoreApplication::processEvents();
    QPixmap picture = window_->grab();
    box_.show();
    QCoreApplication::processEvents();
    return picture;
  }

 private:
  QWidget* window_;
  QProgressDialog box_;
};

bool DrewCleanly(QPainter& painter, const QPrinter& printer) {
  return painter.isActive() && printer.printerState() != QPrinter::Error;
}

}  // namespace

std::optional<std::string> HardCopy(QWidget* window, const PrinterSettings& settings) {
  Target target;
  const std::string documentName = settings.documentName + "-hardcopy";
  if (auto message = ChooseTarget(settings, documentName, target)) return message;
  QPrinter& printer = *target.printer;
  printer.setDocName(QString::fromStdString(documentName));
  if (settings.adjustPrinter) settings.adjustPrinter(printer);

  HardCopyProgress progress(window);
  // The document starts only once the picture is taken, so a cancel sends
  // nothing at all to the spooler.
  if (progress.Cancelled()) return std::nullopt;
  const QPixmap picture = progress.TakePicture();
  progress.Step(1);
  if (progress.Cancelled()) return std::nullopt;
  if (picture.isNull()) return GrabMessage();

  QPainter painter;
  if (auto message = BeginDocument(painter, target)) return message;
  // A form's picture is text and lines: no lossy compression.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  progress.Step(2);
  const HardCopyPlacement place =
      PlaceHardCopy(printer.resolution(), picture.width(), picture.height());
  painter.drawPixmap(QRect(place.x, place.y, place.width, place.height), picture);
  if (!DrewCleanly(painter, printer)) {
    painter.drawPixmap(QRect(place.fallbackX, place.fallbackY, place.fallbackWidth,
                             place.fallbackHeight),
                       picture);
    if (!DrewCleanly(painter, printer)) {
      painter.end();
      return PictureMessage();
    }
  }
  const bool ended = painter.end();
  progress.Step(3);
  return CheckDelivered(target, ended);
}

}  // namespace kettle
