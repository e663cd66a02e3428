#include "engine/core/object.h"

namespace engine {
namespace {
std::atomic<int32_t> g_nextInstanceId{-1};
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(g_nextInstanceId.fetch_sub(1, std::memory_order_relaxed)) {}

void MarkDestroyed(Object& object) {
  if (object.destroyed_.exchange(true, std::memory_order_acq_rel)) return;
  object.OnMarkedDestroyed();
}

}  // namespace engine
