#pragma once
// What a function or table handle keeps of its state: whether the state still lives, its generation,
// and the queue of references to release. Handles may be dropped on any thread; the queue is drained
// on the main thread, where the VM may be touched.

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

struct lua_State;

namespace luabind {

class StateLink {
 public:
  StateLink(lua_State* L, uint64_t generation) : L_(L), generation_(generation) {}

  lua_State* L() const { return L_; }
  uint64_t generation() const { return generation_; }
  bool Alive(uint64_t generation) const {
    std::lock_guard lock(mutex_);
    return alive_ && generation == generation_;
  }

  // Any thread. A reference of a dead state is dropped: lua_close took it already.
  void QueueRelease(int ref, uint64_t generation) {
    std::lock_guard lock(mutex_);
    if (alive_ && generation == generation_) pending_.push_back(ref);
  }
  std::vector<int> TakePending() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, {});
  }
  size_t PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
  }
  void MarkDead() {
    std::lock_guard lock(mutex_);
    alive_ = false;
    pending_.clear();
  }

 private:
  lua_State* L_;
  uint64_t generation_;
  mutable std::mutex mutex_;
  bool alive_ = true;
  std::vector<int> pending_;
};

}  // namespace luabind
