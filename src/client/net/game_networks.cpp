/*
 * Wraps script bodies as messages for the inherited send path and creates the two shared networks
 * on demand.
 */
#include "client/net/game_networks.h"

#include "client/net/lua_messages.h"

namespace Varlin::Q9 {

void LuaBodyNetwork::sendMessage(uint16_t msgID, uint16_t msgCID, Net::ByteArray buffer) {
  auto message = std::make_shared<Net::LuaMessageSend>();
  message->msg_reg_client = std::move(buffer);
  message->set_msgId(msgID);
  message->set_msgcId(msgCID);
  // The explicit MessagePtr selects the inherited one-argument overload.
  sendMessage(Net::MessagePtr(std::move(message)));
}

std::shared_ptr<GGameNetwork> GGameNetwork::GetInstance() {
  // There is no lock here, so first use must stay on one thread.
  if (!_instance) _instance = std::make_shared<GGameNetwork>();
  return _instance;
}

std::shared_ptr<CChatServerNetwork> CChatServerNetwork::GetInstance() {
  if (!_instance) _instance = std::make_shared<CChatServerNetwork>();
  return _instance;
}

}  // namespace Varlin::Q9
