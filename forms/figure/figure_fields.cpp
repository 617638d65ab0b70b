#include "forms/figure/figure_fields.h"

namespace kettle {

std::vector<ControlDesc> FigureFields() {
  std::vector<ControlDesc> fields;
  for (const ControlDesc& c : ResultFormDesc().controls) {
    if (c.y < kFigureHeight) fields.push_back(c);
  }
  return fields;
}

}  // namespace kettle
