#include "client/net/receive_pool.h"

#include <atomic>

namespace Net {

namespace {

// True when `held` is referenced by the pool alone. The acquire fence pairs with the release of the
// other thread's last drop, so its reads of the object are over before it is written again.
template <typename T>
bool OnlyOwner(const std::shared_ptr<T>& held) {
  if (held.use_count() != 1) return false;
  std::atomic_thread_fence(std::memory_order_acquire);
  return true;
}

}  // namespace

std::shared_ptr<LuaMessageRecv> ReceivePool::Make(int32_t key, std::span<const uint8_t> body) {
  std::shared_ptr<LuaMessageRecv> message;
  if (!handedOut_.empty() && OnlyOwner(handedOut_.front())) {
    message = std::move(handedOut_.front());
    handedOut_.pop_front();
    ByteArray array = std::move(message->buffer);
    bodyBytes_ -= array ? array->capacity() : 0;
    *message = LuaMessageRecv();  // ids, token and key as a new message has them
    if (array && OnlyOwner(array)) {
      array->assign(body.begin(), body.end());
      message->buffer = std::move(array);
    }
  } else {
    message = std::make_shared<LuaMessageRecv>();
  }
  if (!message->buffer) message->buffer = std::make_shared<std::vector<uint8_t>>(body.begin(), body.end());
  message->set_msgKey(key);

  // Keep it for a later reuse while the pool has room; an oldest one still in use is let go.
  const size_t capacity = message->buffer->capacity();
  while (!handedOut_.empty() && (handedOut_.size() >= kMaxMessages || bodyBytes_ + capacity > kMaxBodyBytes)) {
    const ByteArray& oldest = handedOut_.front()->buffer;
    bodyBytes_ -= oldest ? oldest->capacity() : 0;
    handedOut_.pop_front();
  }
  if (capacity <= kMaxBodyBytes) {
    handedOut_.push_back(message);
    bodyBytes_ += capacity;
  }
  return message;
}

}  // namespace Net
