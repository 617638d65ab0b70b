// The progress rows of a sensible-heat calculation: rows 6, 7 and 8 of the
// Report window, rewritten at every outer step. No windows.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "calc/model.h"
#include "text/text_surface.h"

namespace kettle {

// Qk and Qs as single values, the ratio as a double value:
//   {150158.922f, 150159.031f, 0.99999928} -> {"    QK   = 150158.922",
//                                              "    QO   = 150159.031",
//                                              "    QK/QO= 1.00000"}
//   {1e8f, 5e7f, 2.0}                       -> {"    QK   =% 1E+08",
//                                              "    QO   =% 5E+07",
//                                              "    QK/QO= 2.00000"}
//   {1e6f, 1e-11f, 1e17}                    -> {"    QK   =1000000.000",
//                                              "    QO   =      0.000",
//                                              "    QK/QO=% 1D+017"}
std::array<std::string, 3> ProgressLines(const ProgressStep& step);

// The progress rows of one calculation on a surface, as far as anyone can
// see them: a row written between two turns of the window's event loop is
// never painted, so each step is only kept, and the rows of the last step
// are written before the windows are served (keepAlive) and when the
// calculation has ended (Write). The surface so ends as if every step had
// been written, at a cost that no longer grows with the steps: an outlet
// search can take millions, and writing each cost seconds.
class ProgressRows {
 public:
  // Row of the first line.
  static constexpr int kFirstRow = 6;

  explicit ProgressRows(TextSurface& surface) : surface_(surface) {}

  // The hooks of the calculation: `keepAlive` is called after the rows are
  // brought up to date.
  CalcHooks Hooks(std::function<void()> keepAlive);

  // Writes the rows of the last step kept, unless written already.
  void Write();

 private:
  TextSurface& surface_;
  std::optional<ProgressStep> unwritten_;
};

}  // namespace kettle
