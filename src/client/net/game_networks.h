#pragma once
// The two networks of the game: login and game servers, and the chat server. Each counts its own
// tokens for the life of the process.

#include <cstdint>
#include <memory>

#include "client/net/gtcp_network.h"

namespace Varlin::Q9 {

// Both networks send the same way: the script's array itself (not a copy) wrapped in a LuaMessageSend.
class LuaBodyNetwork : public Net::GTCPNetwork {
 public:
  using Net::GTCPNetwork::sendMessage;
  void sendMessage(uint16_t msgID, uint16_t msgCID, Net::ByteArray buffer) override;
};

class GGameNetwork final : public LuaBodyNetwork {
 public:
  static inline std::shared_ptr<GGameNetwork> _instance;
  // Made on first use, on the main thread.
  static std::shared_ptr<GGameNetwork> GetInstance();
  static void ResetStatics() { _instance.reset(); }
};

class CChatServerNetwork final : public LuaBodyNetwork {
 public:
  static inline std::shared_ptr<CChatServerNetwork> _instance;
  static std::shared_ptr<CChatServerNetwork> GetInstance();
  static void ResetStatics() { _instance.reset(); }
};

}  // namespace Varlin::Q9
