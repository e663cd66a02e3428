/*
 * Moves messages between one attached connection and the registry: received ones are taken as a
 * batch and dispatched one by one, outgoing ones get a running 16-bit token before they are
 * queued. The lock covers the token counter and the random generator; draining runs without it, so
 * a handler can send from inside a dispatch. Connecting, draining and sending have no effect while
 * no connection is attached.
 */
#include "client/net/gtcp_network.h"

#include <exception>

#include "client/core/log/log_manager.h"

namespace Net {

GTCPNetwork::GTCPNetwork()
    : _messageProcessManager(std::make_shared<GTCPMessageProcessManager>()), random_(std::random_device{}()) {
  curTokenID = TokenFromDraw(Draw());
}

GTCPNetwork::~GTCPNetwork() {
  if (!_connection) return;
  // An exception leaving a destructor would end the program, so a std::exception from the
  // disconnect is logged instead.
  try {
    _connection->disconnect(DISCONNECT_ACTION::APPEXIT);
  } catch (const std::exception& e) {
    TemplatePlugins::Log::LogManager::GetInstance().error("{0}", e.what());
  }
}

int32_t GTCPNetwork::Draw() { return std::uniform_int_distribution<int32_t>(1, 99998)(random_); }

void GTCPNetwork::ResetTotkenID() {
  std::lock_guard lock(mutex_);
  curTokenID = TokenFromDraw(Draw());
}

uint16_t GTCPNetwork::tokenId() const {
  std::lock_guard lock(mutex_);
  return curTokenID;
}

bool GTCPNetwork::connect() { return _connection ? _connection->connect() : false; }

bool GTCPNetwork::connect(const std::string& ip, int32_t port) {
  return _connection ? _connection->connect(ip, port) : false;
}

void GTCPNetwork::stop() {
  if (_connection) _connection->disconnect(DISCONNECT_ACTION::LOCAL);
}

void GTCPNetwork::processMessage() {
  if (!_connection) return;
  auto messages = _connection->getAllReceivedMessages();
  if (!messages) return;
  for (const MessagePtr& message : *messages) {
    if (message) _messageProcessManager->processMessage(message);
  }
}

void GTCPNetwork::ProcessMessage(MessageList& messages) {
  if (!_connection) return;
  // Emptied first so that entries left in the caller's list are not dispatched again.
  messages.clear();
  _connection->GetAllReceivedMessages(messages);
  for (const MessagePtr& message : messages) {
    if (message) _messageProcessManager->processMessage(message);
  }
  // Drops the list's references now; ReceivePool reuses a message only when nobody else holds it.
  messages.clear();
}

void GTCPNetwork::clearAllReceivedMessages() {
  if (_connection) _connection->getAllReceivedMessages();
}

void GTCPNetwork::regMsgProcess(int32_t msgId, MessageType type, OnMsgProcess process) {
  _messageProcessManager->regMsgProcess(msgId, std::move(type), std::move(process));
}

void GTCPNetwork::regMsgcProcess(uint16_t msgId, uint16_t msgcId, MessageType type, OnMsgProcess process) {
  _messageProcessManager->regMsgcProcess(msgId, msgcId, std::move(type), std::move(process));
}

void GTCPNetwork::unregMsgProcess(int32_t msgId) { _messageProcessManager->unregMsgProcess(msgId); }

void GTCPNetwork::unregMsgcProcess(uint16_t msgId, uint16_t msgcId) {
  _messageProcessManager->unregMsgcProcess(msgId, msgcId);
}

void GTCPNetwork::sendMessage(uint16_t, uint16_t, ByteArray) {}

void GTCPNetwork::sendMessage(MessagePtr msg) {
  std::lock_guard lock(mutex_);
  // Returns before the counter moves, so a dropped message uses up no token.
  if (!_connection || !msg) return;
  msg->set_TokenID(curTokenID);
  curTokenID = NextToken(curTokenID);
  _connection->sendMessage(std::move(msg));
}

}  // namespace Net
