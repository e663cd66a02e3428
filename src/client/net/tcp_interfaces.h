#pragma once
// The connection as a network sees it, and the message factory a connection may ask.

#include <cstdint>
#include <optional>
#include <string>

#include "client/net/gtcp_message_queue.h"
#include "client/net/net_enums.h"

namespace Net {

class ITCPConnection {
 public:
  virtual ~ITCPConnection() = default;
  virtual bool connect() = 0;
  virtual bool connect(const std::string& ip, int32_t port) = 0;
  virtual void disconnect(DISCONNECT_ACTION eation) = 0;
  virtual std::optional<MessageList> getAllReceivedMessages() = 0;
  virtual void GetAllReceivedMessages(MessageList& result) = 0;
  virtual MessagePtr getReceivedMessage() = 0;
  virtual void sendMessage(MessagePtr msg) = 0;
};

class IMessageFactory {
 public:
  virtual ~IMessageFactory() = default;
  // By message key.
  virtual MessagePtr createMessage(int32_t msgId) = 0;
  virtual MessagePtr createMessage(uint16_t msgId, uint16_t msgcId) = 0;
};

}  // namespace Net
