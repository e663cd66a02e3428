/*
 * Keeps a map from message key to a message maker and handler, builds messages from it, and passes
 * received ones to a single sink. The overloads taking two ids fold them into one key first.
 */
#include "client/net/gtcp_message_process_manager.h"

namespace Net {

void GTCPMessageProcessManager::regMsgProcess(int32_t msgId, MessageType type, OnMsgProcess process) {
  // Registering a key again replaces its earlier entry.
  _msgProcessInfo[msgId] = ProcessInfo{std::move(type), std::move(process)};
}

void GTCPMessageProcessManager::regMsgcProcess(uint16_t msgId, uint16_t msgcId, MessageType type, OnMsgProcess process) {
  regMsgProcess(regHelper::getMsgKey(msgId, msgcId), std::move(type), std::move(process));
}

void GTCPMessageProcessManager::unregMsgProcess(int32_t msgId) { _msgProcessInfo.erase(msgId); }

void GTCPMessageProcessManager::unregMsgcProcess(uint16_t msgId, uint16_t msgcId) {
  unregMsgProcess(regHelper::getMsgKey(msgId, msgcId));
}

MessagePtr GTCPMessageProcessManager::createMessage(int32_t msgId) {
  auto found = _msgProcessInfo.find(msgId);
  // An unknown key and an entry without a maker both give null, so callers must check the result.
  if (found == _msgProcessInfo.end() || !found->second.messageType) return nullptr;
  return found->second.messageType();
}

MessagePtr GTCPMessageProcessManager::createMessage(uint16_t msgId, uint16_t msgcId) {
  return createMessage(regHelper::getMsgKey(msgId, msgcId));
}

void GTCPMessageProcessManager::processMessage(const MessagePtr& msg) {
  if (msg && sink_) sink_(msg->msgKey(), msg);
}

}  // namespace Net
