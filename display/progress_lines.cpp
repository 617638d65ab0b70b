#include "display/progress_lines.h"

#include "text/numtext.h"

namespace kettle {

std::array<std::string, 3> ProgressLines(const ProgressStep& step) {
  return {FormatPictureLine("    QK   =#######.###", {SingleValue(step.Qk)}),
          FormatPictureLine("    QO   =#######.###", {SingleValue(step.Qs)}),
          FormatPictureLine("    QK/QO=##.#####", {DoubleValue(step.ratio)})};
}

CalcHooks ProgressRows::Hooks(std::function<void()> keepAlive) {
  CalcHooks hooks;
  hooks.progress = [this](const ProgressStep& step) { unwritten_ = step; };
  hooks.keepAlive = [this, keepAlive = std::move(keepAlive)] {
    Write();
    if (keepAlive) keepAlive();
  };
  return hooks;
}

void ProgressRows::Write() {
  if (!unwritten_) return;
  const ProgressStep step = *unwritten_;
  unwritten_.reset();
  int row = kFirstRow;
  for (const std::string& line : ProgressLines(step)) {
    surface_.MoveCursor(0, row++);
    surface_.WriteLine(line);
  }
}

}  // namespace kettle
