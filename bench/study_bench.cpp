// A kettle-calc study in one process against the same cases as single
// calculations: 1000 cases of the sensible-heat sample with TL varied, once
// as `kettle-calc --format csv --vary TL=...` (reading the case file,
// rating, writing every input and result) and once as 1000 bare
// calculations (input checks and iteration). The study may cost at most
// twice the bare calculations (scripts/bench.sh prints the ratio). The
// formats on one thread (json at most 1.5 times the text table; jsonl, the
// streamed one, beside json); a
// 100000-case study on 1 thread and on every core (the speed-up, and the
// time per case); and one design solve per adjusted key.
//
// Paired, each pair run alternately in one repetition so that both see the
// same machine: a 100000-case steam study on one thread in csv and in json
// against the same 100000 cases rated alone (the input checks and the
// iteration of each case, as a press of the start button runs them; budget
// 1.5 times in csv, 2 times in json), and the 100000-case sensible-heat
// study on 15 threads against one thread (budget: at least 10 times as
// fast). scripts/bench.sh reads the counters `ratio` and `speedup`.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/inputs.h"
#include "calc/model.h"
#include "calc/sample_case.h"
#include "cases/case_file.h"
#include "cli/kettle_calc.h"
#include "studies/variation.h"

namespace {

constexpr int kCases = 1000;

// TL from 1000 mm in steps of 2 mm: the texts the study gives the field.
std::string TubeLength(int i) { return std::to_string(1000 + 2 * i); }

void SingleCalculations(benchmark::State& state) {
  kettle::FormTexts texts = kettle::SampleFormTexts({});
  kettle::CalcHooks hooks;
  hooks.keepAliveInterval = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCases; ++i) {
      texts.edit[1] = TubeLength(i);
      kettle::InputOutcome in = kettle::ReadAndCheckInputs(texts);
      kettle::DesignCase& dc = std::get<kettle::DesignCase>(in);
      benchmark::DoNotOptimize(kettle::RunCalculation(dc, hooks).passes);
    }
  }
}

// The sample case in a file of its own for the runs of kettle-calc.
class SampleFile {
 public:
  explicit SampleFile(std::string_view name, kettle::SampleVariant variant = {})
      : path_("/tmp/kettle_study_bench_" + std::to_string(::getpid()) + std::string(name)) {
    std::ofstream(path_) << kettle::WriteCaseFile(kettle::SampleFormTexts(variant), "bench");
  }
  ~SampleFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void RunTool(benchmark::State& state, const std::vector<std::string_view>& args) {
  for (auto _ : state) {
    kettle::StringOutput out, err;
    benchmark::DoNotOptimize(kettle::RunKettleCalc(args, out, err, "24/05/17"));
    if (err.str().size() > 0) state.SkipWithError(err.str().c_str());
  }
}

void Study(benchmark::State& state, std::string_view format) {
  const SampleFile file(".case");
  const std::string vary = "TL=1000:" + std::to_string(1000 + 2 * (kCases - 1)) + ":2";
  RunTool(state, {"--format", format, "--vary", vary, file.path()});
}

// The formats on one thread, where the writing is not hidden by the cores.
void StudyOneThread(benchmark::State& state, std::string_view format) {
  const SampleFile file(".case");
  const std::string vary = "TL=1000:" + std::to_string(1000 + 2 * (kCases - 1)) + ":2";
  RunTool(state, {"--jobs", "1", "--format", format, "--vary", vary, file.path()});
}

// 100000 cases (TL by 0.1 mm) on `jobs` threads; 0: one per core.
void LargeStudy(benchmark::State& state) {
  const SampleFile file(".case");
  const std::string jobs = std::to_string(state.range(0));
  std::vector<std::string_view> args = {"--format", "csv", "--vary", "TL=1000:10999.9:0.1"};
  if (state.range(0) > 0) args.insert(args.begin(), {"--jobs", jobs});
  args.push_back(file.path());
  RunTool(state, args);
  state.counters["per_case_us"] = benchmark::Counter(
      100000.0 * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// An output that keeps nothing: the study's writing is measured, not a
// copy of its 100 MB into memory.
class Discard : public kettle::Output {
 public:
  void Write(std::string_view text) override { bytes_ += text.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  std::size_t bytes_ = 0;
};

constexpr const char* kLargeVary = "TL=1000:10999.9:0.1";

template <typename F>
double Seconds(F&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The 100000 texts of TL of kLargeVary rated alone on the steam sample: the
// input checks and the iteration, one case after another.
double RatedAlone(const std::vector<std::string>& lengths) {
  kettle::FormTexts texts = kettle::SampleFormTexts({kettle::Heating::Steam});
  kettle::CalcHooks hooks;
  hooks.keepAliveInterval = 0;
  return Seconds([&] {
    for (const std::string& length : lengths) {
      texts.edit[1] = length;
      kettle::InputOutcome in = kettle::ReadAndCheckInputs(texts);
      kettle::DesignCase& dc = std::get<kettle::DesignCase>(in);
      benchmark::DoNotOptimize(kettle::RunCalculation(dc, hooks).passes);
    }
  });
}

// Seconds of one whole kettle-calc run, its output discarded.
double ToolRun(benchmark::State& state, const std::vector<std::string_view>& args) {
  Discard out;
  kettle::StringOutput err;
  const double seconds =
      Seconds([&] { benchmark::DoNotOptimize(kettle::RunKettleCalc(args, out, err, "24/05/17")); });
  if (!err.str().empty()) state.SkipWithError(err.str().c_str());
  return seconds;
}

// The steam study of kLargeVary in `format` on one thread against its
// cases rated alone, the two in turn: the time is the study's, `ratio` the
// study's time over the rating's, both summed over the repetition's two
// pairs (the study first in one, the rating first in the other).
void SteamStudyToRating(benchmark::State& state, std::string_view format) {
  const SampleFile file(".case", {kettle::Heating::Steam});
  const auto vary = kettle::ParseVary(kLargeVary);
  const kettle::VariedKey& key = std::get<kettle::VariedKey>(vary);
  std::vector<std::string> lengths;
  lengths.reserve(key.Count());
  for (std::size_t i = 0; i < key.Count(); ++i) lengths.push_back(key.Text(i));
  const std::vector<std::string_view> args = {"--jobs", "1",        "--format", format,
                                              "--vary", kLargeVary, file.path()};
  double studies = 0, ratings = 0;
  bool studyFirst = true;
  for (auto _ : state) {
    double study = 0;
    if (studyFirst) study = ToolRun(state, args);
    const double rating = RatedAlone(lengths);
    if (!studyFirst) study = ToolRun(state, args);
    studyFirst = !studyFirst;
    state.SetIterationTime(study);
    studies += study;
    ratings += rating;
  }
  state.counters["ratio"] = studies / ratings;
  state.counters["rating_s"] = ratings / static_cast<double>(state.iterations());
}

// The sensible-heat study of kLargeVary in csv on 15 threads against one
// thread, in turn: the time is the 15 threads', `speedup` one thread's time
// over theirs, both summed over the repetition's two pairs.
void ThreadSpeedUp(benchmark::State& state) {
  const SampleFile file(".case");
  const auto args = [&](const char* jobs) {
    return std::vector<std::string_view>{"--jobs", jobs,       "--format", "csv",
                                         "--vary", kLargeVary, file.path()};
  };
  double manys = 0, ones = 0;
  bool manyFirst = true;
  for (auto _ : state) {
    double many = 0;
    if (manyFirst) many = ToolRun(state, args("15"));
    const double one = ToolRun(state, args("1"));
    if (!manyFirst) many = ToolRun(state, args("15"));
    manyFirst = !manyFirst;
    state.SetIterationTime(many);
    manys += many;
    ones += one;
  }
  state.counters["speedup"] = ones / manys;
  state.counters["one_thread_s"] = ones / static_cast<double>(state.iterations());
}

// One design solve of the sensible-heat sample for its own duty.
void Design(benchmark::State& state, std::string_view key) {
  const SampleFile file(".case");
  RunTool(state, {"--design", "Qk=150000", "--adjust", key, "--format", "csv", file.path()});
}

}  // namespace

BENCHMARK(SingleCalculations)
    ->Name("Study/1000-single-calculations")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Study, csv, "csv")
    ->Name("Study/1000-case-vary-csv")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Study, json, "json")
    ->Name("Study/1000-case-vary-json")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Study, text, "text")
    ->Name("Study/1000-case-vary-text")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_CAPTURE(StudyOneThread, csv, "csv")
    ->Name("Study/1000-case-vary-csv-1-thread")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(StudyOneThread, json, "json")
    ->Name("Study/1000-case-vary-json-1-thread")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(StudyOneThread, jsonl, "jsonl")
    ->Name("Study/1000-case-vary-jsonl-1-thread")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(StudyOneThread, text, "text")
    ->Name("Study/1000-case-vary-text-1-thread")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(LargeStudy)
    ->Name("Study/100000-case-csv-threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(SteamStudyToRating, csv, "csv")
    ->Name("Study/100000-steam-csv-1-thread-to-rating")
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(SteamStudyToRating, json, "json")
    ->Name("Study/100000-steam-json-1-thread-to-rating")
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(ThreadSpeedUp)
    ->Name("Study/100000-sensible-csv-15-threads-to-1")
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Design, Nt, "Nt")->Name("Design/solve-Nt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Design, TL, "TL")->Name("Design/solve-TL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Design, Win, "Win")->Name("Design/solve-Win")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
