#include "engine/threads/thread_pool.h"

#include <chrono>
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
  bool sleeping = false;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    queued_.store(queue_.size(), std::memory_order_release);
    // A worker counts itself a sleeper under the lock before it waits, and looks at the queue then: one
    // that is not counted yet will see this item.
    sleeping = sleepers_ > 0;
  }
  if (sleeping) wake_.notify_one();
}

bool ThreadPool::WatchForWork(const std::stop_token& stop) const {
  using Clock = std::chrono::steady_clock;
  // First a short spin, for an item queued right after the last; then naps, for items that come some
  // hundred microseconds apart (a wake-up costs the queuing thread tens of microseconds on a busy machine).
  constexpr auto kSpin = std::chrono::microseconds(20);
  constexpr auto kNap = std::chrono::microseconds(50);
  constexpr auto kWatch = std::chrono::milliseconds(2);
  const auto begin = Clock::now();
  for (int round = 1;; ++round) {
    if (queued_.load(std::memory_order_acquire) > 0) return true;
    if (stop.stop_requested()) return false;
    if (round % 16 != 0) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
      continue;
    }
    const auto idle = Clock::now() - begin;
    if (idle >= kWatch) return false;
    if (idle >= kSpin) std::this_thread::sleep_for(kNap);
  }
}

void ThreadPool::WorkerLoop(std::stop_token stop) {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      // Idle: watch the queue before sleeping. An item that another watcher took first starts a new watch,
      // or every item would leave the workers that lost the race asleep.
      bool seen = true;
      while (queue_.empty() && seen) {
        if (stop.stop_requested()) return;
        lock.unlock();
        seen = WatchForWork(stop);
        lock.lock();
      }
      if (queue_.empty()) {
        ++sleepers_;
        // Returns false only when stopping with nothing left, which is what makes destruction drain.
        const bool got = wake_.wait(lock, stop, [this] { return !queue_.empty(); });
        --sleepers_;
        if (!got) return;
      }
      work = std::move(queue_.front());
      queue_.pop_front();
      queued_.store(queue_.size(), std::memory_order_release);
    }
    RunLogged("ThreadPool work item", work);
  }
}

}  // namespace engine
