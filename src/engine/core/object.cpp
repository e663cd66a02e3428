#include "engine/core/object.h"

namespace engine {
namespace {
std::atomic<int32_t> g_nextInstanceId{-1};
// A block of ids per thread: making an object costs no locked instruction but once per block.
constexpr int32_t kInstanceIdBlock = 256;
int32_t NextInstanceId() {
  thread_local int32_t next = 0;
  thread_local int32_t blockEnd = 0;  // the first id past the thread's block
  if (next == blockEnd) {
    next = g_nextInstanceId.fetch_sub(kInstanceIdBlock, std::memory_order_relaxed);
    blockEnd = next - kInstanceIdBlock;
  }
  return next--;
}
}  // namespace

// Not delegating to the named form: an unnamed object, the most common, skips making and moving a name.
Object::Object() : instanceId_(NextInstanceId()) {}

Object::Object(std::string name) : name_(std::move(name)), instanceId_(NextInstanceId()) {}

void MarkDestroyed(Object& object) {
  if (object.destroyed_.exchange(true, std::memory_order_acq_rel)) return;
  object.OnMarkedDestroyed();
}

}  // namespace engine
