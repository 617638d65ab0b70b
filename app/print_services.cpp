#include "app/print_services.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "app/form_widget.h"
#include "app/program_end.h"
#include "app/result_display.h"
#include "app/start_date.h"

namespace kettle {

PrinterSettings ProgramPrinterSettings(QWidget* parent) {
  PrinterSettings settings;
  settings.documentName =
      QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
  QPointer<QWidget> owner(parent);
  settings.askPdfFileName = [owner](const std::string& offered) -> std::optional<std::string> {
    const QString file = QFileDialog::getSaveFileName(
        owner.data(), QString::fromUtf8("PDFファイルに印刷"), QString::fromStdString(offered),
        QString::fromUtf8("PDF (*.pdf)"));
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
  };
  return settings;
}

std::function<void()> PrintJobFinisher(PrintJob& job) {
  return [&job] {
    if (auto message = job.Finish()) std::fprintf(stderr, "kettle-reboiler: %s\n", message->c_str());
  };
}

PrintMenuServices MakePrintServices(HandlerContext& ctx, PrintJob& job, const DesignCase& dc,
                                    std::optional<DampedRetry> retry,
                                    std::pair<std::string, std::string> names) {
  // The names as the table last read them, shared by the services.
  auto shown = std::make_shared<std::pair<std::string, std::string>>(std::move(names));
  PrintMenuServices s;
  s.hardCopyInputForm = [&ctx, &job] { return HardCopy(ctx.forms.mainForm, job.Settings()); };
  s.hardCopyResultForm = [&ctx, &job] { return HardCopy(ctx.forms.resultForm, job.Settings()); };
  s.printReport = [&job](const std::vector<std::string>& lines) -> std::optional<std::string> {
    if (auto message = job.SelectPrinterMode("DC")) return message;
    return job.PrintReportLines(lines);
  };
  s.showScreenTable = [&ctx, &dc, retry, shown](bool withNames) {
    *shown = ShowScreenTable(ctx, dc, withNames, retry);
  };
  s.fluidNames = [shown] { return *shown; };
  s.today = [&ctx] { return ShortDateText(ctx.today()); };
  s.endProgram = [&ctx] { ctx.programEnd.EndFromHandler(0); };
  return s;
}

}  // namespace kettle
