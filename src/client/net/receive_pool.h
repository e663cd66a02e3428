#pragma once
// The received messages of one connection, made again from the ones the main thread has let go of: a
// message and its body array are reused once nothing but this pool holds them (the scripts may keep
// either), so a steady stream costs no allocation and no free on the main thread. What scripts see is
// unchanged: every message is fresh to them, with its own body array.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>

#include "client/net/lua_messages.h"

namespace Net {

class ReceivePool {
 public:
  // Messages kept for reuse, and the body capacity kept in all of them together.
  static constexpr size_t kMaxMessages = 4096;
  static constexpr size_t kMaxBodyBytes = size_t{8} << 20;

  // A message with `key` and a copy of `body`. Read thread only.
  std::shared_ptr<LuaMessageRecv> Make(int32_t key, std::span<const uint8_t> body);

  size_t size() const { return handedOut_.size(); }

 private:
  // Oldest first: the main thread lets go of messages in the order they were queued.
  std::deque<std::shared_ptr<LuaMessageRecv>> handedOut_;
  size_t bodyBytes_ = 0;  // capacity of the bodies of the messages in handedOut_
};

}  // namespace Net
