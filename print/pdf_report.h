// Batch printing: the lines of a report written into a PDF file through the
// same print job as the program's, on the program's own PDF printer, with
// nothing asked. For kettle-calc --pdf.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kettle {

// std::nullopt when the file was written; otherwise the message line of the
// print job (or why printing is not available in this build).
std::optional<std::string> WritePdfReport(const std::vector<std::string>& lines,
                                          const std::string& file, const std::string& documentName);

}  // namespace kettle
