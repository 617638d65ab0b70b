// The CUPS spooler, asked directly through libcups: the state of a queue,
// a PDF document submitted as a job of its own (so that its job number is
// known), and the state of that job afterwards. No Qt.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "print/delivery.h"

namespace kettle {

// `queue` is a destination name as the system lists it, "name" or
// "name/instance".
QueueCondition QueryQueue(const std::string& queue);

// The job's state; None when the spooler knows no such job.
JobCondition QueryJob(int jobId);

struct Submission {
  int jobId = 0;  // 0: no job was made
  // When no job was made: NotAccepting, Gone or NoJob.
  Delivery refusal = Delivery::NoJob;
  std::string spoolerError;  // the spooler's own words, for standard error
};

// Submits `pdf` as one job titled `title` on `queue`, with the page size
// `media` (a PWG or PPD size name such as "A4") and the destination's own
// default options, as lp would.
Submission SubmitPdf(const std::string& queue, const std::string& title, const std::string& media,
                     std::string_view pdf);

// Asks after the job until JudgeJob settles it or `patience` polls of a
// tenth of a second have passed (then HandedOn: it is on its way in a
// working queue). `keepAlive` runs between polls.
Delivery AwaitJob(const std::string& queue, int jobId, int patience,
                  const std::function<void()>& keepAlive);

}  // namespace kettle
