#include "engine/threads/main_thread_queue.h"

#include <stdexcept>

#include "engine/threads/run_logged.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) throw std::invalid_argument("MainThreadQueue: empty work item");
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  // Run outside the lock: items may post, and other threads must not wait for a slow item.
  for (const auto& work : batch) RunLogged("MainThreadQueue item", work);
  return batch.size();
}

size_t MainThreadQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace engine
