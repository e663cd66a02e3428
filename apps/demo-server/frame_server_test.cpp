// The login, game and chat servers spoken to with the client's own frame writer and reassembler.

#include <asio.hpp>

#include <chrono>
#include <thread>

#include "client/net/frame_reassembler.h"
#include "client/net/frame_writer.h"
#include "client/net/tcp_head.h"
#include "demo_servers_test_util.h"

namespace demo {
namespace {

// A blocking client: it uses synchronous socket calls alone, so its io context is never run. What
// Receive reads goes through the reassembler, which calls onFrame for each whole frame.
class Client : private Net::FrameSink {
 public:
  explicit Client(int port) : socket_(io_) {
    socket_.connect({asio::ip::address_v4::loopback(), static_cast<uint16_t>(port)});
  }

  void Send(uint16_t mainId, uint16_t subId, uint16_t token, const nlohmann::json& body) {
    const std::string text = body.dump();
    std::vector<uint8_t> frame(Net::kFrameBufferSize);
    // Build fills the front of a full-size buffer and returns the frame's length; just those n
    // bytes are sent.
    const size_t n = Net::FrameWriter::Build(frame, mainId, subId, token,
                                             {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                                             {12500, scrambler_});
    asio::write(socket_, asio::buffer(frame.data(), n));
  }
  // Sends the bytes unchanged, for frames that Send would not produce.
  void SendRaw(const std::vector<uint8_t>& bytes) { asio::write(socket_, asio::buffer(bytes)); }

  // Blocks until `count` server frames have arrived; returns them as (main, sub, body).
  std::vector<Message> Receive(size_t count) {
    std::array<uint8_t, 4096> buffer{};
    while (received_.size() < count) {
      // Throws when the server closes the connection, so a missing answer then ends the test
      // instead of looping. While the connection stays open, it blocks.
      const size_t n = socket_.read_some(asio::buffer(buffer));
      reassembler_.Feed(buffer.data(), n, *this);
    }
    std::vector<Message> out(received_.begin(), received_.begin() + static_cast<long>(count));
    // Frames beyond `count` stay for the next call: if two arrive and one is asked for, the second
    // is returned next time without reading.
    received_.erase(received_.begin(), received_.begin() + static_cast<long>(count));
    return out;
  }

  void set_scrambler(const hx::ScramblerConstants& s) { scrambler_ = s; }

 private:
  void onFrame(const uint8_t* frame, size_t length) override {
    const auto head = Net::TcpHead::Parse(frame);
    // Server frames are in clear and carry no token, so the body starts right after the head.
    received_.push_back({head.wMainCmdID, head.wSubCmdID,
                         std::string(frame + Net::kFrameHeadSize, frame + length)});
  }

  asio::io_context io_;
  asio::ip::tcp::socket socket_;
  Net::FrameReassembler reassembler_;
  // Must be set before Send; Connect does this for the tests.
  hx::ScramblerConstants scrambler_;
  std::vector<Message> received_;
};

class FrameServerTest : public testing::DemoServersTest {
 protected:
  // The demo settings' scrambler, which the servers undo.
  static hx::ScramblerConstants Scrambler() { return {1103515245, 13, 29}; }

  std::unique_ptr<Client> Connect(int port) {
    auto client = std::make_unique<Client>(port);
    client->set_scrambler(Scrambler());
    return client;
  }
  static nlohmann::json Body(const Message& m) { return nlohmann::json::parse(m.body); }
};

// Plays one client through login, game and chat, then compares the log with the whole exchange.
// The tokens 40000 to 40003 differ so that each request can be recognised there.
TEST_F(FrameServerTest, TheScriptedConversationRunsOverLoginGameAndChat) {
  auto login = Connect(ports_.login);
  login->Send(command::kLogin, command::kLoginRequest, 40000, {{"account", "Angler"}, {"revision", 2}});
  const auto answer = login->Receive(1);
  ASSERT_EQ(answer[0].mainId, command::kLogin);
  ASSERT_EQ(answer[0].subId, command::kLoginAnswer);
  EXPECT_EQ(Body(answer[0])["code"], 0);
  EXPECT_EQ(Body(answer[0])["gameServer"], "127.0.0.1:" + std::to_string(ports_.game));
  EXPECT_EQ(Body(answer[0])["chatServer"], "127.0.0.1:" + std::to_string(ports_.chat));

  auto game = Connect(ports_.game);
  game->Send(command::kGame, command::kEnterRequest, 40001, {{"userId", 10001}});
  // One enter request brings two frames. Both are taken here, or the scene would be mistaken for
  // the answer to the shot below.
  const auto entered = game->Receive(2);
  EXPECT_EQ(entered[0].subId, command::kEnterAnswer);
  EXPECT_EQ(entered[1].subId, command::kSceneFish);
  game->Send(command::kGame, command::kFire, 40002, {{"bulletId", 1}, {"fishId", 1}});
  EXPECT_EQ(Body(game->Receive(1)[0]), (nlohmann::json{{"bulletId", 1}, {"fishId", 1}, {"caught", true}, {"gold", 5050}}));

  auto chat = Connect(ports_.chat);
  chat->Send(command::kChat, command::kJoinChat, 40003, {{"userId", 10001}});
  EXPECT_EQ(Body(chat->Receive(1)[0])["from"], "Harbour master");

  // The log holds every frame unscrambled, in the order it happened, with the client's tokens.
  std::vector<std::string> frames;
  for (const auto& line : Logged("tcp")) {
    // Connect and disconnect lines have no direction and are left out.
    if (!line.contains("dir")) continue;
    frames.push_back(line["server"].get<std::string>() + " " + line["dir"].get<std::string>() + " " +
                     std::to_string(line["main"].get<int>()) + "." + std::to_string(line["sub"].get<int>()) +
                     (line["dir"] == "in" ? " #" + std::to_string(line["token"].get<int>()) : ""));
  }
  // An entry reads server, direction, main.sub and, for client frames, the token: "login in 1.1
  // #40000". Server frames are logged without a token.
  EXPECT_EQ(frames, (std::vector<std::string>{"login in 1.1 #40000", "login out 1.2", "game in 2.1 #40001",
                                              "game out 2.2", "game out 2.3", "game in 2.4 #40002", "game out 2.5",
                                              "chat in 3.1 #40003", "chat out 3.2"}));
  EXPECT_EQ(Logged("tcp")[1]["body"]["revision"], 2);
}

// Sends two frames that get no answer and a third that does, all on one connection, which shows
// that the first two do not end it.
TEST_F(FrameServerTest, BadInputIsLoggedNotAnswered) {
  auto client = Connect(ports_.game);
  // A frame of another server's conversation is unexpected here; a frame too short to hold a token is bad.
  client->Send(command::kChat, command::kJoinChat, 1, {{"userId", 1}});
  // A head alone, with a body size of 0: whole to the reassembler, but two bytes short of holding
  // a token.
  std::vector<uint8_t> tokenless(Net::kFrameHeadSize);
  Net::TcpHead{0, 1, 0, 2, 1, 0}.Write(tokenless.data());
  client->SendRaw(tokenless);
  client->Send(command::kGame, command::kFire, 2, {{"bulletId", "not a number"}});
  // Frames on a connection are handled in order, so this answer also proves that the two before it
  // have been dealt with and logged. A bullet id of the wrong type still gets an answer, with
  // nothing caught.
  EXPECT_EQ(Body(client->Receive(1)[0])["caught"], false);
  std::vector<std::string> events;
  for (const auto& line : Logged("tcp")) {
    if (line.contains("event")) events.push_back(line["event"]);
  }
  // There is no disconnect because the client is still open, and the third frame adds no event of
  // its own.
  EXPECT_EQ(events, (std::vector<std::string>{"connect", "unexpected", "bad frame"}));
}

TEST_F(FrameServerTest, AnEndedConnectionIsForgotten) {
  for (int i = 0; i < 100; ++i) {
    auto client = Connect(ports_.login);
    client->Send(command::kLogin, command::kLoginRequest, 1, {{"account", "Angler"}});
    // Waiting for the answer makes sure the server has accepted this connection. Otherwise the
    // count below could reach 0 with connections still to come. The client then closes at the end
    // of each round.
    client->Receive(1);
  }
  // The server sees each close on its own thread; wait (bounded) until it has seen the last one.
  for (int waited = 0; servers_->openConnections() > 0 && waited < 30000; ++waited) {
    // At most 30000 waits of 1 ms, so about 30 seconds or somewhat more before the check fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(servers_->openConnections(), 0u);
}

// The login server starts before the game server, so one port is already taken when the second
// start fails.
TEST_F(FrameServerTest, APortInUseIsNamedAndNothingStaysOpen) {
  auto options = testing::DemoOptions(testing::FreshFolder("demo-servers-busy"));
  options.gamePort = ports_.game;
  DemoServers second(options);
  try {
    second.Start();
    FAIL() << "a second game server started on a port in use";
  } catch (const std::runtime_error& e) {
    // Position 0 means the message must begin with this text; a further reason may follow it.
    EXPECT_EQ(std::string(e.what()).find("the game server cannot listen on 127.0.0.1:" + std::to_string(ports_.game)),
              0u)
        << e.what();
  }
  // Start writes the ready file last, so a failed start must not leave one.
  EXPECT_FALSE(std::filesystem::exists(second.readyFile()));
  // The fixture removes just its own folder.
  std::filesystem::remove_all(options.work);
}

}  // namespace
}  // namespace demo
