/*
 * Runs a coroutine body step by step and records why it is suspended. An awaitable finds its
 * Coroutine through the promise's owner and stores a WaitCondition there; the scheduler asks
 * IsDue() and calls Resume(), which runs the body to its next wait or its end. A task that ends by
 * itself hands its waiters to the scheduler, and a TaskSignal does so with its queue when
 * notified.
 */
#include "engine/tasks/task.h"

#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/tasks/task_scheduler.h"

namespace engine {

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    // The frame held so far has no other owner, so it goes before the new one is taken over.
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

namespace detail {

Coroutine& OwnerOf(Task::Handle handle) {
  Coroutine* owner = handle.promise().owner;
  if (owner == nullptr) throw std::logic_error("a task can only wait while it runs on a host");
  return *owner;
}

double GameTimeNow(const Coroutine& co) { return co.scheduler().world().time().time; }
double RealTimeNow(const Coroutine& co) { return co.scheduler().world().realtimeSinceStartup(); }
int64_t FrameNow(const Coroutine& co) { return co.scheduler().world().frameIndex(); }

}  // namespace detail

Coroutine::Coroutine(TaskScheduler& scheduler, std::weak_ptr<WenkBehaviour> host, Task::Handle handle)
    : scheduler_(&scheduler), host_(std::move(host)), handle_(handle) {
  // The promise lives in the coroutine frame, so an awaitable that has only the handle can reach
  // this object.
  handle_.promise().owner = this;
}

Coroutine::~Coroutine() {
  if (handle_) handle_.destroy();
}

void Coroutine::Stop() {
  if (done_) return;
  // A frame must not be destroyed while its body executes; Resume() acts on the flag once the body
  // has suspended.
  if (running_) {
    stopRequested_ = true;
    return;
  }
  Finish();
}

void Coroutine::Finish() {
  done_ = true;
  // Lets go of the predicate and of the task or operation that the wait kept alive.
  wait_ = WaitCondition{};
  if (handle_) {
    // The member is emptied before the frame goes, so a destructor in the body that calls back
    // here finds no handle to destroy twice.
    auto handle = std::exchange(handle_, {});
    handle.destroy();
  }
}

bool Coroutine::IsDue() const {
  const World& world = scheduler_->world();
  switch (wait_.kind) {
    // A wait begun in frame 10 is due in frame 11, while WaitFrames{2} begun there has stored 12
    // and is due in that frame.
    case WaitCondition::Kind::NextFrame: return world.frameIndex() > waitStartFrame_;
    case WaitCondition::Kind::Frames: return world.frameIndex() >= wait_.frames;
    case WaitCondition::Kind::GameTime: return world.time().time >= wait_.until;
    case WaitCondition::Kind::RealTime: return world.realtimeSinceStartup() >= wait_.until;
    case WaitCondition::Kind::EndOfFrame: return false;  // resumed by the end-of-frame pass
    case WaitCondition::Kind::Predicate: return wait_.predicate && wait_.predicate();
    case WaitCondition::Kind::OtherTask: return !wait_.other || wait_.other->isDone();
    case WaitCondition::Kind::Async: return wait_.rawOperation == nullptr || wait_.rawOperation->isDone();
  }
  return true;
}

void Coroutine::Resume() {
  if (done_ || !handle_) return;
  // Keep this object alive while its body runs, even if the body drops the last outside handle.
  auto self = shared_from_this();
  waitStartFrame_ = scheduler_->world().frameIndex();
  // Clears the old wait before the body runs, since the next awaitable stores its own during the
  // step.
  wait_ = WaitCondition{};
  running_ = true;
  handle_.resume();
  running_ = false;
  // The exception stops here, so the scheduler's pass goes on with the other tasks.
  if (auto error = handle_.promise().exception) {
    handle_.promise().exception = nullptr;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      EngineLog::Exception(e.what());
    } catch (...) {
      EngineLog::Exception("unknown exception in a task");
    }
    Finish();
    WakeWaiters();
    return;
  }
  if (handle_.done()) {
    // Finishing comes first because a waiter is due only when isDone() is true.
    Finish();
    WakeWaiters();
  } else if (stopRequested_) {
    // A stopped task wakes nobody here; those waiting for it find it done at the frame's check.
    Finish();
  }
}

void Coroutine::WakeWaiters() {
  if (!wakeWhenEnded_.empty()) scheduler_->Wake(std::exchange(wakeWhenEnded_, {}));
}

bool RunNested::await_suspend(Task::Handle h) {
  Coroutine& parent = detail::OwnerOf(h);
  // The child's first step runs inside the parent's current step.
  started = parent.scheduler().Start(parent.host(), std::move(task));
  if (!started || started->isDone()) return false;  // finished without waiting: go straight on
  WaitCondition c{WaitCondition::Kind::OtherTask};
  c.other = started;
  parent.Wait(std::move(c));
  started->WakeWhenEnded(parent.shared_from_this());
  return true;
}

void TaskSignal::Awaiter::await_suspend(Task::Handle h) const {
  Coroutine& owner = detail::OwnerOf(h);
  WaitCondition c{WaitCondition::Kind::Predicate};
  c.predicate = predicate;
  c.signal = signal;
  owner.Wait(std::move(c));
  signal->waiters_.push_back(owner.shared_from_this());
}

bool TaskSignal::StillWaits(const std::shared_ptr<Coroutine>& co) const {
  // A queue entry can be out of date: the task may have ended or moved on to another wait since it
  // was added.
  return co && !co->isDone() && co->wait_.kind == WaitCondition::Kind::Predicate && co->wait_.signal == this;
}

void TaskSignal::NotifyAll() {
  for (size_t i = head_; i < waiters_.size(); ++i) {
    if (auto co = waiters_[i].lock(); StillWaits(co)) co->scheduler_->Wake({co});
  }
  waiters_.clear();
  head_ = 0;
}

void TaskSignal::NotifyOne() {
  while (head_ < waiters_.size()) {
    std::shared_ptr<Coroutine> co = waiters_[head_++].lock();
    // An outdated entry does not use up the notice; the search goes on to the next one.
    if (!StillWaits(co)) continue;
    co->scheduler_->Wake({co});
    break;
  }
  // A queue: what has been passed goes once it is the larger part.
  if (head_ == waiters_.size() || (head_ > 64 && head_ * 2 > waiters_.size())) {
    // With 200 entries this happens once 101 are passed, as 101 * 2 > 200; erasing in bulk avoids
    // shifting the vector at each notice.
    waiters_.erase(waiters_.begin(), waiters_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

// The notice took the task off the queue, so without this a later notice would miss it.
void TaskSignal::Rejoin(const std::shared_ptr<Coroutine>& co) { waiters_.push_back(co); }

}  // namespace engine
