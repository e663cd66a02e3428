#include "engine/tasks/task_scheduler.h"

#include "engine/core/component.h"

namespace engine {

TaskScheduler::~TaskScheduler() { StopAll(); }

std::shared_ptr<Coroutine> TaskScheduler::Start(const std::shared_ptr<WenkBehaviour>& host, Task task) {
  if (!task.valid()) return nullptr;
  auto coroutine = std::make_shared<Coroutine>(*this, host, task.Release());
  running_.push_back(coroutine);
  if (host) {
    // A host that runs many short tasks would otherwise keep a record of every task it ever ran.
    auto& own = host->coroutines_;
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
    auto coroutine = running_[i];
    if (coroutine->isDone()) continue;
    const bool waitsForEnd = coroutine->wait_.kind == WaitCondition::Kind::EndOfFrame;
    if (waitsForEnd != endOfFrame) continue;
    auto host = coroutine->host_.lock();
    if (!host || host->destroyed()) {
      coroutine->Stop();
      continue;
    }
    if (endOfFrame || coroutine->IsDue()) coroutine->Resume();
  }
  Compact();
}

void TaskScheduler::ResumeDue() { Resume(false); }
void TaskScheduler::ResumeEndOfFrame() { Resume(true); }

void TaskScheduler::Compact() {
  std::erase_if(running_, [](const std::shared_ptr<Coroutine>& c) { return c->isDone(); });
}

void TaskScheduler::StopAll() {
  auto running = std::move(running_);
  running_.clear();
  for (auto& coroutine : running) coroutine->Stop();
}

size_t TaskScheduler::runningCount() const {
  size_t n = 0;
  for (const auto& c : running_) n += c->isDone() ? 0 : 1;
  return n;
}

}  // namespace engine
