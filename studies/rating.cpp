#include "studies/rating.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "calc/check_inputs.h"
#include "calc/fault.h"
#include "calc/inputs.h"
#include "text/numtext.h"

namespace kettle {

const char* EndName(CaseEnd end) {
  switch (end) {
    case CaseEnd::Result:
      return "result";
    case CaseEnd::CheckMessage:
      return "check message";
    case CaseEnd::Stop:
      return "stop";
    case CaseEnd::Fault:
      return "fault";
  }
  return "";
}

const char* RouteName(CalcRoute route) {
  switch (route) {
    case CalcRoute::Given:
      return "given";
    case CalcRoute::DampedRetry:
      return "damped retry";
    case CalcRoute::OutletSearch:
      return "outlet search";
  }
  return "given";
}

std::string JoinedMessage(const CaseOutcome& o) {
  std::string text;
  for (const std::string& line : o.lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

bool TextsInSi(const FormTexts& texts) {
  return ReadNumber(texts.edit[kUnitSysEdit]).value == 2.0f;
}

RatedCase RateTexts(std::string name, const FormTexts& texts, const RateContext& context) {
  return RateTexts(std::move(name), FormTexts(texts), context);
}

RatedCase RateTexts(std::string name, FormTexts&& texts, const RateContext& context) {
  RatedCase r{std::move(name), {}, std::move(texts), std::nullopt, context.known, {}, {}, {},
              std::nullopt};
  const auto keep = [](const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
      if (!line.empty()) kept.push_back(line);
    }
    return kept;
  };
  r.read = ReadFields(r.texts, context.known);
  if (context.captions != nullptr &&
      std::any_of(r.read->begin(), r.read->end(),
                  [](const FieldReading& f) { return f.textAfter; })) {
    r.texts.caption = *context.captions;
  }
  try {
    InputOutcome checked = ReadAndCheckInputs(r.texts, *r.read);
    if (auto* failure = std::get_if<CheckFailure>(&checked)) {
      r.outcome.end = CaseEnd::CheckMessage;
      r.outcome.lines = keep(failure->lines);
      r.outcome.tag = failure->tag;
      return r;
    }
    r.dc = std::get<DesignCase>(checked);
    const CalcOutcome calc = RunCalculation(r.dc);
    r.outcome.passes = calc.passes;
    r.outcome.retry = calc.retry;
    r.outcome.route = calc.route;
    r.outcome.search = calc.search;
    if (calc.end == CalcEnd::Faulted) {
      r.outcome.end = CaseEnd::Fault;
      r.outcome.lines = {calc.fault->line()};
      r.outcome.tag = calc.fault->tag();
      return r;
    }
    if (calc.end != CalcEnd::Finished) {
      r.outcome.end = CaseEnd::Stop;
      r.outcome.lines = keep(calc.stopLines);
      r.outcome.tag = calc.stopTag;
      return r;
    }
    r.shown = MakeDisplayCopy(r.dc);
  } catch (const ArithmeticFault& fault) {
    r.outcome.end = CaseEnd::Fault;
    r.outcome.lines = {fault.line()};
    r.outcome.tag = fault.tag();
  }
  return r;
}

int CaseStatus(const CaseOutcome& outcome) {
  switch (outcome.end) {
    case CaseEnd::Result:
      return 0;
    case CaseEnd::CheckMessage:
      return 2;
    case CaseEnd::Stop:
      return 3;
    case CaseEnd::Fault:
      return 4;
  }
  return 4;
}

std::vector<PlausibilityWarning> CaseWarnings(const RatedCase& r) {
  return CaseWarnings(r, r.read ? *r.read : ReadFields(r.texts));
}

std::vector<PlausibilityWarning> CaseWarnings(const RatedCase& r, const FieldReadings& read) {
  std::vector<PlausibilityWarning> warnings = PlausibilityWarnings(r.texts, read);
  if (r.outcome.end != CaseEnd::Result) return warnings;
  if (auto open = OpenBalanceWarning(r.dc, r.outcome.route)) warnings.push_back(std::move(*open));
  return warnings;
}

WorkerPool::WorkerPool(unsigned jobs) {
  for (unsigned t = 1; t < jobs; ++t) threads_.emplace_back([this, t] { Serve(t); });
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard<std::mutex> lock(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Run(std::size_t count, const std::function<void(std::size_t, unsigned)>& work) {
  if (threads_.empty()) {
    for (std::size_t i = 0; i < count; ++i) work(i, 0);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(lock_);
    work_ = &work;
    count_ = count;
    next_ = 0;
    failure_ = nullptr;
    busy_ = static_cast<unsigned>(threads_.size());
    ++generation_;
  }
  wake_.notify_all();
  Drain(0);
  std::unique_lock<std::mutex> lock(lock_);
  done_.wait(lock, [this] { return busy_ == 0; });
  work_ = nullptr;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WorkerPool::Drain(unsigned worker) {
  try {
    for (std::size_t i; (i = next_.fetch_add(1)) < count_;) (*work_)(i, worker);
  } catch (...) {
    const std::lock_guard<std::mutex> lock(lock_);
    if (!failure_) failure_ = std::current_exception();
    next_ = count_;
  }
}

// A thread of the pool: each run once, until the pool ends.
void WorkerPool::Serve(unsigned worker) {
  std::size_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(lock_);
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
    }
    Drain(worker);
    const std::lock_guard<std::mutex> lock(lock_);
    if (--busy_ == 0) done_.notify_one();
  }
}

}  // namespace kettle
