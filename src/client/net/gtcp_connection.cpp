/*
 * Gives the connection its socket-free defaults: connecting to an address reports success without
 * using it, and message creation goes to the injected factory, or logs an error and yields null
 * without one.
 */
#include "client/net/gtcp_connection.h"

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"

using TemplatePlugins::Log::LogManager;

namespace Net {

bool GTCPConnection::connect(const std::string&, int32_t) { return true; }

// Both disconnect and disconnectServer end here, in the socket client too, even when no open
// connection was left to close.
void GTCPConnection::reconnect(DISCONNECT_ACTION) {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().warning("NotImplemented reconnect()");
}

MessagePtr GTCPConnection::createMessage(int32_t msgKey) {
  if (!_messageFactory) {
    LogManager::GetInstance().error("IMessageFactory is null. ");
    return nullptr;
  }
  return _messageFactory->createMessage(msgKey);
}

MessagePtr GTCPConnection::createMessage(uint16_t msgId, uint16_t cId) {
  if (!_messageFactory) {
    LogManager::GetInstance().error("IMessageFactory is null. ");
    return nullptr;
  }
  return _messageFactory->createMessage(msgId, cId);
}

}  // namespace Net
