#include "engine/threads/thread_pool.h"

#include <stdexcept>

#include "engine/threads/run_logged.h"

namespace engine {

ThreadPool::ThreadPool(size_t threads) {
  if (threads == 0) throw std::invalid_argument("ThreadPool: needs at least one thread");
  workers_.reserve(threads);
  for (size_t i = 0; i < threads; ++i) {
    workers_.emplace_back([this](std::stop_token stop) { WorkerLoop(stop); });
  }
}

ThreadPool::~ThreadPool() {
  // Stop all first, so every worker helps drain instead of each being joined in turn.
  for (auto& worker : workers_) worker.request_stop();
  workers_.clear();
}

void ThreadPool::QueueUserWorkItem(std::function<void()> work) {
  if (!work) throw std::invalid_argument("ThreadPool: empty work item");
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void ThreadPool::WorkerLoop(std::stop_token stop) {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      // Returns false only when stopping with nothing left, which is what makes destruction drain.
      if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    RunLogged("ThreadPool work item", work);
  }
}

}  // namespace engine
