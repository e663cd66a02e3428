/*
 * Drops one-shot entries before calling the copy, so a call-back that executes the list again
 * cannot repeat them.
 */
#include "widgets/core/event_delegate.h"

#include <algorithm>

namespace widgets {

void Execute(EventDelegateList& list) {
  if (list.empty()) return;
  const EventDelegateList copy = list;
  std::erase_if(list, [](const EventDelegate& d) { return d.oneShot; });
  for (const auto& entry : copy) {
    if (entry.callback) entry.callback();
  }
}

}  // namespace widgets
