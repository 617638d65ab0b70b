// Running a study: the rating of one case's texts with the program's own
// checks and calculation, its outcome and exit status, and the cases of a
// large study on several threads. No Qt.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "calc/design_case.h"
#include "calc/form_texts.h"
#include "calc/inputs.h"
#include "calc/model.h"
#include "calc/plausibility.h"
#include "display/display_copy.h"

namespace kettle {

// How the rating of one case ended.
enum class CaseEnd { Result, CheckMessage, Stop, Fault };

struct CaseOutcome {
  CaseEnd end = CaseEnd::Result;
  std::vector<std::string> lines;      // the message lines, without the blank ones
  std::string tag;                     // the position tag of the message
  long passes = 0;                     // passes of the iteration whose ending stands
  std::optional<DampedRetry> retry;    // set when the damped retry ran
  CalcRoute route = CalcRoute::Given;  // how a result was reached
  std::optional<OutletSearch> search;  // set when the outlet search ran
};

// What a design solve found, for the design columns of its case.
struct DesignFigures {
  std::string key;    // the adjusted key: "Nt", "TL" or "Win"
  std::string text;   // the answer as written into its field
  double duty = 0;    // the duty met, margin included, in the case's unit (as compared: binary32)
  double margin = 0;  // the margin, %
  std::optional<double> below;  // the rated duty one step below, where it rated
  int ratings = 0;              // ratings the search ran
  int stopsInBracket = 0;       // ratings inside the halved bracket that stopped or faulted
  int scanned = 0;              // ratings of the scan below the answer (0: no scan)
  bool scanCut = false;         // the scan's bound stopped it: a smaller value may exist
  std::string missedAbove;      // a value above the answer whose rating does not meet, where the
                                // duty is met below it ("" where none was seen)
  std::vector<std::pair<std::string, double>> limits;  // --max: key and largest value shown
};

struct RatedCase {
  std::string name;  // the case file ("-" for the standard input)
  std::vector<std::pair<std::string, std::string>> varied;  // (key, text) of this case
  FormTexts texts;
  // The readings of the input fields of `texts` as rated (RateTexts); none
  // for a case refused before its rating.
  std::optional<FieldReadings> read;
  // The case file's readings it was rated with (RateContext), while they
  // live: a field of the file's text is written with their shortest text.
  const KnownReadings* known = nullptr;
  CaseOutcome outcome;
  DesignCase dc{};      // the rated case when outcome.end is Result
  DisplayCopy shown{};  // its display copies
  std::optional<DesignFigures> design;
};

// What a study gives each case it rates besides its texts: its case file's
// fields read once (calc/inputs.h ReadOnce), so that a field whose text is
// the file's is not read again; and the captions the form shows for the
// case's unit system and heating mode, which a message naming a field
// needs, for texts that hold none. The outcome is the same as with the
// captions in the texts and every field read.
using CaptionTexts = std::array<std::string, kControlSlots>;
struct RateContext {
  const KnownReadings* known = nullptr;
  const CaptionTexts* captions = nullptr;
};

// Rates the texts of one case; every message and fault is in the outcome.
// The captions of `context` go into the rated texts only where a field is
// not wholly a number (the one message that names a field by its caption).
// The texts are moved into the rated case (a study's case texts are moved
// once, not twice), or copied.
RatedCase RateTexts(std::string name, FormTexts&& texts, const RateContext& context = {});
RatedCase RateTexts(std::string name, const FormTexts& texts, const RateContext& context = {});

// The exit status of one case: 0 result, 2 check message, 3 stop, 4 fault.
int CaseStatus(const CaseOutcome& outcome);

// True when the texts of the case name SI units (UnitSys reads 2).
bool TextsInSi(const FormTexts& texts);

// The names of an ending and of how a result was reached, as the study
// tables write them:  CaseEnd::CheckMessage -> "check message",
// CalcRoute::DampedRetry -> "damped retry"; and the message lines of an
// outcome joined by newlines.
const char* EndName(CaseEnd end);
const char* RouteName(CalcRoute route);
std::string JoinedMessage(const CaseOutcome& o);

// The plausibility warnings of a rated case: those of its typed texts, then
// for a result the open balance of a settled given iteration. With `read`,
// the readings of its texts (ReadFields), they are not read again.
std::vector<PlausibilityWarning> CaseWarnings(const RatedCase& r);
std::vector<PlausibilityWarning> CaseWarnings(const RatedCase& r, const FieldReadings& read);

// Threads kept for a whole study, so that its chunks of cases do not start
// and end threads of their own. Run(count, work) calls work(i, worker) for
// i in [0, count) on the pool's threads and the caller's, `worker` in
// [0, Size()) naming the thread that runs the call (for what a thread keeps
// of its own); it returns when every call has returned. The first exception
// a call throws ends the run (the calls not begun are skipped) and is
// thrown again by Run.
class WorkerPool {
 public:
  explicit WorkerPool(unsigned jobs);  // jobs - 1 threads beside the caller's
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  unsigned Size() const { return static_cast<unsigned>(threads_.size()) + 1; }
  void Run(std::size_t count, const std::function<void(std::size_t, unsigned)>& work);

 private:
  void Serve(unsigned worker);
  void Drain(unsigned worker);

  std::mutex lock_;
  std::condition_variable wake_, done_;
  const std::function<void(std::size_t, unsigned)>* work_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::size_t generation_ = 0;  // one more for every run
  unsigned busy_ = 0;           // threads of the pool still in the run
  bool stop_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

}  // namespace kettle
