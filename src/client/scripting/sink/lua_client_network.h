#pragma once
// The sink of every server message: wraps a received frame's body for the scripts (on the socket's read
// thread) and hands each message to "LuaNetWork.Recv" (on the main thread, once the scripts are ready).

#include <cstdint>
#include <memory>
#include <span>

#include "client/net/gtcp_message.h"
#include "client/net/lua_messages.h"
#include "luabind/function_handle.h"

class LuaClientNetWork {
 public:
  // "LuaNetWork.Recv", set by the script host while it starts the scripts and cleared when it disposes of them.
  static inline luabind::LuaFunction luaRecvMessageFunction;

  // A new message with the key of both ids and its own copy of `length` bytes from `index`; touches nothing
  // shared, so the caller may reuse its buffer at once.
  static void RecvMsg(uint16_t msgId, uint16_t cId, std::span<const uint8_t> buffer, int32_t index, int32_t length,
                      std::shared_ptr<Net::LuaMessageRecv>& luaMessage);

  // Delivers one message to the scripts; dropped (not kept for later) while the scripts are not ready.
  static void Process(const std::shared_ptr<Net::GTCPMessage>& message);

  static void ResetStatics() { luaRecvMessageFunction = {}; }
};
