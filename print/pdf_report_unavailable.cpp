// Built without Qt: there is no printer path to write a PDF with.
#include "print/pdf_report.h"

namespace kettle {

std::optional<std::string> WritePdfReport(const std::vector<std::string>&, const std::string&,
                                          const std::string&) {
  return "this kettle-calc was built without printing (KETTLE_BUILD_GUI=OFF); --pdf is not "
         "available";
}

}  // namespace kettle
