#pragma once
// A network's message registry: message classes and handler delegates by message key. It is the
// connections' message factory and the place every received message leaves for the scripts.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "client/net/gtcp_message.h"
#include "client/net/tcp_interfaces.h"

namespace Net {

using OnMsgProcess = std::function<void(std::shared_ptr<GTCPMessage>)>;
// Stands for a message class: makes a new message of it.
using MessageType = std::function<std::shared_ptr<GTCPMessage>()>;
// Where received messages go: the script host sets it and drops messages until its scripts are ready.
using MessageSink = std::function<void(int32_t msgKey, std::shared_ptr<GTCPMessage> message)>;

class IMsgProcessRegister {
 public:
  virtual ~IMsgProcessRegister() = default;
  virtual void regMsgProcess(int32_t msgId, MessageType type, OnMsgProcess process) = 0;
  virtual void regMsgcProcess(uint16_t msgId, uint16_t msgcId, MessageType type, OnMsgProcess process) = 0;
  virtual void unregMsgProcess(int32_t msgId) = 0;
  virtual void unregMsgcProcess(uint16_t msgId, uint16_t msgcId) = 0;
};

class GTCPMessageProcessManager : public IMsgProcessRegister, public IMessageFactory {
 public:
  struct ProcessInfo {
    MessageType messageType;
    OnMsgProcess process;
  };

  void regMsgProcess(int32_t msgId, MessageType type, OnMsgProcess process) override;
  void regMsgcProcess(uint16_t msgId, uint16_t msgcId, MessageType type, OnMsgProcess process) override;
  void unregMsgProcess(int32_t msgId) override;
  void unregMsgcProcess(uint16_t msgId, uint16_t msgcId) override;

  MessagePtr createMessage(int32_t msgId) override;
  MessagePtr createMessage(uint16_t msgId, uint16_t msgcId) override;

  // Hands a present message to the sink (nothing happens without one). Main thread.
  void processMessage(const MessagePtr& msg);
  void setMessageSink(MessageSink sink) { sink_ = std::move(sink); }

  bool isRegistered(int32_t msgKey) const { return _msgProcessInfo.count(msgKey) != 0; }

 private:
  std::unordered_map<int32_t, ProcessInfo> _msgProcessInfo;
  MessageSink sink_;
};

}  // namespace Net
