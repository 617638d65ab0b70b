#include "studies/rating.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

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

void ParallelFor(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work) {
  jobs = std::max(
      1u, std::min<unsigned>(jobs, static_cast<unsigned>(std::min<std::size_t>(count, 1024))));
  if (jobs <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  const auto run = [&] {
    try {
      for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureLock);
      if (!failure) failure = std::current_exception();
      next = count;
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(run);
  run();
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kettle
