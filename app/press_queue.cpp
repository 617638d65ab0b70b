#include "app/press_queue.h"

#include <utility>

namespace kettle {

PressQueue::PressQueue(std::function<void()> scheduleRun) : scheduleRun_(std::move(scheduleRun)) {}

bool PressQueue::Press(std::function<void()> handler) {
  if (closed_ || waiting_.size() >= kCapacity) return false;
  waiting_.push_back(std::move(handler));
  if (!running_ && waiting_.size() == 1) scheduleRun_();
  return true;
}

void PressQueue::RunPending() {
  if (running_) return;
  while (!waiting_.empty() && !closed_) {
    std::function<void()> handler = std::move(waiting_.front());
    waiting_.pop_front();
    running_ = true;
    struct Done {
      bool& running;
      ~Done() { running = false; }
    } done{running_};
    handler();
  }
}

void PressQueue::Close() {
  closed_ = true;
  waiting_.clear();
}

}  // namespace kettle
