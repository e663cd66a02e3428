#pragma once
// An operation that finishes on a later frame (web request, bundle load). Tasks can await it.
// Completion is published from the main thread; workers hand their results over through the world's
// main-thread queue and never touch an operation's state directly.

#include <atomic>
#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;

  bool isDone() const { return done_.load(std::memory_order_acquire); }
  virtual float progress() const { return isDone() ? 1.0f : 0.0f; }

  // Called once on completion, on the main thread; a handler added after completion runs at once.
  void OnCompleted(std::function<void()> handler) {
    if (isDone()) {
      handler();
      return;
    }
    completed_.push_back(std::move(handler));
  }

 protected:
  // Main thread only. Marks the operation done and runs the completion handlers.
  void MarkDone() {
    if (done_.exchange(true, std::memory_order_acq_rel)) return;
    auto handlers = std::move(completed_);
    completed_.clear();
    for (auto& handler : handlers) handler();
  }

 private:
  std::atomic<bool> done_{false};
  std::vector<std::function<void()>> completed_;
};

}  // namespace engine
