#pragma once
// Frame-stepped tasks as C++20 coroutines. A task runs on a host behaviour until its first wait, then is
// resumed by the world once its wait ends: next frame, N frames, N scaled or real seconds, the end of the
// frame, a predicate, another task, or an asynchronous operation. A task that waits for another task goes on
// in the same pass in which that task ends, and one waiting on a TaskSignal's condition as soon as the
// signal is notified, so work that is done costs no further frame.
//
//   engine::Task Blink(Lamp& lamp) {
//     for (;;) { lamp.Toggle(); co_await engine::WaitForSeconds{0.5f}; }
//   }
//   behaviour.StartCoroutine(Blink(lamp));

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/async_operation.h"

namespace engine {

class Coroutine;
class TaskScheduler;
class TaskSignal;

class Task {
 public:
  struct promise_type {
    Coroutine* owner = nullptr;  // set when the task is started on a host
    std::exception_ptr exception;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool valid() const { return static_cast<bool>(handle_); }

  // Gives the coroutine frame away (to the scheduler).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Task(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// What a suspended task waits for.
struct WaitCondition {
  enum class Kind { NextFrame, Frames, GameTime, RealTime, EndOfFrame, Predicate, OtherTask, Async };
  Kind kind = Kind::NextFrame;
  int64_t frames = 0;   // Frames: frame index at which it is due
  double until = 0;     // GameTime / RealTime deadline
  std::function<bool()> predicate;
  std::shared_ptr<Coroutine> other;
  std::shared_ptr<AsyncOperation> operation;
  const AsyncOperation* rawOperation = nullptr;
  TaskSignal* signal = nullptr;  // Predicate: the signal whose notice re-checks it
};

// A running task: the handle that StartCoroutine returns.
class Coroutine : public std::enable_shared_from_this<Coroutine> {
 public:
  Coroutine(TaskScheduler& scheduler, std::weak_ptr<class WenkBehaviour> host, Task::Handle handle);
  ~Coroutine();
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;

  bool isDone() const { return done_; }
  // Ends the task; its frame is destroyed at once or, when it is running right now, as soon as it suspends.
  void Stop();
  std::shared_ptr<WenkBehaviour> host() const { return host_.lock(); }

  // For awaitables: what this task now waits for.
  void Wait(WaitCondition condition) { wait_ = std::move(condition); }
  TaskScheduler& scheduler() const { return *scheduler_; }
  // For awaitables: `waiter` is looked at again in the same pass when this task ends by itself.
  void WakeWhenEnded(const std::shared_ptr<Coroutine>& waiter) { wakeWhenEnded_.push_back(waiter); }

 private:
  friend class TaskScheduler;
  friend class TaskSignal;
  bool IsDue() const;
  void Resume();  // runs one step; logs an escaping exception and ends the task
  void Finish();
  void WakeWaiters();

  TaskScheduler* scheduler_;
  std::weak_ptr<WenkBehaviour> host_;
  Task::Handle handle_;
  WaitCondition wait_;
  std::vector<std::weak_ptr<Coroutine>> wakeWhenEnded_;
  int64_t waitStartFrame_ = 0;
  bool running_ = false;
  bool stopRequested_ = false;
  bool done_ = false;
};

// --- Awaitables.

namespace detail {
Coroutine& OwnerOf(Task::Handle handle);
double GameTimeNow(const Coroutine& co);
double RealTimeNow(const Coroutine& co);
int64_t FrameNow(const Coroutine& co);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const { detail::OwnerOf(h).Wait({WaitCondition::Kind::NextFrame}); }
  void await_resume() const noexcept {}
};

struct WaitFrames {
  int32_t count = 1;
  bool await_ready() const noexcept { return count <= 0; }
  void await_suspend(Task::Handle h) const {
    auto& co = detail::OwnerOf(h);
    WaitCondition c{WaitCondition::Kind::Frames};
    c.frames = detail::FrameNow(co) + count;
    co.Wait(std::move(c));
  }
  void await_resume() const noexcept {}
};

// Scaled game time.
struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const {
    auto& co = detail::OwnerOf(h);
    WaitCondition c{WaitCondition::Kind::GameTime};
    c.until = detail::GameTimeNow(co) + seconds;
    co.Wait(std::move(c));
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const {
    auto& co = detail::OwnerOf(h);
    WaitCondition c{WaitCondition::Kind::RealTime};
    c.until = detail::RealTimeNow(co) + seconds;
    co.Wait(std::move(c));
  }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const { detail::OwnerOf(h).Wait({WaitCondition::Kind::EndOfFrame}); }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Task::Handle h) const {
    WaitCondition c{WaitCondition::Kind::Predicate};
    c.predicate = predicate;
    detail::OwnerOf(h).Wait(std::move(c));
  }
  void await_resume() const noexcept {}
};

// Waits for a task started elsewhere.
struct WaitForTask {
  std::shared_ptr<Coroutine> task;
  bool await_ready() const noexcept { return !task || task->isDone(); }
  void await_suspend(Task::Handle h) const {
    Coroutine& owner = detail::OwnerOf(h);
    WaitCondition c{WaitCondition::Kind::OtherTask};
    c.other = task;
    owner.Wait(std::move(c));
    task->WakeWhenEnded(owner.shared_from_this());
  }
  void await_resume() const noexcept {}
};

// Runs a nested task on the same host and waits for it to end.
struct RunNested {
  Task task;
  std::shared_ptr<Coroutine> started;
  bool await_ready() const noexcept { return !task.valid(); }
  bool await_suspend(Task::Handle h);
  void await_resume() const noexcept {}
};

struct WaitForOperation {
  std::shared_ptr<AsyncOperation> operation;
  const AsyncOperation* raw = nullptr;
  bool await_ready() const noexcept {
    const AsyncOperation* op = operation ? operation.get() : raw;
    return op == nullptr || op->isDone();
  }
  void await_suspend(Task::Handle h) const {
    WaitCondition c{WaitCondition::Kind::Async};
    c.operation = operation;
    c.rawOperation = operation ? operation.get() : raw;
    detail::OwnerOf(h).Wait(std::move(c));
  }
  void await_resume() const noexcept {}
};

// A condition that tasks wait for while other tasks make it true: a waiting task checks its predicate once
// per frame, as WaitUntil does, and also at once when the signal is notified, so it goes on in the pass in
// which the condition came true. Main thread only, like the tasks.
//
//   while (!ready()) co_await signal.Until([&] { return ready(); });   // the waiter
//   MakeReady(); signal.NotifyAll();                                     // elsewhere
class TaskSignal {
 public:
  struct Awaiter {
    TaskSignal* signal;
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
  };

  TaskSignal() = default;
  TaskSignal(const TaskSignal&) = delete;
  TaskSignal& operator=(const TaskSignal&) = delete;

  Awaiter Until(std::function<bool()> predicate) { return Awaiter{this, std::move(predicate)}; }
  // Re-checks every task waiting on this signal, in the order they began to wait.
  void NotifyAll();
  // Re-checks the task that has waited longest and still waits on this signal.
  void NotifyOne();

 private:
  friend class TaskScheduler;
  bool StillWaits(const std::shared_ptr<Coroutine>& co) const;
  // A notified task whose predicate did not hold yet waits on.
  void Rejoin(const std::shared_ptr<Coroutine>& co);

  std::vector<std::weak_ptr<Coroutine>> waiters_;
  size_t head_ = 0;  // NotifyOne's position in waiters_
};

// co_await on the plain types reads naturally: co_await OtherTask(); co_await request; co_await handle;
inline RunNested operator co_await(Task&& task) { return RunNested{std::move(task), nullptr}; }
inline WaitForTask operator co_await(const std::shared_ptr<Coroutine>& task) { return WaitForTask{task}; }
template <typename Op>
  requires std::is_base_of_v<AsyncOperation, Op>
WaitForOperation operator co_await(const std::shared_ptr<Op>& operation) {
  return WaitForOperation{operation, nullptr};
}
inline WaitForOperation operator co_await(const AsyncOperation& operation) { return WaitForOperation{nullptr, &operation}; }

}  // namespace engine
