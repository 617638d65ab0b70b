// Detailed reports of the sample cases, calculated as the program does.
#pragma once

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "calc/inputs.h"
#include "calc/model.h"
#include "calc/sample_case.h"
#include "print/report_lines.h"

namespace kettle::testing {

inline DesignCase SampleCase(const SampleVariant& variant) {
  InputOutcome checked = ReadAndCheckInputs(SampleFormTexts(variant));
  if (!std::holds_alternative<DesignCase>(checked)) throw std::logic_error("sample case refused");
  DesignCase dc = std::get<DesignCase>(checked);
  if (RunCalculation(dc).end != CalcEnd::Finished) throw std::logic_error("sample case stopped");
  return dc;
}

inline std::vector<std::string> SampleReport(const SampleVariant& variant) {
  return DetailedReportLines(SampleCase(variant), "24/05/17", "温水", "ベンゼン");
}

}  // namespace kettle::testing
