/*
 * Chooses scripted answers by the server's role and the message's two ids, and returns them in
 * sending order. The gold balance is the only state that changes between messages, so each
 * Conversation object keeps its own running total.
 */
#include "conversation.h"

#include <nlohmann/json.hpp>

namespace demo {
namespace {

using nlohmann::json;

Message Make(uint16_t mainId, uint16_t subId, const json& body) { return Message{mainId, subId, body.dump()}; }

// The last argument turns exceptions off: malformed text gives a discarded value, which is not an
// object and so fails the checks that follow.
json Parse(const std::string& body) { return json::parse(body, nullptr, false); }

// A missing key, a text such as "3" or a fraction such as 12.5 all read as 0.
int64_t IntegerOr0(const json& body, const char* key) {
  if (!body.is_object()) return 0;
  const auto it = body.find(key);
  return it != body.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

}  // namespace

const char* NameOf(ServerRole role) {
  switch (role) {
    case ServerRole::Login: return "login";
    case ServerRole::Game: return "game";
    case ServerRole::Chat: return "chat";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

std::vector<Message> Conversation::Answer(const Message& request) {
  using namespace command;
  const json body = Parse(request.body);
  if (role_ == ServerRole::Login && request.mainId == kLogin && request.subId == kLoginRequest) {
    // The order matters: a const JSON value may be indexed only by a key known to exist.
    if (!body.is_object() || !body.contains("account") || !body["account"].is_string()) {
      return {Make(kLogin, kLoginAnswer, {{"code", 1}, {"message", "the login request names no account"}})};
    }
    return {Make(kLogin, kLoginAnswer,
                 {{"code", 0},
                  {"userId", 10001},
                  {"nickname", body["account"].get<std::string>()},
                  {"gameServer", addresses_.game},
                  {"chatServer", addresses_.chat}})};
  }
  if (role_ == ServerRole::Game && request.mainId == kGame && request.subId == kEnterRequest) {
    // Two answers to one request: the seat with the current gold, then the fish. Their ids 1 to 3
    // are those a shot can catch.
    return {Make(kGame, kEnterAnswer, {{"code", 0}, {"room", 1}, {"seat", 2}, {"gold", gold_}}),
            Make(kGame, kSceneFish,
                 {{"fish", json::array({{{"id", 1}, {"kind", "clownfish"}, {"path", 10001}},
                                        {{"id", 2}, {"kind", "grouper"}, {"path", 10002}},
                                        {{"id", 3}, {"kind", "reef shark"}, {"path", 10050}}})}})};
  }
  if (role_ == ServerRole::Game && request.mainId == kGame && request.subId == kFire) {
    const int64_t bullet = IntegerOr0(body, "bulletId");
    const int64_t fish = IntegerOr0(body, "fishId");
    // A shot at a listed fish always catches and adds 50, so two hits take 5000 to 5100. Fish are
    // not removed and can be caught again; a missing fishId reads as 0 and misses.
    const bool caught = fish >= 1 && fish <= 3;
    if (caught) gold_ += 50;
    return {Make(kGame, kCatch, {{"bulletId", bullet}, {"fishId", fish}, {"caught", caught}, {"gold", gold_}})};
  }
  if (role_ == ServerRole::Chat && request.mainId == kChat && request.subId == kJoinChat) {
    return {Make(kChat, kChatMessage, {{"from", "Harbour master"}, {"text", "Welcome to the reef!"}})};
  }
  return {};
}

}  // namespace demo
