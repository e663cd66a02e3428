#pragma once
// The toolkit's call-back lists (finish lists of tweens, change lists of bars and toggles, click lists of
// buttons). A one-shot entry is dropped after it has run once.

#include <functional>
#include <vector>

namespace widgets {

struct EventDelegate {
  std::function<void()> callback;
  bool oneShot = false;

  EventDelegate() = default;
  EventDelegate(std::function<void()> fn, bool once = false) : callback(std::move(fn)), oneShot(once) {}
};

using EventDelegateList = std::vector<EventDelegate>;

// Runs every entry in order on a copy, so an entry may change the list; one-shot entries are removed.
void Execute(EventDelegateList& list);
inline void Add(EventDelegateList& list, std::function<void()> fn, bool oneShot = false) {
  list.emplace_back(std::move(fn), oneShot);
}
// Points a control's `current` (the toolkit's "who is reporting") at `self` for a scope, and back after it,
// also when a call-back throws.
template <typename T>
class CurrentScope {
 public:
  CurrentScope(T*& current, T* self) : slot_(current), previous_(current) { slot_ = self; }
  ~CurrentScope() { slot_ = previous_; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

 private:
  T*& slot_;
  T* previous_;
};

template <typename T>
void ExecuteAs(T*& current, T* self, EventDelegateList& list) {
  const CurrentScope<T> scope(current, self);
  Execute(list);
}

// Replaces the whole list with one entry.
inline void Set(EventDelegateList& list, std::function<void()> fn) {
  list.clear();
  list.emplace_back(std::move(fn));
}

}  // namespace widgets
