#pragma once
// The demo's scripted conversation: what the login, game and chat servers answer to each message of
// the demo scripts. Bodies are UTF-8 JSON texts; the command ids are those of the demo's
// "NetWork/Protocol" script.

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

enum class ServerRole { Login, Game, Chat };

const char* NameOf(ServerRole role);

namespace command {
inline constexpr uint16_t kLogin = 1;
inline constexpr uint16_t kLoginRequest = 1;  // client: {"account", "version"}
inline constexpr uint16_t kLoginAnswer = 2;   // server: {"code", "userId", "nickname", "gameServer", "chatServer"}
inline constexpr uint16_t kGame = 2;
inline constexpr uint16_t kEnterRequest = 1;  // client: {"userId"}
inline constexpr uint16_t kEnterAnswer = 2;   // server: {"code", "room", "seat", "gold"}
inline constexpr uint16_t kSceneFish = 3;     // server: {"fish": [{"id", "kind", "path" (a path file's id)}]}
inline constexpr uint16_t kFire = 4;          // client: {"bulletId", "fishId"}
inline constexpr uint16_t kCatch = 5;         // server: {"bulletId", "fishId", "caught", "gold"}
inline constexpr uint16_t kChat = 3;
inline constexpr uint16_t kJoinChat = 1;      // client: {"userId"}
inline constexpr uint16_t kChatMessage = 2;   // server: {"from", "text"}
}  // namespace command

struct Message {
  uint16_t mainId = 0;
  uint16_t subId = 0;
  std::string body;
};

class Conversation {
 public:
  // Where the login answer sends the client next ("host:port").
  struct Addresses {
    std::string game;
    std::string chat;
  };

  Conversation(ServerRole role, Addresses addresses) : role_(role), addresses_(std::move(addresses)) {}

  // The answers to one client message, in order; none for a message this server does not expect.
  std::vector<Message> Answer(const Message& request);

 private:
  ServerRole role_;
  Addresses addresses_;
  int64_t gold_ = 5000;
};

}  // namespace demo
