#include "print/printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QSizeF>
#include <QTemporaryFile>
#include <QWidget>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "print/delivery.h"
#include "print/printer_layout.h"
#include "print/spooler.h"
#include "text/whole_file.h"

namespace kettle {

namespace {

constexpr char kReportFace[] = "ＭＳ 明朝";
constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20;
// The resolution Qt gives a high-resolution PDF printer.
constexpr int kPrinterDpi = 1200;

// --- Messages --------------------------------------------------------------

std::string Quoted(const std::string& name) { return "「" + name + "」"; }

std::string CancelledMessage() { return "PDFファイル名が指定されなかったので、印刷しませんでした"; }
std::string UnwritableMessage(const std::string& file) {
  return "PDFファイル" + Quoted(file) + "に書き込めないので、印刷しませんでした";
}
std::string ModeMessage(const std::string& mode) {
  return "出力モード" + Quoted(mode) + "では印刷できません";
}
std::string PictureMessage() { return "ハードコピーの画像を印刷できませんでした"; }
std::string GrabMessage() { return "ウィンドウの画像を取り込めませんでした"; }

// What a print is called in the messages about it.
constexpr char kReportWhat[] = "詳細計算印刷";
constexpr char kHardCopyWhat[] = "印刷";
constexpr char kLinesWhat[] = "確認の印刷";
// What a failed write of the run's job loses.
constexpr char kLostReports[] = "今回とそれまでの詳細計算印刷";

// --- The document's file ----------------------------------------------------

// A file the document is written into, every byte counted: Qt's PDF writer
// goes on silently past a failed write, so this device keeps the first
// error, the number of bytes written and their hash, so that what reached
// the disk can be read back (at most that many bytes) and compared before
// it takes the file's name. The document is written whole or not at all
// (text/whole_file.h): the file named is held (made empty if new) and
// locked while the job is open, so that a second job of this or another
// instance of the program is refused it, and the document replaces it only
// once it is complete and synced; after a failure an old file of that name
// stays as it was.
class CheckedFile : public QIODevice {
 public:
  ~CheckedFile() override { Discard(); }

  enum class Made { Open, InUse, Failed };

  // Starts writing `path`, unless another job holds it. Opening does not
  // wait on a FIFO without a reader.
  Made Create(const std::string& path, WholeFileWriter::Hold hold) {
    switch (file_.Open(path, hold)) {
      case WholeFileWriter::Opened::InUse:
        return Made::InUse;
      case WholeFileWriter::Opened::Failed:
        return Made::Failed;
      case WholeFileWriter::Opened::Open:
        break;
    }
    regular_ = file_.regular();
    if (!QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      file_.Discard();
      return Made::Failed;
    }
    return Made::Open;
  }

  // Nothing more is written.
  void CloseFile() {
    if (isOpen()) QIODevice::close();
  }

  // What was written, from the disk (a regular file only).
  std::optional<std::string> ReadBack() const {
    std::optional<std::string> bytes = file_.ReadBack(static_cast<std::size_t>(written_));
    if (!bytes || bytes->size() != written_ || Fnv1a(*bytes) != hash_) return std::nullopt;
    return bytes;
  }

  // The document in the file's place; a failure keeps its error.
  WholeFileWriter::Committed Commit() {
    CloseFile();
    const WholeFileWriter::Committed done = file_.Commit();
    if (done == WholeFileWriter::Committed::Failed && error_ == 0) {
      error_ = file_.failure() ? file_.failure()->error : EIO;
    }
    return done;
  }

  // Gives the document up: an old file stays, a file made for it goes.
  void Discard() {
    CloseFile();
    file_.Discard();
  }

  int error() const { return error_; }
  std::uint64_t written() const { return written_; }
  bool regular() const { return regular_; }

  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (error_ != 0) return -1;
    const std::string_view bytes(data, static_cast<std::size_t>(size));
    if (!file_.Write(bytes)) {
      error_ = file_.failure() ? file_.failure()->error : EIO;
      return -1;
    }
    hash_ = Fnv1a(bytes, hash_);
    written_ += static_cast<std::uint64_t>(size);
    return size;
  }

 private:
  WholeFileWriter file_;
  int error_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t hash_ = kFnvStart;
  bool regular_ = false;
};

// A spooled job is watched for this many tenths of a second; a job still on
// its way in a working queue after that is left to the spooler. The wait is
// said after the first second.
constexpr int kSpoolerPatience = kSpoolerWaitSeconds * 10;
constexpr int kSpoolerNotice = 10;

// --- Choosing the printer --------------------------------------------------

// A document to draw on, always written as PDF by Qt: into the file of the
// program's own PDF printer, or into a spool file that is handed to the
// system's queue as one job of our own at the end, so that the job's
// number, and with it its fate, is known.
struct Target {
  std::unique_ptr<CheckedFile> file = std::make_unique<CheckedFile>();
  std::unique_ptr<QPdfWriter> writer;
  QPageLayout layout;
  std::string documentName;
  bool ownPdf = false;
  bool named = false;  // the own PDF's file given in the settings, not asked
  std::string path;    // the file written: the own PDF, or the spool file
  std::string queue;   // system printer
  std::unique_ptr<QTemporaryFile> spool;

  std::string Name() const { return ownPdf ? path : queue; }
};

// The queue's default paper and its own printable area (its PPD's
// imageable area), not Qt's default paper and margins: Qt keeps its
// locale's paper and its margins wherever they exceed the printer's.
QPageLayout QueueLayout(const QPrinterInfo& info) {
  QPrinter probe(info, QPrinter::HighResolution);
  const QPageSize paper = info.defaultPageSize();
  if (paper.isValid()) probe.setPageSize(paper);
  QPageLayout layout = probe.pageLayout();
  layout.setMargins(layout.minimumMargins());
  return layout;
}

// The program's own PDF printer prints on the whole of an A4 sheet.
QPageLayout OwnPdfLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Point);
}

std::optional<std::string> ChooseTarget(const PrinterSettings& settings, const std::string& pdfStem,
                                        const std::function<bool(const std::string&)>& inUse,
                                        Target& target) {
  target.documentName = pdfStem;
  std::optional<std::string> file = settings.pdfFile;
  if (!file) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
      target.queue = info.printerName().toStdString();
      if (auto refused = JudgeQueue(QueryQueue(target.queue))) {
        return NotPrintedMessage(*refused, target.queue);
      }
      target.spool = std::make_unique<QTemporaryFile>(
          QDir::temp().filePath(QString::fromStdString(pdfStem) + QStringLiteral("-XXXXXX.pdf")));
      if (!target.spool->open()) return UnwritableMessage(target.spool->fileName().toStdString());
      target.path = target.spool->fileName().toStdString();
      target.layout = JobPageLayout(settings, info);
    } else {
      if (settings.askPdfFileName) {
        file = settings.askPdfFileName(DefaultPdfPath(pdfStem));
      }
      if (!file || file->empty()) return CancelledMessage();
      if (inUse && inUse(*file)) return PdfInUseMessage(*file);
    }
  }
  if (file) {
    target.ownPdf = true;
    target.named = settings.pdfFile.has_value();
    target.path = *file;
    target.layout = JobPageLayout(settings, QPrinterInfo());
  }
  return std::nullopt;
}

// The document is started by QPainter::begin on a writer of the file just
// made; a refusal of either is the file's.
std::optional<std::string> BeginDocument(QPainter& painter, Target& target) {
  // A file asked for in the dialog stands from the first report on (the
  // user is told it is written at the end); a file named for a batch run
  // is made only at the end, so that a run killed meanwhile leaves none.
  const CheckedFile::Made made = target.file->Create(
      target.path, target.named ? WholeFileWriter::Hold::IfThere : WholeFileWriter::Hold::Always);
  if (made == CheckedFile::Made::InUse) return PdfInUseMessage(target.path);
  if (made == CheckedFile::Made::Open) {
    target.writer = std::make_unique<QPdfWriter>(target.file.get());
    target.writer->setPageLayout(target.layout);
    target.writer->setResolution(kPrinterDpi);
    target.writer->setTitle(QString::fromStdString(target.documentName));
    target.writer->setCreator(QCoreApplication::applicationName());
    if (painter.begin(target.writer.get())) return std::nullopt;
  }
  return UnwritableMessage(target.path);
}

// After the document has ended: did the output arrive? The own PDF takes
// its file's name here; a spooled document is handed to its queue here and
// watched until the spooler settles it.
std::optional<std::string> CheckDelivered(Target& target, bool ended, std::string_view what,
                                          const SpoolerWait& wait) {
  CheckedFile& file = *target.file;
  file.CloseFile();
  const auto failed = [&] { return WriteFailedMessage(target.path, file.error(), what); };
  const auto notWritten = [&](bool replaced) {
    file.Discard();
    if (!target.ownPdf) return *UndeliveredMessage(Delivery::NoJob, target.queue, what);
    return replaced ? PdfReplacedMessage(target.path) : PdfNotWrittenMessage(target.path);
  };
  if (file.error() != 0) {
    file.Discard();
    return failed();
  }
  if (!ended) return notWritten(false);
  // A device or a pipe took what was written; there is nothing to read.
  if (!file.regular()) {
    if (file.Commit() != WholeFileWriter::Committed::Done) return failed();
    return std::nullopt;
  }
  const std::optional<std::string> written = file.ReadBack();
  if (!written) {
    file.Discard();
    return WriteFailedMessage(target.path, EIO, what);
  }
  if (written->empty()) return notWritten(false);
  if (!PdfCrossReferencesHold(*written)) return notWritten(true);
  if (!target.ownPdf) {
    // The spool file is read; the queue takes the bytes.
    file.Discard();
  } else {
    // Another file may have been put in its place while the job was open,
    // or another writer (another program) may have written into it: theirs
    // stays.
    switch (file.Commit()) {
      case WholeFileWriter::Committed::Done:
        return std::nullopt;
      case WholeFileWriter::Committed::Missing:
        return PdfNotWrittenMessage(target.path);
      case WholeFileWriter::Committed::Changed:
        return PdfReplacedMessage(target.path);
      case WholeFileWriter::Committed::Failed:
        return failed();
    }
  }
  const std::string& spooled = *written;
  const Submission job = SubmitPdf(target.queue, target.documentName,
                                   target.layout.pageSize().key().toStdString(), spooled);
  if (job.jobId == 0) {
    if (!job.spoolerError.empty()) {
      std::fprintf(stderr, "kettle-reboiler: %s: %s\n", target.queue.c_str(),
                   job.spoolerError.c_str());
    }
    return UndeliveredMessage(job.refusal, target.queue, what);
  }
  int polls = 0;
  const JobOutcome outcome = AwaitJob(target.queue, job.jobId, kSpoolerPatience, [&]() -> bool {
    if (++polls == kSpoolerNotice && wait.waiting) wait.waiting(SpoolerWaitMessage(target.queue));
    return !wait.keepWaiting || wait.keepWaiting();
  });
  return UndeliveredMessage(outcome.delivery, target.queue, what, outcome.why);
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
  QtPageSurface(QPdfWriter& printer, QPainter& painter) : printer_(printer), painter_(painter) {}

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

  QPdfWriter& printer_;
  QPainter& painter_;
  int pages_ = 0;
  double ascent_ = 0;
};

}  // namespace

QPageLayout JobPageLayout(const PrinterSettings& settings, const QPrinterInfo& queue) {
  QPageLayout layout = settings.pdfFile || queue.isNull() ? OwnPdfLayout() : QueueLayout(queue);
  if (settings.adjustLayout) settings.adjustLayout(layout);
  return layout;
}

QSizeF PrintableTwips(const QPageLayout& layout) {
  const QRectF area = layout.paintRect(QPageLayout::Point);
  return {area.width() * kTwipsPerPoint, area.height() * kTwipsPerPoint};
}

void InstallReportFaceSubstitution() {
  const QString face = QString::fromUtf8(kReportFace);
  if (QFont::substitutes(face).isEmpty())
    QFont::insertSubstitution(face, QStringLiteral("IPAMincho"));
}

std::string SpoolerWaitMessage(const std::string& printer) {
  return "プリンタ" + Quoted(printer) + "が印刷を終えるのを待っています（最長" +
         std::to_string(kSpoolerWaitSeconds) + "秒）";
}

std::string DefaultPdfPath(const std::string& stem) {
  return ProposedPdfPath(QDir::homePath().toStdString(), stem, [](const std::string& path) {
    return QFileInfo::exists(QString::fromStdString(path));
  });
}

// --- PrintJob --------------------------------------------------------------

struct PrintJob::Open {
  Target target;
  QPainter painter;
  std::unique_ptr<QtPageSurface> surface;
  std::unique_ptr<PrinterTextLayout> layout;
};

PrintJob::PrintJob(PrinterSettings settings) : settings_(std::move(settings)) {}

PrintJob::~PrintJob() { CloseJob({}); }

std::optional<std::string> PrintJob::SelectPrinterMode(std::string_view mode) {
  std::optional<std::string> message;
  if (open_ && mode != mode_) message = CloseJob({});
  mode_ = std::string(mode);
  if (message || !open_ || open_->target.ownPdf) return message;
  // A report is about to be asked for: the open job's queue must still be
  // there and take it, before the user is told it is printed.
  const std::string queue = open_->target.queue;
  const auto refused = JudgeQueue(QueryQueue(queue));
  if (!refused) return std::nullopt;
  if (*refused == Delivery::Gone) {
    DiscardJob();
    return QueueLostMessage(queue);
  }
  // The reports before stay in the job; the queue may take it by the end.
  return NotPrintedMessage(*refused, queue);
}

std::optional<std::string> PrintJob::OpenJob() {
  auto open = std::make_unique<Open>();
  if (auto message = ChooseTarget(settings_, settings_.documentName, nullptr, open->target)) {
    return message;
  }
  if (auto message = BeginDocument(open->painter, open->target)) return message;
  QPdfWriter& printer = *open->target.writer;
  open->surface = std::make_unique<QtPageSurface>(printer, open->painter);
  const QSizeF area = PrintableTwips(printer.pageLayout());
  open->layout = std::make_unique<PrinterTextLayout>(area.width(), area.height());
  destination_ = open->target.Name();
  open_ = std::move(open);
  return std::nullopt;
}

std::optional<std::string> PrintJob::CloseJob(const SpoolerWait& wait) {
  if (!open_) return std::nullopt;
  const std::unique_ptr<Open> open = std::move(open_);
  const bool ended = open->painter.end();
  return CheckDelivered(open->target, ended, kReportWhat, wait);
}

void PrintJob::DiscardJob() {
  if (!open_) return;
  const std::unique_ptr<Open> open = std::move(open_);
  open->painter.end();
  open->target.file->Discard();
}

bool PrintJob::WritesTo(const std::string& file) const {
  if (!open_ || !open_->target.ownPdf) return false;
  std::error_code error;
  return std::filesystem::equivalent(file, open_->target.path, error);
}

std::optional<std::string> PrintJob::PrintReportLine(std::string_view text) {
  if (mode_ != "DC") return ModeMessage(mode_);
  if (!open_) {
    if (auto message = OpenJob()) return message;
  }
  open_->layout->PrintLine(text, *open_->surface);
  // Told at the report whose output did not reach the disk, not only at
  // the end; the job is given up, as it can no longer be whole.
  if (const int error = open_->target.file->error()) {
    const std::string file = open_->target.path;
    DiscardJob();
    return WriteFailedMessage(file, error, kLostReports);
  }
  return std::nullopt;
}

std::optional<std::string> PrintJob::PrintReportLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (auto message = PrintReportLine(line)) return message;
  }
  return std::nullopt;
}

std::optional<std::string> PrintJob::Finish(const SpoolerWait& wait) { return CloseJob(wait); }

bool PrintJob::IsOpen() const { return open_ != nullptr; }

std::string PrintJob::Destination() const { return destination_; }

// --- Lines alone -----------------------------------------------------------

std::optional<std::string> PrintLinesAlone(const std::vector<std::string>& lines,
                                           const PrinterSettings& settings,
                                           const PrintJob* reportJob, const SpoolerWait& wait) {
  Target target;
  const auto inUse = [reportJob](const std::string& file) {
    return reportJob != nullptr && reportJob->WritesTo(file);
  };
  if (auto message = ChooseTarget(settings, settings.documentName + "-checks", inUse, target)) {
    return message;
  }
  QPainter painter;
  if (auto message = BeginDocument(painter, target)) return message;
  QPdfWriter& printer = *target.writer;
  QtPageSurface surface(printer, painter);
  const QSizeF area = PrintableTwips(printer.pageLayout());
  PrinterTextLayout layout(area.width(), area.height());
  for (const std::string& line : lines) layout.PrintLine(line, surface);
  const bool ended = painter.end();
  return CheckDelivered(target, ended, kLinesWhat, wait);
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

  // The window as it draws itself now. Its own drawing, never the screen's
  // pixels: the box over it stays up. (Taken down for the while and shown
  // again, under fluxbox at a desktop's scaling it was shown while its
  // unmapping was still on the way, and Qt said so on the error output.)
  QPixmap TakePicture(const WindowPicture& take) {
    window_->repaint();
    QCoreApplication::processEvents();
    QPixmap picture = take ? take() : window_->grab();
    QCoreApplication::processEvents();
    return picture;
  }

 private:
  QWidget* window_;
  QProgressDialog box_;
};

bool DrewCleanly(const QPainter& painter) { return painter.isActive(); }

}  // namespace

std::optional<std::string> HardCopy(QWidget* window, const PrinterSettings& settings,
                                    const PrintJob* reportJob, const WindowPicture& picture) {
  Target target;
  const std::string documentName = settings.documentName + "-hardcopy";
  const auto inUse = [reportJob](const std::string& file) {
    return reportJob != nullptr && reportJob->WritesTo(file);
  };
  if (auto message = ChooseTarget(settings, documentName, inUse, target)) return message;
  HardCopyProgress progress(window);
  // The document starts only once the picture is taken, so a cancel sends
  // nothing at all to the spooler.
  if (progress.Cancelled()) return std::nullopt;
  const QPixmap taken = progress.TakePicture(picture);
  progress.Step(1);
  if (progress.Cancelled()) return std::nullopt;
  if (taken.isNull()) return GrabMessage();

  QPainter painter;
  if (auto message = BeginDocument(painter, target)) return message;
  const QPdfWriter& printer = *target.writer;
  // A form's picture is text and lines: no lossy compression.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  progress.Step(2);
  const HardCopyPlacement place =
      PlaceHardCopy(printer.resolution(), taken.width(), taken.height());
  painter.drawPixmap(QRect(place.x, place.y, place.width, place.height), taken);
  if (!DrewCleanly(painter)) {
    painter.drawPixmap(
        QRect(place.fallbackX, place.fallbackY, place.fallbackWidth, place.fallbackHeight), taken);
    if (!DrewCleanly(painter)) {
      painter.end();
      return PictureMessage();
    }
  }
  const bool ended = painter.end();
  progress.Step(3);
  // Waiting for the spooler's word keeps the box up; a cancel then leaves
  // the job to the spooler and says nothing.
  bool cancelled = false;
  SpoolerWait wait;
  wait.keepWaiting = [&] {
    cancelled = cancelled || progress.Cancelled();
    return !cancelled;
  };
  auto message = CheckDelivered(target, ended, kHardCopyWhat, wait);
  return cancelled ? std::nullopt : message;
}

}  // namespace kettle
