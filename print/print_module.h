// What kettle-calc finds in its print module, the one part of it that
// loads Qt: the text, csv and json paths start without it, and --pdf and
// --plot load it at run time. The module exports one C function,
// kKettlePrintModuleEntry, returning this table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "print/plot.h"

namespace kettle {

struct PrintModule {
  std::optional<std::string> (*writePdfReport)(const std::vector<std::string>& lines,
                                               const std::string& file,
                                               const std::string& documentName);
  std::optional<std::string> (*writePlot)(const PlotData& data, const std::string& file);
};

inline constexpr const char* kKettlePrintModuleEntry = "kettle_print_module";
// The module's file name; kettle-calc looks beside itself and then in its
// installed library folder.
inline constexpr const char* kKettlePrintModuleFile = "kettle-calc-print.so";

}  // namespace kettle
