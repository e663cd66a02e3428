/*
 * Keeps started tasks in running_ and steps them in the order they were started. A pass resumes
 * each task whose wait is over and, after each such step, drains woken_, so tasks woken by it
 * follow at once. Ended tasks stay listed until the pass is over and Compact() removes them.
 */
#include "engine/tasks/task_scheduler.h"

#include "engine/core/component.h"

namespace engine {

TaskScheduler::~TaskScheduler() { StopAll(); }

std::shared_ptr<Coroutine> TaskScheduler::Start(const std::shared_ptr<WenkBehaviour>& host, Task task) {
  if (!task.valid()) return nullptr;
  auto coroutine = std::make_shared<Coroutine>(*this, host, task.Release());
  // Listed before its first step, so a parent stands ahead of the children it starts in that step.
  running_.push_back(coroutine);
  if (host) {
    // A host that runs many short tasks would otherwise keep a record of every task it ever ran.
    auto& own = host->coroutines_;
    // The sweep runs only when the next push would have to grow the vector.
    if (own.size() >= 32 && own.size() == own.capacity()) std::erase_if(own, [](const auto& w) { return w.expired(); });
    own.push_back(coroutine);
  }
  coroutine->Resume();
  return coroutine;
}

void TaskScheduler::Resume(bool endOfFrame) {
  // Tasks started during this pass ran their first step already; they wait for the next pass.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy, not a reference: a step may start tasks and make running_ reallocate.
    auto coroutine = running_[i];
    if (coroutine->isDone()) continue;
    const bool waitsForEnd = coroutine->wait_.kind == WaitCondition::Kind::EndOfFrame;
    if (waitsForEnd != endOfFrame) continue;
    auto host = coroutine->host_.lock();
    // This also ends a task started without a host, which gets no step from a pass.
    if (!host || host->destroyed()) {
      coroutine->Stop();
      continue;
    }
    if (endOfFrame || coroutine->IsDue()) {
      coroutine->Resume();
      ResumeWoken();
    }
  }
  // Removal waits until the loop is over, since it would shift the indices.
  Compact();
}

// Only queues the tasks, so the step that wakes them runs to its own wait or end first.
void TaskScheduler::Wake(std::vector<std::weak_ptr<Coroutine>> tasks) {
  if (woken_.empty()) {
    woken_ = std::move(tasks);
  } else {
    woken_.insert(woken_.end(), std::make_move_iterator(tasks.begin()), std::make_move_iterator(tasks.end()));
  }
}

void TaskScheduler::ResumeWoken() {
  if (resumingWoken_) return;
  resumingWoken_ = true;
  std::vector<std::weak_ptr<Coroutine>> batch;
  while (!woken_.empty()) {
    // Steps taken below may add to woken_; swapping keeps the batch unchanged while it is walked,
    // and the outer loop picks up the additions.
    batch.swap(woken_);
    for (const auto& weak : batch) {
      auto coroutine = weak.lock();
      if (!coroutine || coroutine->isDone() || coroutine->running_) continue;
      if (coroutine->wait_.kind == WaitCondition::Kind::EndOfFrame) continue;
      auto host = coroutine->host_.lock();
      if (!host || host->destroyed()) {
        coroutine->Stop();
        continue;
      }
      if (coroutine->IsDue()) {
        coroutine->Resume();
      } else if (TaskSignal* signal = coroutine->wait_.signal) {
        // The predicate does not hold yet, so the task queues for the next notice; the frame's
        // check still covers it too.
        signal->Rejoin(coroutine);
      }
    }
    batch.clear();
  }
  resumingWoken_ = false;
}

void TaskScheduler::ResumeDue() { Resume(false); }
void TaskScheduler::ResumeEndOfFrame() { Resume(true); }

void TaskScheduler::Compact() {
  std::erase_if(running_, [](const std::shared_ptr<Coroutine>& c) { return c->isDone(); });
}

void TaskScheduler::StopAll() {
  // The list is moved out first, because destroying a frame runs destructors that could reach
  // running_.
  auto running = std::move(running_);
  running_.clear();
  for (auto& coroutine : running) coroutine->Stop();
}

size_t TaskScheduler::runningCount() const {
  size_t n = 0;
  // Ended tasks may still be listed until the next Compact(), so they are left out of the count.
  for (const auto& c : running_) n += c->isDone() ? 0 : 1;
  return n;
}

}  // namespace engine
