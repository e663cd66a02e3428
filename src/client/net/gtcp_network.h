#pragma once
// A network: attached to one connection at a time, it stamps 16-bit token ids on what the scripts send
// and drains what the connection received, once per frame, into its registry's sink.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "client/net/gtcp_message_process_manager.h"
#include "client/net/gtcp_message_queue.h"
#include "client/net/lua_messages.h"
#include "client/net/tcp_interfaces.h"

namespace Net {

class GTCPNetwork : public IMsgProcessRegister {
 public:
  GTCPNetwork();
  // Closes the attached connection with APPEXIT.
  ~GTCPNetwork() override;
  GTCPNetwork(const GTCPNetwork&) = delete;
  GTCPNetwork& operator=(const GTCPNetwork&) = delete;

  // The token the next sent message gets; guarded by the network's lock.
  uint16_t curTokenID = 0;

  // A draw of 1..99998 kept in 16 bits: 70000 starts at 4464.
  static uint16_t TokenFromDraw(int32_t draw) { return static_cast<uint16_t>(draw); }
  // 0xFFFF is followed by 1: advancing never gives 0.
  static uint16_t NextToken(uint16_t token) { return token == 0xFFFF ? 1 : static_cast<uint16_t>(token + 1); }
  void ResetTotkenID();
  uint16_t tokenId() const;

  void setConnection(std::shared_ptr<ITCPConnection> connection) { _connection = std::move(connection); }
  const std::shared_ptr<ITCPConnection>& getConnection() const { return _connection; }
  const std::shared_ptr<ITCPConnection>& connection() const { return _connection; }

  bool connect();
  bool connect(const std::string& ip, int32_t port);
  void stop();

  // Every received message of the attached connection to the registry.
  void processMessage();
  // The per-frame drain through the caller's reused list; nothing at all without a connection.
  void ProcessMessage(MessageList& messages);
  void clearAllReceivedMessages();

  void regMsgProcess(int32_t msgId, MessageType type, OnMsgProcess process) final;
  void regMsgcProcess(uint16_t msgId, uint16_t msgcId, MessageType type, OnMsgProcess process) final;
  void unregMsgProcess(int32_t msgId) final;
  void unregMsgcProcess(uint16_t msgId, uint16_t msgcId) final;

  std::shared_ptr<IMessageFactory> messageFactoryInterface() const { return _messageProcessManager; }
  std::shared_ptr<IMsgProcessRegister> messageProcessManager() const { return _messageProcessManager; }
  // Where this network's received messages go (set by the script host).
  void setMessageSink(MessageSink sink) { _messageProcessManager->setMessageSink(std::move(sink)); }

  // Empty here; the game and chat networks wrap the body and send it.
  virtual void sendMessage(uint16_t msgID, uint16_t msgCID, ByteArray buffer);

 protected:
  // Stamps the next token and queues the message on the attached connection, both under the lock,
  // so tokens follow queue order; without a connection the message is dropped.
  void sendMessage(MessagePtr msg);

 private:
  int32_t Draw();

  std::shared_ptr<ITCPConnection> _connection;
  std::shared_ptr<GTCPMessageProcessManager> _messageProcessManager;
  mutable std::mutex mutex_;
  std::mt19937 random_;
};

}  // namespace Net
