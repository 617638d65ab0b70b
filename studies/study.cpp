#include "studies/study.h"

#include "calc/input_fields.h"
#include "text/numtext.h"

namespace kettle {

PlotData StudyPlotFrame(const RatedCase& first, bool si) {
  PlotData d;
  d.title = first.name;
  if (!first.texts.edit[kTubeFluidNameEdit].empty() ||
      !first.texts.edit[kShellFluidNameEdit].empty()) {
    d.title +=
        ": " + first.texts.edit[kTubeFluidNameEdit] + " / " + first.texts.edit[kShellFluidNameEdit];
  }
  d.xLabel = first.varied.empty() ? "" : first.varied.front().first;
  // The x axis is in the study's units, as the input's column is.
  if (const InputField* f = first.varied.empty() ? nullptr : FindInputField(d.xLabel)) {
    const std::string_view unit = ColumnUnit(*f->unit, si);
    if (!unit.empty()) d.xLabel += " [" + std::string(unit) + "]";
  }
  d.dutyUnit = ShownUnit(ShownResultNamed("Qk"), si);
  d.overallUnit = ShownUnit(ShownResultNamed("KO"), si);
  d.wallUnit = ShownUnit(ShownResultNamed("Tw"), si);
  return d;
}

std::string StudyPlotCurve(const RatedCase& r) {
  return r.varied.size() > 1 ? r.varied.back().first + " = " + r.varied.back().second : "";
}

PlotPoint StudyPlotPoint(const StudyRow& row) {
  const RatedCase& r = row.r;
  PlotPoint p;
  p.x = r.varied.empty() ? 0 : static_cast<double>(ReadNumber(r.varied.front().second).value);
  const InputField* f = r.varied.empty() ? nullptr : FindInputField(r.varied.front().first);
  if (f != nullptr && f->unit != &typed::kOptionCode && row.typedSi != row.si) {
    p.x = static_cast<float>(InOtherSystem(*f->unit, p.x, row.si));
  }
  if (Rated(row)) {
    p.duty = row.shown.Qk;
    p.overall = row.shown.KO;
    p.wall = row.shown.Tw;
  } else {
    p.message = r.outcome.lines.empty() ? EndName(r.outcome.end) : r.outcome.lines.front();
  }
  return p;
}

}  // namespace kettle
