#pragma once
// The connection without a socket: its two queues, its message factory and its empty event hooks.
// The socket client derives from it; a script may also make one and use its queues directly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/net/gtcp_message_queue.h"
#include "client/net/net_enums.h"
#include "client/net/tcp_interfaces.h"

namespace Net {

class GTCPConnection : public ITCPConnection {
 public:
  GTCPConnection() : _messageBuffer(std::make_unique<GTCPMessageBuffer>()) {}

  std::optional<MessageList> getAllReceivedMessages() final { return _messageBuffer->getAllReceivedMessages(); }
  void GetAllReceivedMessages(MessageList& result) final { _messageBuffer->GetAllReceivedMessages(result); }
  MessagePtr getReceivedMessage() final { return _messageBuffer->getReceivedMessage(); }
  void sendMessage(MessagePtr msg) final { _messageBuffer->sendMessage(std::move(msg)); }

  bool connect() override { return true; }
  bool connect(const std::string& ip, int32_t port) override;
  void disconnect(DISCONNECT_ACTION eation) override { reconnect(eation); }
  virtual void reconnect(DISCONNECT_ACTION eation);

  MessagePtr getSendMessage() { return _messageBuffer->getSendMessage(); }
  std::optional<MessageList> getAllSendMessages() { return _messageBuffer->getAllSendMessages(); }
  void GetAllSendMessages(MessageList& result) { _messageBuffer->GetAllSendMessages(result); }
  void onReceiveMessage(MessagePtr msg) { _messageBuffer->onReceiveMessage(std::move(msg)); }

  // What the receive queue holds (messages, body bytes); any thread.
  QueueBacklog receivedBacklog() const { return _messageBuffer->receivedBacklog(); }

  const std::shared_ptr<IMessageFactory>& messageFactory() const { return _messageFactory; }
  void set_messageFactory(std::shared_ptr<IMessageFactory> factory) { _messageFactory = std::move(factory); }

 protected:
  virtual void disconnectServer(DISCONNECT_ACTION eation) { reconnect(eation); }
  virtual void onConnect() {}
  virtual void onDisconnect() {}
  virtual void sendMessageError() {}
  virtual void onTCPConnectError(TCPCONNECT_ERROR code) { (void)code; }
  virtual void recvMessageError() {}

  // The factory's message, or nothing; without a factory an error line and nothing.
  MessagePtr createMessage(int32_t msgKey);
  MessagePtr createMessage(uint16_t msgId, uint16_t cId);

  GTCPMessageBuffer& messageBuffer() { return *_messageBuffer; }

 private:
  std::unique_ptr<GTCPMessageBuffer> _messageBuffer;
  std::shared_ptr<IMessageFactory> _messageFactory;
};

}  // namespace Net
