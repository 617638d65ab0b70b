// The print module of kettle-calc: the PDF report and the study's chart.
#include "print/print_module.h"

#include "print/pdf_report.h"

namespace {
constexpr kettle::PrintModule kModule{&kettle::WritePdfReport, &kettle::WritePlot};
}  // namespace

extern "C" __attribute__((visibility("default"))) const kettle::PrintModule* kettle_print_module() {
  return &kModule;
}
