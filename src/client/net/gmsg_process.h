#pragma once
// Base of the game object: keeps the message register it was given and forwards registrations to it.

#include <cstdint>
#include <memory>

#include "client/net/gtcp_message_process_manager.h"

namespace Net {

class GMsgProcess {
 public:
  virtual ~GMsgProcess() = default;

  void init(std::shared_ptr<IMsgProcessRegister> msgProcessRegister) {
    _msgProcessRegister = std::move(msgProcessRegister);
    onInit();
  }
  void release() {}
  void unregAllMessageProcess() {}

  void regMsgProcess(uint16_t msgId, uint16_t msgcId, MessageType type, OnMsgProcess process) {
    if (_msgProcessRegister) _msgProcessRegister->regMsgcProcess(msgId, msgcId, std::move(type), std::move(process));
  }
  // This form takes 8-bit ids.
  void unregMsgProcess(uint8_t msgId, uint8_t msgcId) {
    if (_msgProcessRegister) _msgProcessRegister->unregMsgcProcess(msgId, msgcId);
  }

  template <typename T>
  static std::shared_ptr<T> GetMessage(const std::shared_ptr<GTCPMessage>& message) {
    return std::dynamic_pointer_cast<T>(message);
  }

  const std::shared_ptr<IMsgProcessRegister>& msgProcessRegister() const { return _msgProcessRegister; }

 protected:
  virtual void onInit() {}

 private:
  std::shared_ptr<IMsgProcessRegister> _msgProcessRegister;
};

}  // namespace Net
