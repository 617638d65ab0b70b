// --properties: the water tables, a component or mixture of the library at
// one saturated state, or the library's list.
#include <string>
#include <variant>

#include "cli/run_modes.h"
#include "cli/water_table.h"

namespace kettle::cli {

int Properties(const Options& o, Output& out, Output& err) {
  if (*o.properties == "--list") {
    out << ComponentList(o.format);
    return kCliPrinted;
  }
  if (*o.properties != "water") {
    const FluidTableText set =
        FluidTable(*o.properties, o.at, o.atPressure, o.sampleSi, o.format, o.lang);
    if (!set.error.empty()) {
      err << kProgram << ": " << set.error << '\n';
      return kCliUsageError;
    }
    out << set.out;
    return kCliPrinted;
  }
  const std::variant<WaterTableState, std::string> state =
      o.at ? WaterTableAt(*o.at, o.sampleSi) : WaterTableAtPressure(*o.atPressure, o.sampleSi);
  if (auto* error = std::get_if<std::string>(&state)) {
    err << kProgram << ": " << *error << '\n';
    return kCliUsageError;
  }
  out << WaterTable(std::get<WaterTableState>(state), o.format, o.lang);
  return kCliPrinted;
}

}  // namespace kettle::cli
