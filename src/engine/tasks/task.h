#pragma once
// Frame-stepped tasks as C++20 coroutines. A task runs on a host behaviour until its first wait, then is
// resumed by the world once its wait ends: next frame, N frames, N scaled or real seconds, the end of the
// frame, a predicate, another task, or an asynchronous operation.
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

#include "engine/core/async_operation.h"

namespace engine {

class Coroutine;
class TaskScheduler;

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

 private:
  friend class TaskScheduler;
  bool IsDue() const;
  void Resume();  // runs one step; logs an escaping exception and ends the task
  void Finish();

  TaskScheduler* scheduler_;
  std::weak_ptr<WenkBehaviour> host_;
  Task::Handle handle_;
  WaitCondition wait_;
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
    WaitCondition c{WaitCondition::Kind::OtherTask};
    c.other = task;
    detail::OwnerOf(h).Wait(std::move(c));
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
