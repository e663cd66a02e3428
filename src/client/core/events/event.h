#pragma once
// A multicast event: subscribers are called in the order they were added, with the same arguments.
// Adding a callable twice makes it a subscriber twice; Remove takes off its latest subscription. Script
// callbacks compare equal when they wrap the same script function with the same self; native subscribers
// remove themselves through the id that Add returned.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "luabind/delegate_box.h"

namespace hx {

template <typename Signature>
class Event;

template <typename... Args>
class Event<void(Args...)> {
 public:
  using Listener = std::function<void(Args...)>;
  using SubscriptionId = uint64_t;

  SubscriptionId Add(Listener listener) {
    const SubscriptionId id = nextId_++;
    if (listener) subscribers_.push_back(Subscriber{id, std::move(listener)});
    return id;
  }

  // Takes off the latest subscription equal to `listener`; an unknown one changes nothing.
  void Remove(const Listener& listener) {
    for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it) {
      if (luabind::CallbackEquals(it->listener, listener)) {
        subscribers_.erase(std::next(it).base());
        return;
      }
    }
  }
  void Remove(SubscriptionId id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
  }

  bool empty() const { return subscribers_.empty(); }
  size_t size() const { return subscribers_.size(); }
  void Clear() { subscribers_.clear(); }

  // A subscriber's exception ends the raising and reaches the raiser.
  void Raise(Args... args) const {
    const auto subscribers = subscribers_;  // a subscriber may add or remove while it runs
    for (const auto& s : subscribers) s.listener(args...);
  }

 private:
  struct Subscriber {
    SubscriptionId id;
    Listener listener;
  };
  std::vector<Subscriber> subscribers_;
  SubscriptionId nextId_ = 1;
};

}  // namespace hx
