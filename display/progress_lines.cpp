#include "display/progress_lines.h"

#include "text/numtext.h"

namespace kettle {

std::array<std::string, 3> ProgressLines(const ProgressStep& step) {
  return {FormatPictureLine("    QK   =#######.###", {SingleValue(step.Qk)}),
          FormatPictureLine("    QO   =#######.###", {SingleValue(step.Qs)}),
          FormatPictureLine("    QK/QO=##.#####", {DoubleValue(step.ratio)})};
}

}  // namespace kettle
