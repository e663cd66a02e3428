#pragma once
// Resumes the world's frame-stepped tasks: once per frame after Update, and the end-of-frame waiters after
// LateUpdate. A task woken in a pass (the task it waited for ended, or its signal was notified) is looked at
// again right after the step that woke it, so it goes on in the same pass.

#include <memory>
#include <vector>

#include "engine/tasks/task.h"

namespace engine {

class World;
class WenkBehaviour;

class TaskScheduler {
 public:
  explicit TaskScheduler(World& world) : world_(world) {}
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs the task's first step at once, then keeps it until it ends or is stopped.
  std::shared_ptr<Coroutine> Start(const std::shared_ptr<WenkBehaviour>& host, Task task);

  void ResumeDue();         // the frame's task step
  void ResumeEndOfFrame();  // after LateUpdate
  void StopAll();
  size_t runningCount() const;

  World& world() const { return world_; }

 private:
  friend class Coroutine;
  friend class TaskSignal;
  void Resume(bool endOfFrame);
  void Compact();
  void Wake(std::vector<std::weak_ptr<Coroutine>> tasks);
  // Resumes the woken tasks whose wait is over, and the tasks those wake in turn.
  void ResumeWoken();

  World& world_;
  std::vector<std::shared_ptr<Coroutine>> running_;
  std::vector<std::weak_ptr<Coroutine>> woken_;
  bool resumingWoken_ = false;
};

}  // namespace engine
