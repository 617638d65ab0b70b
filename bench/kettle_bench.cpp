// Timings of the whole calculation (input checks, iteration, pressure loss)
// for the eight sample variants, with and without the quantities kept once
// per calculation; of the sample with its progress rows formatted at every
// step and as the window program writes them; of one case settled in the
// damped retry, of two settled in the outlet search, and of the detailed
// report's text for the sample case.
// Every benchmark runs five repetitions and reports their median.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <variant>

#include "calc/inputs.h"
#include "calc/model.h"
#include "calc/sample_case.h"
#include "display/progress_lines.h"
#include "print/report_lines.h"
#include "tests/discarding_surface.h"
#include "tests/retry_cases.h"

namespace {

using kettle::CalcHooks;
using kettle::DesignCase;
using kettle::FormTexts;

using Runner = kettle::CalcOutcome (*)(DesignCase&, const CalcHooks&);

// Texts to finished design case, as one press of the start button does it;
// `ended` runs after each calculation, as the program's end of a run does.
void Calculate(benchmark::State& state, const FormTexts& texts, Runner run, const CalcHooks& hooks,
               const std::function<void()>& ended = {}) {
  long passes = 0, evaluations = 0;
  for (auto _ : state) {
    kettle::InputOutcome in = kettle::ReadAndCheckInputs(texts);
    DesignCase& dc = std::get<DesignCase>(in);
    const kettle::CalcOutcome out = run(dc, hooks);
    if (ended) ended();
    passes = out.passes;
    evaluations = out.search ? out.search->evaluations : 0;
    benchmark::DoNotOptimize(dc);
  }
  state.counters["passes"] = static_cast<double>(passes);
  if (evaluations > 0) state.counters["evaluations"] = static_cast<double>(evaluations);
}

void DetailedReport(benchmark::State& state) {
  kettle::InputOutcome in = kettle::ReadAndCheckInputs(kettle::SampleFormTexts({}));
  DesignCase dc = std::get<DesignCase>(in);
  kettle::RunCalculation(dc);
  for (auto _ : state) {
    auto lines = kettle::DetailedReportLines(dc, "24/01/01", "water", "water");
    benchmark::DoNotOptimize(lines);
  }
}

// The progress rows as the window program keeps and writes them, on a
// surface that keeps nothing: what the rows cost without drawing.
void CalculateWithProgressRows(benchmark::State& state, const FormTexts& texts) {
  kettle::testing::DiscardingSurface surface;
  kettle::ProgressRows rows(surface);
  const CalcHooks hooks = rows.Hooks([] {});
  Calculate(state, texts, kettle::RunCalculation, hooks, [&rows, &surface] {
    rows.Write();
    benchmark::DoNotOptimize(surface.lastLength());
  });
}

void Configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.2);
}

void RegisterAll() {
  static const CalcHooks kNoHooks;
  // Every progress step formatted into its rows (what the program did
  // before it kept the steps and wrote the last one).
  static const CalcHooks kProgressHooks = [] {
    CalcHooks hooks;
    hooks.progress = [](const kettle::ProgressStep& step) {
      auto rows = kettle::ProgressLines(step);
      benchmark::DoNotOptimize(rows);
    };
    hooks.keepAlive = [] {};
    return hooks;
  }();
  for (const kettle::SampleVariant& v : kettle::kSampleVariants) {
    const FormTexts texts = kettle::SampleFormTexts(v);
    Configure(benchmark::RegisterBenchmark(
        ("Calculation/" + kettle::SampleVariantName(v)).c_str(),
        [texts](benchmark::State& s) { Calculate(s, texts, kettle::RunCalculation, kNoHooks); }));
  }
  for (const kettle::SampleVariant& v : kettle::kSampleVariants) {
    const FormTexts texts = kettle::SampleFormTexts(v);
    Configure(benchmark::RegisterBenchmark(
        ("CalculationEveryFormulaEveryPass/" + kettle::SampleVariantName(v)).c_str(),
        [texts](benchmark::State& s) {
          Calculate(s, texts, kettle::RunCalculationReference, kNoHooks);
        }));
  }
  const FormTexts sample = kettle::SampleFormTexts({});
  Configure(benchmark::RegisterBenchmark(
      "CalculationWithProgressLines/sensible/plain/engineering", [sample](benchmark::State& s) {
        Calculate(s, sample, kettle::RunCalculation, kProgressHooks);
      }));
  Configure(benchmark::RegisterBenchmark(
      "CalculationWithProgressRows/sensible/plain/engineering",
      [sample](benchmark::State& s) { CalculateWithProgressRows(s, sample); }));
  Configure(benchmark::RegisterBenchmark("DetailedReportLines/sensible/plain/engineering",
                                         DetailedReport));
  // A case the given iteration stops on a later pass and the damped retry
  // settles: 400 tubes 3000 mm long for 10 t/h. The whole run, both
  // iterations; "passes" counts the retry's.
  FormTexts retried = kettle::SampleFormTexts({});
  retried.edit[1] = " 3000";
  retried.edit[4] = " 400";
  retried.edit[23] = " 10";
  Configure(benchmark::RegisterBenchmark(
      "CalculationSettledInTheDampedRetry/sensible/plain/engineering",
      [retried](benchmark::State& s) { Calculate(s, retried, kettle::RunCalculation, kNoHooks); }));
  // Cases the given iteration and the damped retry both stop on and the
  // outlet search settles: the whole run, all three; "passes" counts the
  // search's, "evaluations" its held outlets.
  const std::pair<const char*, const kettle::testing::TextEdits*> searched[] = {
      {"CalculationSettledInTheOutletSearch/steep root", &kettle::testing::kSteepRootEdits},
      {"CalculationSettledInTheOutletSearch/shallow root", &kettle::testing::kShallowRootEdits},
  };
  for (const auto& [name, edits] : searched) {
    FormTexts texts = kettle::SampleFormTexts({});
    for (const auto& [edit, text] : *edits) texts.edit[static_cast<std::size_t>(edit)] = text;
    Configure(benchmark::RegisterBenchmark(name, [texts](benchmark::State& s) {
      Calculate(s, texts, kettle::RunCalculation, kNoHooks);
    }));
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
