// --convert si|engineering CASE: the case as it is typed in the other unit
// system (cases/case_conversion.h).
#include <stdexcept>
#include <string>
#include <variant>

#include "cases/case_conversion.h"
#include "cases/case_file.h"
#include "cli/run_modes.h"

namespace kettle::cli {

int Convert(const Options& o, Output& out, Output& err) {
  const bool toSi = *o.convert;
  const std::string& path = o.operands.front();
  std::variant<std::string, CaseFileError> content = ReadCaseFileBytes(path);
  if (auto* error = std::get_if<CaseFileError>(&content)) {
    err << "kettle-calc: " << error->Text() << "\n";
    return kCliUsageError;
  }
  const CaseFileOutcome parsed = ParseCaseFile(std::get<std::string>(content), path);
  if (const auto* error = std::get_if<CaseFileError>(&parsed)) {
    err << "kettle-calc: " << error->Text() << "\n";
    return kCliUsageError;
  }
  const FormTexts& texts = std::get<FormTexts>(parsed);
  if (CaseTypedInSi(texts) == toSi) {
    // Already in the system asked for: the file as it stands, its comments kept.
    out << std::get<std::string>(content);
    return kCliPrinted;
  }
  try {
    const std::string_view heading = toSi ? "kettle-calc --convert si: SI units"
                                          : "kettle-calc --convert engineering: engineering units";
    out << WriteCaseFile(ConvertedCase(texts, toSi), heading);
  } catch (const std::invalid_argument& e) {
    err << "kettle-calc: " << EscapedText(path) << ": " << e.what() << "\n";
    return kCliUsageError;
  }
  return kCliPrinted;
}

}  // namespace kettle::cli
