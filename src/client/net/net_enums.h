#pragma once
// Codes and states shared by the connections, the networks and the game object.

#include <cstdint>

namespace Net {

// Why a connection was closed; passed through to the reconnect hook.
enum class DISCONNECT_ACTION : int32_t { LOCAL = 0, NETERROR = 1, APPEXIT = 2 };

// What went wrong with a connection; the scripts see these as integers.
enum class TCPCONNECT_ERROR : int32_t {
  CONNECT_FAIL = 0,
  SERVER_DISCONNECT = 1,
  SEND_ERROR = 2,
  RECV_ERROR = 3,
  SERVER_CON_REFUSE = 4,
};

enum class CONNECTION_STATE : int32_t { NOTHING = 0, CONNECTING = 1, CONNECTED = 2, CONNECTFAIL = 3, DISCONNECTED = 4 };

}  // namespace Net

namespace Varlin::Q9 {

// Which connection reached its server.
enum class TCPCONNECT_HINT : int32_t { CONNECT_LOGIN_SUCCEED = 0, CONNECT_GAME_SUCCEED = 1, CONNECT_CHAT_SUCCEED = 2 };

}  // namespace Varlin::Q9
