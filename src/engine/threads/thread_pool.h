#pragma once
// A fixed set of worker threads that run queued work items in the order they were queued.
// An exception that leaves a work item is caught and logged; the worker goes on with the next item.
//
// Destruction drains: every item queued before (or by an item during) destruction runs, then the workers
// are joined. Work that must not delay shutdown should watch its own cancellation flag.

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

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::jthread> workers_;  // last: joined before the queue and its lock go away
};

}  // namespace engine
