/*
 * Builds script messages from received bytes and delivers them to the Lua receiver. RecvMsg lets
 * its range error reach the caller, while Process logs standard exceptions and returns normally.
 */
#include "client/scripting/sink/lua_client_network.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "client/scripting/host/script_readiness.h"
#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"
#include "luabind/stack.h"

using TemplatePlugins::Log::LogManager;

void LuaClientNetWork::RecvMsg(uint16_t msgId, uint16_t cId, std::span<const uint8_t> buffer, int32_t index,
                               int32_t length, std::shared_ptr<Net::LuaMessageRecv>& luaMessage) {
  // The signs are tested first because a negative value cast to size_t would turn huge. With a
  // 10-byte buffer, index 4 and length 6 pass, and length 7 throws.
  if (index < 0 || length < 0 || static_cast<size_t>(index) + static_cast<size_t>(length) > buffer.size()) {
    throw std::out_of_range("message body outside the read buffer");
  }
  luaMessage = Net::LuaMessageRecv::FromBody(msgId, cId, buffer.subspan(static_cast<size_t>(index), static_cast<size_t>(length)));
}

void LuaClientNetWork::Process(const std::shared_ptr<Net::GTCPMessage>& message) {
  if (!ScriptReadiness::inited || !message) return;
  try {
    // Thrown inside the try, so an unset receiver ends up in the log below.
    if (!luaRecvMessageFunction) throw std::runtime_error("LuaNetWork.Recv is not set");
    auto received = std::dynamic_pointer_cast<Net::LuaMessageRecv>(message);
    luaRecvMessageFunction.Call(message->msgKey(), received);
  } catch (const std::exception& e) {
    LogManager::GetInstance().error(hx::TextWithTrace(e), std::span<const hx::FormatArg>{});
  }
}
