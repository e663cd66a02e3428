#pragma once
// Hands work from any thread to the main thread. Post() from anywhere; the world calls Drain() once per
// frame on the main thread. A drain runs what was posted before it began, in posting order; what is posted
// while it runs waits for the next drain, so a callback that posts again cannot keep a frame from ending.
// An exception that leaves an item is caught and logged and the drain goes on.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // An empty function throws std::invalid_argument.
  void Post(std::function<void()> work);

  // Main thread only. Returns how many items ran.
  size_t Drain();

  size_t pendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
