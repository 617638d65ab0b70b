#include "tests/print/cups_pdf_out.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <chrono>
#include <regex>
#include <sstream>

#include "tests/print/pdf_readback.h"

namespace kettle::testing {

namespace {

std::optional<std::string> NewestFile(const std::string& folder, const std::string& title) {
  const QDir dir(QString::fromStdString(folder));
  const QString suffix = QString::fromStdString("-" + title + ".pdf");
  std::optional<std::string> newest;
  QDateTime newestTime;
  for (const QFileInfo& file : dir.entryInfoList({"job_*.pdf"}, QDir::Files)) {
    if (!file.fileName().endsWith(suffix)) continue;
    // "job_<n>-<title>.pdf": nothing but the job number before the title.
    const QString number = file.fileName().mid(4, file.fileName().size() - 4 - suffix.size());
    bool isNumber = false;
    number.toInt(&isNumber);
    if (!isNumber) continue;
    if (!newest || file.lastModified() > newestTime) {
      newest = file.absoluteFilePath().toStdString();
      newestTime = file.lastModified();
    }
  }
  return newest;
}

}  // namespace

std::optional<CupsPdfQueue> CupsPdfQueue::FromEnvironment() {
  const QByteArray name = qgetenv("KETTLE_CUPS_QUEUE");
  const QByteArray folder = qgetenv("KETTLE_CUPS_PDF_OUT");
  if (name.isEmpty() || folder.isEmpty()) return std::nullopt;
  return CupsPdfQueue{name.toStdString(), folder.toStdString()};
}

std::optional<std::string> CupsPdfQueue::WaitForFile(const std::string& title) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto file = NewestFile(folder, title)) {
      if (PdfPageCount(*file)) return file;  // ghostscript has finished it
    }
    QThread::msleep(100);
  }
  return std::nullopt;
}

std::string CupsPdfQueue::LastQueueOf(const std::string& title) const {
  const auto file = NewestFile(folder, title);
  if (!file) return "";
  std::smatch m;
  static const std::regex jobNumber(R"(/job_([0-9]+)-[^/]*$)");
  if (!std::regex_search(*file, m, jobNumber)) return "";
  const std::string id = m[1];
  const CommandResult jobs = RunCommand("lpstat -W completed -o");
  const std::regex row("^(\\S+)-" + id + "\\s");
  std::istringstream lines(jobs.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, m, row)) return m[1];
  }
  return "";
}

bool CupsPdfQueue::AddQueue(const std::string& queue) const {
  const CommandResult model = RunCommand("lpinfo -m | awk '/CUPS-PDF_opt\\.ppd/ {print $1; exit}'");
  std::string ppd = model.output;
  while (!ppd.empty() && (ppd.back() == '\n' || ppd.back() == ' ')) ppd.pop_back();
  if (model.status != 0 || ppd.empty()) return false;
  // Same backend configuration as the test queue: same folder, same names.
  return RunCommand("lpadmin -p " + ShellQuoted(queue) + " -E -v " +
                    ShellQuoted("cups-pdf:/" + name) + " -m " + ShellQuoted(ppd) +
                    " -o pdftops-renderer-default=pdftocairo -o Label=1 -o TitlePref=1")
             .status == 0;
}

bool CupsPdfQueue::RemoveQueue(const std::string& queue) const {
  return RunCommand("lpadmin -x " + ShellQuoted(queue)).status == 0;
}

}  // namespace kettle::testing
