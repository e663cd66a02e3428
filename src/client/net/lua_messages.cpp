/*
 * Builds received messages from a frame's body and writes the scripts' payloads into an outgoing
 * stream. Each kind works in one direction: the received one throws on both stream calls, and the
 * sending one ignores its input.
 */
#include "client/net/lua_messages.h"

namespace Net {

std::shared_ptr<LuaMessageRecv> LuaMessageRecv::FromBody(uint16_t mainCmdId, uint16_t subCmdId,
                                                         std::span<const uint8_t> body) {
  auto message = std::make_shared<LuaMessageRecv>();
  message->set_msgKey(regHelper::getMsgKey(mainCmdId, subCmdId));
  message->buffer = std::make_shared<std::vector<uint8_t>>(body.begin(), body.end());
  return message;
}

std::shared_ptr<GTCPMessage> LuaMessageRecv::readFromStream(std::span<const uint8_t>) {
  throw NotImplementedError("The method or operation is not implemented.");
}

void LuaMessageRecv::writeToStream(MemoryStream&) {
  throw NotImplementedError("The method or operation is not implemented.");
}

// Needs an owning shared_ptr; on a bare object shared_from_this throws.
std::shared_ptr<GTCPMessage> LuaMessageSend::readFromStream(std::span<const uint8_t>) { return shared_from_this(); }

void LuaMessageSend::writeToStream(MemoryStream& stream) {
  // Appends after what the stream already holds; a null array adds nothing.
  if (msg_reg_client) stream.insert(stream.end(), msg_reg_client->begin(), msg_reg_client->end());
}

}  // namespace Net
