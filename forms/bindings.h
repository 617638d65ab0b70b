// The controls the program addresses, form by form, in the order the
// start-up sequence takes a handle on each. A control listed twice (EDIT23,
// TEXT33) serves two roles; both handles are the same control.
#pragma once

#include <span>
#include <string_view>

#include "forms/form_table.h"

namespace kettle {

struct ControlBinding {
  FormId form;
  std::string_view name;
};

std::span<const ControlBinding> ControlBindings();

}  // namespace kettle
