#pragma once
// Listeners of a toolkit event (the screen resize): added with an id, removed by that id, called in order.
// The platform cannot use the system's event type, so the toolkit keeps this small one.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace widgets {

template <typename... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = uint64_t;

  Id Add(Listener listener) {
    const Id id = nextId_++;
    if (listener) listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void Remove(Id id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { listeners_.clear(); }
  size_t size() const { return listeners_.size(); }
  void Raise(Args... args) const {
    const auto copy = listeners_;  // a listener may add or remove while it runs
    for (const auto& e : copy) e.listener(args...);
  }

 private:
  struct Entry {
    Id id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  Id nextId_ = 1;
};

}  // namespace widgets
