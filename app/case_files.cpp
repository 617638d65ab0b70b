#include "app/case_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "app/case_opening.h"
#include "app/check_window.h"
#include "app/form_widget.h"
#include "app/handlers.h"
#include "app/press_queue.h"
#include "app/qt_text.h"
#include "app/report_window.h"
#include "cases/case_conversion.h"
#include "cases/case_file.h"
#include "text/whole_file.h"

namespace kettle {
namespace {

std::string BaseName(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

std::string FolderOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

// What a path that is no regular file is, in the refusal's words.
std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}

}  // namespace

CaseFileOutcome ReadRegularCaseFile(const std::string& path) {
  const auto refuse = [&](const std::string& why) -> CaseFileOutcome {
    return CaseFileError{path, 0, why};
  };
  const auto failed = [&](int error) {
    return refuse("cannot read: " + std::generic_category().message(error));
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    // A socket cannot be opened at all; say what it is.
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      return refuse("not a regular file (" + KindOf(info.st_mode) + ")");
    }
    return failed(error);
  }
  struct stat info {};
  std::string content;
  int error = 0;
  if (fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return refuse("not a regular file (" + KindOf(info.st_mode) + ")");
  } else if (static_cast<std::uint64_t>(info.st_size) > kMaxCaseFileBytes) {
    ::close(fd);
    return refuse("larger than 16 MiB");
  } else {
    // At most one byte over the limit, should the file grow meanwhile.
    content.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    while (got < content.size()) {
      const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    content.resize(got);
  }
  ::close(fd);
  if (error != 0) return failed(error);
  if (content.size() > kMaxCaseFileBytes) return refuse("larger than 16 MiB");
  return ParseCaseFile(content, path);
}

AskCaseFile CaseFileDialog(QWidget* parent) {
  return [parent](CaseDialog kind, const std::string& folder) -> std::optional<std::string> {
    const bool save = kind == CaseDialog::Save;
    QFileDialog dialog(parent, FromUtf8(save ? "ケースを保存" : "ケースを開く"),
                       QString::fromStdString(folder), FromUtf8("ケースファイル (*.case)"));
    // Qt's own dialog, so that its texts are the program's own Japanese.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("case"));
    dialog.setLabelText(QFileDialog::LookIn, FromUtf8("場所:"));
    dialog.setLabelText(QFileDialog::FileName, FromUtf8("ファイル名:"));
    dialog.setLabelText(QFileDialog::FileType, FromUtf8("ファイルの種類:"));
    dialog.setLabelText(QFileDialog::Accept, FromUtf8(save ? "保存" : "開く"));
    dialog.setLabelText(QFileDialog::Reject, FromUtf8("キャンセル"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  };
}

AskConversion CaseConversionDialog(QWidget* parent) {
  return [parent](const std::string& question) {
    QMessageBox box(QMessageBox::Question, FromUtf8(kCaseConversionTitle),
                    QString::fromStdString(question), QMessageBox::NoButton, parent);
    QPushButton* convert = box.addButton(FromUtf8(kConvertAndOpen), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(FromUtf8(kCancelOpening), QMessageBox::RejectRole);
    box.setDefaultButton(convert);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == convert;
  };
}

CaseFiles::CaseFiles(HandlerContext& ctx, PressQueue& queue, AskCaseFile ask, std::string folder,
                     const std::string& recoveryFolder)
    : ctx_(ctx),
      queue_(queue),
      ask_(std::move(ask)),
      askConversion_(CaseConversionDialog(ctx.forms.mainForm)),
      folder_(std::move(folder)),
      // As FolderOf gives a folder, to be compared with it.
      recoveryFolder_(QDir::cleanPath(QString::fromStdString(recoveryFolder)).toStdString()) {}

bool ProgramBusy(const PressQueue& queue, const ReportWindow& report) {
  return queue.running() || report.waiting() != ReportWindow::Wait::None;
}

void SayWhenFree(PressQueue& queue, ReportWindow& report, std::string line) {
  // During a wait (the print menu) the line is said at once, at the key
  // press (the Report window keeps the answer line below it); during a
  // calculation once the handler has ended, so that the progress rows stay.
  if (report.waiting() == ReportWindow::Wait::None && queue.running()) {
    queue.Press([&report, line = std::move(line)] { report.WriteMessage(line); });
    return;
  }
  report.WriteMessage(line);
}

bool CaseFiles::Busy() const { return ProgramBusy(queue_, ctx_.report); }

void CaseFiles::Say(std::string line) { SayWhenFree(queue_, ctx_.report, std::move(line)); }

void CaseFiles::AskAndOpen() {
  if (Busy()) return Say(std::string(kCaseBusy));
  const bool recover = !last_ && HoldsRecoveryCase(recoveryFolder_);
  if (auto path = ask_(CaseDialog::Open, recover ? recoveryFolder_ : folder_)) Open(*path);
}

void CaseFiles::AskAndSave() {
  if (Busy()) return Say(std::string(kCaseBusySave));
  if (auto path = ask_(CaseDialog::Save, folder_)) Save(WithCaseSuffix(*path));
}

std::optional<FormTexts> CaseFiles::Read(const std::string& path) {
  CaseFileOutcome read = ReadRegularCaseFile(path);
  if (auto* error = std::get_if<CaseFileError>(&read)) {
    error->file = BaseName(path);
    Say(CaseNotOpenedLine(error->Text()));
    return std::nullopt;
  }
  return std::get<FormTexts>(read);
}

void CaseFiles::Open(const std::string& path) {
  if (Busy()) return Say(std::string(kCaseBusy));
  if (ctx_.forms.unitDialog->isVisible() || pending_) return Say(std::string(kCaseBeforeUnits));
  if (auto texts = Read(path)) {
    OpenTexts(*texts, BaseName(path), true);
    if (FolderOf(path) != recoveryFolder_) folder_ = FolderOf(path);
  }
}

void CaseFiles::OpenTexts(const FormTexts& texts, const std::string& name, bool withNames) {
  const bool siRun = SiUnits(ctx_);
  const bool convert = CaseOfOtherUnitSystem(texts, siRun);
  const bool siCase = convert != siRun;
  if (convert && !askConversion_(CaseConversionQuestion(name, siCase))) {
    return Say(CaseNotConvertedLine(name, siCase));
  }
  const FormTexts opened = convert ? ConvertedCase(texts, siRun) : texts;
  std::variant<CaseOpening, std::string> opening = OpenCaseTexts(opened, siRun, withNames);
  if (auto* refusal = std::get_if<std::string>(&opening)) return Say(*refusal);
  const CaseOpening& o = std::get<CaseOpening>(opening);
  for (const ControlText& w : o.writes) ctx_.handles.SetText(w.form, w.control, w.text);
  for (const std::string& button : o.enable) ctx_.handles.Enable(kMain, button);
  // The case's check keys (none when it gives none) for the checks and the next save.
  if (ctx_.checks != nullptr) ctx_.checks->caseKeys() = opened.check;
  // As the forms show it, so that what opening leaves out (the unit system)
  // or a field shortens is no change; a converted case is not its file's
  // texts, so it stands changed against them until it is saved.
  last_ = UnsavedCase{name, convert ? texts : FormsTexts()};
  Say(convert ? CaseConvertedLine(name, siCase) : CaseOpenedLine(name));
}

FormTexts CaseFiles::FormsTexts() const {
  FormTexts texts = CaseTextsOfForms(
      [this](FormId form, std::string_view control) { return ctx_.handles.Text(form, control); });
  if (ctx_.checks != nullptr) texts.check = ctx_.checks->caseKeys();
  return texts;
}

std::optional<UnsavedCase> CaseFiles::Unsaved() const {
  if (!last_) return std::nullopt;
  UnsavedCase now{last_->name, FormsTexts()};
  if (now.texts.edit == last_->texts.edit) return std::nullopt;
  return now;
}

void CaseFiles::Save(const std::string& path) {
  if (Busy()) return Say(std::string(kCaseBusySave));
  FormTexts texts = FormsTexts();
  std::string content;
  try {
    content = WriteCaseFile(texts, kSavedCaseHeading);
  } catch (const std::invalid_argument& error) {
    return Say(CaseNotSavedLine(error.what()));
  }
  // Written whole and synced before it replaces the old case, which
  // stays as it was after any failure (a full disk among them).
  const bool existed = QFileInfo(QString::fromStdString(path)).isFile();
  if (const std::optional<WriteFailure> failed = WriteWholeFile(path, content)) {
    return Say(CaseWriteFailedLine(BaseName(path), failed->error, existed));
  }
  folder_ = FolderOf(path);
  last_ = UnsavedCase{BaseName(path), std::move(texts)};
  Say(CaseSavedLine(BaseName(path)));
}

void CaseFiles::OpenAfterUnitDialog(const std::string& path) {
  std::optional<FormTexts> texts = Read(path);
  if (!texts) return;
  folder_ = FolderOf(path);
  for (const int name : {kTubeFluidNameEdit, kShellFluidNameEdit}) {
    const std::string& text = texts->edit[static_cast<std::size_t>(name)];
    if (!text.empty()) ctx_.handles.SetText(kDialog, EditName(name), text);
  }
  if (const std::optional<bool> si = CaseUnitSystem(*texts)) {
    // As the user's press would: through the button, so its handler is queued.
    auto* button = ctx_.forms.unitDialog->findChild<QAbstractButton*>(
        QString::fromLatin1(*si ? "BUTTON11" : "BUTTON10"));
    if (button != nullptr) button->click();
  }
  pending_ = std::move(texts);
  pendingName_ = BaseName(path);
}

void CaseFiles::AfterUnitDialog() {
  if (!pending_) return;
  const FormTexts texts = std::move(*pending_);
  pending_.reset();
  // The names stand in the dialog already, as the user left them.
  OpenTexts(texts, pendingName_, false);
}

}  // namespace kettle
