// The queue of button presses: a press of an enabled button queues its
// handler; handlers run one at a time, first in first out, and never inside
// one another, also while a handler waits in a nested event loop. At most 64
// presses wait; a press that finds 64 waiting is dropped.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace kettle {

class PressQueue {
 public:
  static constexpr std::size_t kCapacity = 64;

  // `scheduleRun` asks the event loop to call RunPending() soon (it is
  // called when a press arrives while no handler runs).
  explicit PressQueue(std::function<void()> scheduleRun);

  // Queues a handler. False when the press was dropped (queue full, or the
  // program is ending).
  bool Press(std::function<void()> handler);

  // Runs the waiting handlers in order, unless a handler is running already
  // (then the running drain picks them up when that handler returns).
  void RunPending();

  // Drops every waiting press and refuses further ones: the program ends.
  void Close();

  bool running() const { return running_; }
  std::size_t waiting() const { return waiting_.size(); }

 private:
  std::function<void()> scheduleRun_;
  std::deque<std::function<void()>> waiting_;
  bool running_ = false;
  bool closed_ = false;
};

}  // namespace kettle
