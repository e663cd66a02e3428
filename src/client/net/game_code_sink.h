#pragma once
// Where the connection handlers post connect hints and error codes. They call it on the thread that met
// the event (connect thread, read completion, send thread, main thread).

#include "client/net/net_enums.h"

namespace Varlin::Q9 {

class GameCodeSink {
 public:
  virtual ~GameCodeSink() = default;
  virtual void OnConnectGameServerSucceed(TCPCONNECT_HINT eConnectType) = 0;
  virtual void onLoginTCPConnectError(Net::TCPCONNECT_ERROR code) = 0;
  virtual void onGameTCPConnectError(Net::TCPCONNECT_ERROR code) = 0;
  virtual void onChatTCPConnectError(Net::TCPCONNECT_ERROR code) = 0;
};

}  // namespace Varlin::Q9
