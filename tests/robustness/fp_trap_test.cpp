// The model with floating-point traps on: an invalid operation, a division
// by zero or an overflow that the checked arithmetic lets through raises
// SIGFPE and ends this test binary, instead of turning into a wrong number
// that a later step or a text would show. The case being run is printed as
// a kettle-calc case file before the signal goes on to its usual handler.
#include <fenv.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "calc/sample_case.h"
#include "tests/retry_cases.h"
#include "tests/robustness/case_draw.h"
#include "tests/robustness/case_run.h"

namespace kettle::robustness {
namespace {

constexpr int kTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// A signal handler cannot be handed arguments: the case in flight and the
// handler that was installed before (the sanitizer's, in that build) are the
// two things it reads, so they live here for the handler alone.
const std::string* g_caseInFlight = nullptr;
struct sigaction g_previousHandler;

void OnFloatingPointTrap(int signal, siginfo_t* info, void* context) {
  static constexpr char kHeader[] = "\n*** floating-point trap while running this case:\n";
  ssize_t ignored = write(STDERR_FILENO, kHeader, sizeof kHeader - 1);
  if (g_caseInFlight)
    ignored = write(STDERR_FILENO, g_caseInFlight->data(), g_caseInFlight->size());
  (void)ignored;
  if (g_previousHandler.sa_flags & SA_SIGINFO) {
    g_previousHandler.sa_sigaction(signal, info, context);
  } else if (g_previousHandler.sa_handler != SIG_IGN && g_previousHandler.sa_handler != SIG_DFL) {
    g_previousHandler.sa_handler(signal);
  }
  // Back to the default action: returning re-runs the trapping instruction,
  // which now ends the process with SIGFPE.
  ::signal(SIGFPE, SIG_DFL);
}

class WithFloatingPointTraps : public ::testing::Test {
 protected:
  void SetUp() override {
    struct sigaction action {};
    action.sa_sigaction = OnFloatingPointTrap;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, &g_previousHandler);
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(kTraps);
  }
  void TearDown() override {
    fedisableexcept(kTraps);
    sigaction(SIGFPE, &g_previousHandler, nullptr);
  }

  // Runs one press with the case published to the trap handler.
  static RunReport Run(const FormTexts& texts, const std::string& origin) {
    const std::string caseFile = CaseFileText(texts, origin);
    g_caseInFlight = &caseFile;
    RunReport report = RunCase(texts);
    g_caseInFlight = nullptr;
    return report;
  }
};

TEST_F(WithFloatingPointTraps, AreReallyOn) {
  // Guards the premise of this binary: with the traps off, every other test
  // here would pass vacuously.
  EXPECT_EQ(fegetexcept() & kTraps, kTraps);
}

TEST_F(WithFloatingPointTraps, SampleVariantsGiveResults) {
  for (const NamedCase& sample : SampleVariants()) {
    RunReport report = Run(sample.texts, sample.name);
    EXPECT_EQ(report.ending, Ending::Result) << sample.name;
    EXPECT_TRUE(report.problems.empty()) << sample.name;
  }
}

// The inputs that the checks accept and the model cannot rate, one change
// from a sample case each.
constexpr SampleVariant kSensiblePlain{};
constexpr SampleVariant kSensibleFin{Heating::SensibleHeat, Tubes::Fin};
constexpr SampleVariant kSteamPlain{Heating::Steam};
constexpr SampleVariant kSteamFin{Heating::Steam, Tubes::Fin};

struct HostileRow {
  const char* name;
  SampleVariant variant;     // in engineering units
  testing::TextEdits edits;  // control number, text
};

TEST_F(WithFloatingPointTraps, ListedHostileInputsEndProperly) {
  const std::vector<HostileRow> rows = {
      {"pitch ratio 1", kSensiblePlain, {{5, " 1"}}},
      {"pitch ratio below 1", kSensiblePlain, {{5, " 0.9"}}},
      {"pitch ratio negative", kSteamFin, {{5, "-1.25"}}},
      {"layout angle 0", kSensiblePlain, {{7, " 0"}}},
      {"layout angle 180, triangular", kSensiblePlain, {{7, " 180"}}},
      {"layout angle 180, square", kSensiblePlain, {{7, " 180"}, {89, "      2"}}},
      {"tube type 3", kSensibleFin, {{38, "      3"}}},
      {"liquid as light as its vapour", kSensiblePlain, {{16, " 0.3"}}},
      {"liquid lighter than its vapour", kSteamPlain, {{16, " 0.1"}}},
      {"steam at the boiling temperature", kSteamPlain, {{19, " 60"}}},
      {"steam denser than its condensate", kSteamPlain, {{23, " 2000"}}},
      {"tube fouling cancelling the film", kSteamPlain, {{26, "-1"}}},
      {"shell fouling cancelling the film", kSensiblePlain, {{27, "-1E-3"}}},
      {"no duty: huge heating flow", kSensiblePlain, {{23, " 1E30"}}},
      {"trickle of heating fluid", kSensiblePlain, {{23, " 1E-30"}}},
      {"heating inlet just above boiling", kSensiblePlain, {{19, " 60.00001"}}},
      {"fins thicker than their pitch", kSensibleFin, {{37, " 100"}}},
      {"huge tube count", kSensiblePlain, {{4, " 3E38"}}},
      {"tiny tube length", kSteamPlain, {{1, " 1E-38"}}},
      {"largest binary32 everywhere",
       kSensiblePlain,
       {{1, "3.4028235E38"}, {2, "3.4028235E38"}, {3, "3.4028235E38"}, {4, "3.4028235E38"}}},
      {"smallest subnormal diameters", kSensiblePlain, {{2, "1.4E-45"}, {3, "1.4E-45"}}},
      {"number beyond binary32", kSensiblePlain, {{15, " 1E39"}}},
      {"heat mode 3", kSensiblePlain, {{28, "3"}}},
      {"unit system 3", kSensiblePlain, {{92, "3"}}},
      {"negative everything", kSteamPlain, {{1, "-2000"}, {2, "-15"}, {3, "-17"}, {4, "-100"}}},
  };
  for (const HostileRow& row : rows) {
    FormTexts texts = SampleFormTexts(row.variant);
    for (const auto& [edit, text] : row.edits) texts.edit[static_cast<std::size_t>(edit)] = text;
    RunReport report = Run(texts, row.name);
    EXPECT_TRUE(report.problems.empty()) << row.name << ": " << report.problems.front();
  }
}

TEST_F(WithFloatingPointTraps, TheDampedRetryEndsProperly) {
  // Sensible-heat cases whose given iteration stops or faults on a later
  // pass: the retry settles (large exchangers for their flow, both unit
  // systems) or stops as well (a trickle, a far too hot inlet: the guard of
  // both).
  const std::vector<HostileRow> rows = {
      {"400 tubes 3000 mm long for 10 t/h",
       kSensiblePlain,
       {{1, " 3000"}, {4, " 400"}, {23, " 10"}}},
      {"280 tubes 3000 mm long for 10 t/h, fin",
       kSensibleFin,
       {{1, " 3000"}, {4, " 280"}, {23, " 10"}}},
      {"1 t/h", kSensiblePlain, {{23, " 1"}}},
      {"a later pass's outlet exactly at the boiling temperature, fin", kSensibleFin,
       testing::kLaterPassFaultEdits},
      {"0.1 t/h", kSensiblePlain, {{23, " 0.1"}}},
      {"inlet at 2000 degC", kSensiblePlain, {{19, " 2000"}}},
  };
  for (Units units : {Units::Engineering, Units::Si}) {
    const bool si = units == Units::Si;
    for (const HostileRow& row : rows) {
      FormTexts texts = SampleFormTexts({row.variant.heating, row.variant.tubes, units});
      for (const auto& [edit, text] : row.edits) texts.edit[static_cast<std::size_t>(edit)] = text;
      if (si && row.edits.front().first == 19) texts.edit[19] = " 2273";
      RunReport report = Run(texts, row.name);
      EXPECT_TRUE(report.problems.empty()) << row.name << ": " << report.problems.front();
    }
  }
}

TEST_F(WithFloatingPointTraps, RandomHostileCasesEndProperly) {
  constexpr std::uint64_t kSeed = 0x7472'6170;  // "trap"
  constexpr int kCases = 3000;
  std::cout << "trapped hostile cases: seed " << kSeed << ", " << kCases << " cases" << std::endl;
  std::mt19937_64 rng(kSeed);
  const std::vector<NamedCase> samples = SampleVariants();
  int failures = 0;
  for (int i = 0; i < kCases; ++i) {
    const NamedCase& base = samples[static_cast<std::size_t>(i) % samples.size()];
    std::string what;
    FormTexts texts = DrawHostileCase(rng, base.texts, what);
    std::string origin = "trapped case " + std::to_string(i) + " from " + base.name + ": " + what;
    RunReport report = Run(texts, origin);
    if (!report.problems.empty() && ++failures <= 10) {
      ADD_FAILURE() << report.problems.front() << "\n" << CaseFileText(texts, origin);
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace kettle::robustness
