#include "client/platform/funnel/user_behaviour_record.h"

#include <memory>

namespace {
std::unique_ptr<UserBehaviourRecord> g_instance;
}

UserBehaviourRecord& UserBehaviourRecord::Instance() {
  if (!g_instance) g_instance = std::make_unique<UserBehaviourRecord>();
  return *g_instance;
}

void UserBehaviourRecord::ResetStatics() { g_instance.reset(); }

void UserBehaviourRecord::Add(std::deque<std::string>& list, const std::string& name) {
  if (list.size() >= kLimit) list.pop_front();
  list.push_back(name);
}

std::string UserBehaviourRecord::Join(const std::deque<std::string>& list) {
  std::string text;
  for (const auto& name : list) text += name + ",";
  return text;
}
