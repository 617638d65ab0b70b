#include "app/result_display.h"

#include <QLabel>
#include <QLineEdit>

#include "app/check_window.h"
#include "app/figure_picture.h"
#include "app/form_widget.h"
#include "app/handlers.h"
#include "app/qt_text.h"
#include "app/report_window.h"
#include "calc/check_inputs.h"
#include "display/heat_flux_text.h"
#include "display/result_form.h"
#include "display/screen_table.h"
#include "display/shell_checks_text.h"

namespace kettle {

namespace {

std::string FluidName(const HandlerContext& ctx, const char* name) {
  const auto* field = ctx.forms.unitDialog->findChild<QLineEdit*>(QString::fromLatin1(name));
  return field == nullptr ? std::string() : field->text().toStdString();
}

// Below the grid's lower bar (y 539 to 546), across the grid's width; no
// control of the form lies there.
constexpr QRect kHeatFluxPlace(63, 551, 460, 18);

void ShowHeatFlux(FormWidget& form, const DesignCase& dc) {
  auto* label = form.findChild<QLabel*>(QString::fromLatin1(kHeatFluxLabelName));
  if (label == nullptr) {
    label = new QLabel(&form);
    label->setObjectName(QString::fromLatin1(kHeatFluxLabelName));
    label->setGeometry(kHeatFluxPlace);
    label->setAutoFillBackground(false);
    form.KeepInClientArea(kHeatFluxPlace);
    label->setToolTip(FromUtf8("右クリック：蒸気空間と沸騰係数の確認"));
  }
  const std::optional<HeatFluxText> flux = MakeHeatFluxText(dc);
  if (!flux) {
    label->hide();
    return;
  }
  label->setText(QString::fromStdString(flux->text));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, flux->overLimit ? QColor(Qt::red) : QColor(Qt::black));
  label->setPalette(palette);
  label->show();
}

}  // namespace

void ShowResultForm(HandlerContext& ctx, const DesignCase& dc) {
  ctx.handles.Disable(kMain, "BUTTON1");
  // The results come to the front, above MAINFORM, whose rectangle would
  // hide them; the keys the user types for the print menu reach its answer
  // line from any window of the program.
  FormWidget& resultForm = *ctx.forms.Get(kResult);
  resultForm.show();
  resultForm.raise();
  resultForm.activateWindow();
  ctx.figure.Load(kFigureFileName);
  resultForm.update();
  for (const auto& [control, text] : ResultFormTexts(dc)) {
    ctx.handles.SetText(kResult, control, text);
  }
  ShowHeatFlux(resultForm, dc);
  if (ctx.checks != nullptr) {
    ctx.checks->SetLines(
        ShellCheckLines(dc, ReadCheckInputs(ctx.checks->caseKeys(), UsesSiUnits(dc))));
  }
}

std::pair<std::string, std::string> ShowScreenTable(HandlerContext& ctx, const DesignCase& dc,
                                                    bool withNames, const CalcOutcome& calc) {
  std::pair<std::string, std::string> names{FluidName(ctx, "EDIT90"), FluidName(ctx, "EDIT91")};
  for (const std::string& line :
       ScreenTableLines(dc, withNames, names.first, names.second, calc.retry, calc.search)) {
    ctx.report.WriteLine(line);
  }
  for (std::string_view button : kRunLockedButtons) ctx.handles.Disable(kMain, button);
  return names;
}

}  // namespace kettle
