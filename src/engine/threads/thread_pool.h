#pragma once
// A fixed set of worker threads that run queued work items in the order they were queued.
// An exception that leaves a work item is caught and logged; the worker goes on with the next item.
//
// Destruction drains: every item queued before (or by an item during) destruction runs, then the workers
// are joined. Work that must not delay shutdown should watch its own cancellation flag.
//
// A worker that runs out of items watches the queue for two milliseconds (a short spin, then naps) before it
// sleeps, and a queuing thread wakes a worker only when one sleeps: a caller that queues items one at a time,
// a little apart (the main thread starting one load per task step), then rarely pays for a wake-up.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace engine {

class ThreadPool {
 public:
  // At least one thread; 0 throws std::invalid_argument.
  explicit ThreadPool(size_t threads);
  ~ThreadPool();

  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Callable from any thread, work items included. An empty function throws std::invalid_argument.
  void QueueUserWorkItem(std::function<void()> work);

  size_t threadCount() const { return workers_.size(); }

 private:
  void WorkerLoop(std::stop_token stop);
  // Watches for a queued item, without the lock, for a short while: true when one was queued, false when
  // the watch ended or a stop was asked for.
  bool WatchForWork(const std::stop_token& stop) const;

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<std::function<void()>> queue_;
  std::atomic<size_t> queued_{0};  // queue_.size(), readable without the lock
  size_t sleepers_ = 0;            // workers waiting on wake_; under mutex_
  std::vector<std::jthread> workers_;  // last: joined before the queue and its lock go away
};

}  // namespace engine
