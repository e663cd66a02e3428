/*
 * Holds one shared record, made on first use, and provides helpers for size-limited name lists.
 */
#include "client/platform/funnel/user_behaviour_record.h"

#include <memory>

namespace {
std::unique_ptr<UserBehaviourRecord> g_userBehaviourRecord;
}

// The reference is valid only until ResetStatics; fetch it again afterwards, which makes a new
// record.
UserBehaviourRecord& UserBehaviourRecord::Instance() {
  if (!g_userBehaviourRecord) g_userBehaviourRecord = std::make_unique<UserBehaviourRecord>();
  return *g_userBehaviourRecord;
}

void UserBehaviourRecord::ResetStatics() { g_userBehaviourRecord.reset(); }

void UserBehaviourRecord::Add(std::deque<std::string>& list, const std::string& name) {
  // Drops the oldest name first, so a full list stays at kLimit.
  if (list.size() >= kLimit) list.pop_front();
  list.push_back(name);
}

std::string UserBehaviourRecord::Join(const std::deque<std::string>& list) {
  std::string text;
  // Each name gets a comma, the last included: "a" and "b" give "a,b,".
  for (const auto& name : list) text += name + ",";
  return text;
}
