// kettle-calc's print module (print/print_module.h), loaded when --pdf or
// --plot asks for it, so that every other run starts without Qt.
#pragma once

#include <string>
#include <variant>

#include "print/print_module.h"

namespace kettle {

// The module beside the running program (the build folder), else in the
// library folder of its installation (<prefix>/bin/../<libdir>/kettle-reboiler).
// On failure: the message line, naming what was tried.
std::variant<const PrintModule*, std::string> LoadPrintModule();

}  // namespace kettle
