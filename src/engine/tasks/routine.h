#pragma once
// A frame-stepped task as a value that can be handed around before it starts (the scripts hold one, as
// the result of a native operation that returns a task). It starts once; afterwards it knows the task it
// became, so it can be stopped through the routine.

#include <memory>
#include <stdexcept>

#include "engine/tasks/task.h"

namespace engine {

class Routine {
 public:
  explicit Routine(Task task) : task_(std::move(task)) {}
  // The shared form the scripts hold.
  static std::shared_ptr<Routine> Of(Task task) { return std::make_shared<Routine>(std::move(task)); }

  // The task to start; throws std::logic_error when it was started before.
  Task Take() {
    if (!task_.valid()) throw std::logic_error("the routine has been started already");
    return std::move(task_);
  }
  void SetRunning(const std::shared_ptr<Coroutine>& running) { running_ = running; }
  // The task it became, while that runs; null before its start and after its end.
  std::shared_ptr<Coroutine> running() const {
    auto running = running_.lock();
    return running && !running->isDone() ? running : nullptr;
  }

 private:
  Task task_;
  std::weak_ptr<Coroutine> running_;
};

}  // namespace engine
