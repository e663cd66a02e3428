/*
 * Tests the networks' token counting, receiving and message registry, then the handlers that post
 * connection events to the game object. The network tests use connections that are never opened
 * and inspect their queues directly. The handler tests use real loopback sockets, where results
 * arrive on other threads, so they poll with Eventually before checking. The networks are
 * process-wide singletons, and the fixture drops them after each test.
 */
#include "client/net/game_networks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/net/connection_handlers.h"
#include "client/net/gtcp_connection.h"
#include "client/net/net_test_support.h"
#include "client/net/pending_game_codes.h"

namespace Varlin::Q9 {
namespace {

using Net::testing::Bytes;
using Net::testing::ClosedPort;
using Net::testing::Eventually;
using Net::testing::ProtocolTestServer;
using Net::testing::ServerFrame;
using Code = Net::TCPCONNECT_ERROR;

class NetworkTest : public Net::testing::NetTest {
 protected:
  // The singletons go first, so the next test starts with new counters and no connection left over
  // from this one.
  void TearDown() override {
    GGameNetwork::ResetStatics();
    CChatServerNetwork::ResetStatics();
    NetTest::TearDown();
  }
  static Net::ByteArray Body(Bytes bytes) { return std::make_shared<Bytes>(std::move(bytes)); }
  // Reading the tokens also empties the send queue, so a later call on the same connection returns
  // just what was sent in between.
  static std::vector<uint16_t> SentTokens(Net::GTCPConnection& connection) {
    std::vector<uint16_t> tokens;
    Net::MessageList list;
    connection.GetAllSendMessages(list);
    for (const auto& m : list) tokens.push_back(m->TokenID());
    return tokens;
  }
};

// 70000 - 65536 leaves 4464. A draw of 65536 becomes 0, so the first token may be 0; zero is
// skipped only when the counter advances.
TEST(TokenRule, DrawKeptInSixteenBitsAndAdvanceSkipsZero) {
  EXPECT_EQ(Net::GTCPNetwork::TokenFromDraw(70000), 4464);
  EXPECT_EQ(Net::GTCPNetwork::TokenFromDraw(65536), 0);
  EXPECT_EQ(Net::GTCPNetwork::NextToken(0xFFFF), 1);
  EXPECT_EQ(Net::GTCPNetwork::NextToken(0), 1);
  EXPECT_EQ(Net::GTCPNetwork::NextToken(41), 42);
}

TEST_F(NetworkTest, TokensFollowQueueOrderAcrossConnectionsAndWrap) {
  auto& network = *GGameNetwork::GetInstance();
  EXPECT_EQ(GGameNetwork::GetInstance().get(), &network);
  const uint16_t start = network.tokenId();
  network.sendMessage(1, 1, Body({1}));  // no connection: dropped, counter unchanged
  EXPECT_EQ(network.tokenId(), start);

  auto login = std::make_shared<Net::GTCPConnection>();
  auto game = std::make_shared<Net::GTCPConnection>();
  network.setConnection(login);
  auto body = Body({7, 7});
  network.sendMessage(3, 4, body);
  network.sendMessage(3, 5, Body({}));
  // The counter belongs to the network, not the connection, so the third message continues the
  // sequence on the new connection.
  network.setConnection(game);
  network.sendMessage(3, 6, Body({}));
  EXPECT_EQ(SentTokens(*login), (std::vector<uint16_t>{start, Net::GTCPNetwork::NextToken(start)}));
  EXPECT_EQ(SentTokens(*game), std::vector<uint16_t>{Net::GTCPNetwork::NextToken(Net::GTCPNetwork::NextToken(start))});

  // The current value is used before it advances: 0xFFFF goes out, then 1, which leaves 2 for the
  // next message.
  network.curTokenID = 0xFFFF;
  network.sendMessage(1, 1, body);
  network.sendMessage(1, 1, body);
  EXPECT_EQ(SentTokens(*game), (std::vector<uint16_t>{0xFFFF, 1}));

  // The script's array itself goes out, not a copy.
  network.setConnection(login);
  network.sendMessage(9, 8, body);
  auto sent = std::dynamic_pointer_cast<Net::LuaMessageSend>(login->getSendMessage());
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->msg_reg_client, body);
  EXPECT_EQ(sent->msgId(), 9);
  EXPECT_EQ(sent->msgcId(), 8);

  // Each network counts on its own.
  auto& chat = *CChatServerNetwork::GetInstance();
  // Both networks now queue on the same connection, which shows that sharing one does not mix
  // their counters. Chat uses 500 and moves to 501, while the game network stays at 3 after having
  // sent 2.
  chat.setConnection(login);
  chat.curTokenID = 500;
  chat.sendMessage(1, 1, body);
  EXPECT_EQ(chat.tokenId(), 501);
  EXPECT_EQ(network.tokenId(), 3);
}

TEST_F(NetworkTest, ProcessMessageDrainsInArrivalOrderIntoTheSink) {
  auto& network = *GGameNetwork::GetInstance();
  std::vector<int32_t> keys;
  network.setMessageSink([&](int32_t key, std::shared_ptr<Net::GTCPMessage>) { keys.push_back(key); });
  // The single null entry is a marker: it survives when there is no connection and disappears once
  // a connection is drained, even if nothing had arrived.
  Net::MessageList scratch{nullptr};
  network.ProcessMessage(scratch);  // no connection: list untouched
  EXPECT_EQ(scratch.size(), 1u);

  auto connection = std::make_shared<Net::GTCPConnection>();
  network.setConnection(connection);
  network.ProcessMessage(scratch);
  EXPECT_TRUE(scratch.empty());
  EXPECT_TRUE(keys.empty());

  const uint8_t body[] = {1};
  // The sub ids are deliberately out of order, so a drain sorted by key would fail the check
  // below.
  for (uint16_t sub : {3, 1, 2}) connection->onReceiveMessage(Net::LuaMessageRecv::FromBody(7, sub, body));
  network.ProcessMessage(scratch);
  EXPECT_EQ(keys, (std::vector<int32_t>{Net::regHelper::getMsgKey(7, 3), Net::regHelper::getMsgKey(7, 1),
                                        Net::regHelper::getMsgKey(7, 2)}));
  EXPECT_TRUE(scratch.empty());

  connection->onReceiveMessage(Net::LuaMessageRecv::FromBody(1, 1, body));
  // The waiting message is discarded before it is processed, so the sink still has its three
  // earlier keys.
  network.clearAllReceivedMessages();
  network.processMessage();
  EXPECT_EQ(keys.size(), 3u);
}

TEST_F(NetworkTest, RegistryMakesRegisteredMessagesOnly) {
  auto& network = *GGameNetwork::GetInstance();
  auto factory = network.messageFactoryInterface();
  network.regMsgcProcess(2, 3, [] { return std::make_shared<Net::LuaMessageSend>(); }, nullptr);
  EXPECT_TRUE(factory->createMessage(2, 3));
  EXPECT_TRUE(factory->createMessage(Net::regHelper::getMsgKey(2, 3)));
  EXPECT_FALSE(factory->createMessage(2, 4));
  network.unregMsgcProcess(2, 3);
  // Removing an id that is no longer registered must be harmless.
  network.unregMsgcProcess(2, 3);
  EXPECT_FALSE(factory->createMessage(2, 3));
}

// A game object stand-in: the handlers reach it through a weak reference.
class HandlerTest : public NetworkTest {
 protected:
  // This is the owning reference; the handlers receive weak ones, so resetting it makes their sink
  // disappear.
  std::shared_ptr<PendingGameCodes> codes_ = std::make_shared<PendingGameCodes>();
  std::vector<int32_t> Hints() {
    std::vector<int32_t> list;
    codes_->TakeHints(list);
    return list;
  }
};

TEST_F(HandlerTest, EachHandlerPostsItsHintAndItsErrorsToItsOwnList) {
  ProtocolTestServer server;
  HandleLoginConnection login(codes_);
  HandleGameConnection game(codes_);
  HandleChatConnection chat(codes_);

  // One after the other, so the game connection is the server's newest (the one it closes below).
  ASSERT_TRUE(login.connect("127.0.0.1", server.port()));
  ASSERT_TRUE(server.WaitForConnections(1));
  ASSERT_TRUE(game.connect("127.0.0.1", server.port()));
  ASSERT_TRUE(chat.connect("127.0.0.1", ClosedPort()));
  std::vector<int32_t> hints;
  ASSERT_TRUE(Eventually([&] {
    codes_->TakeHints(hints);
    return hints.size() >= 2 && chat.state() == Net::CONNECTION_STATE::CONNECTFAIL;
  }));
  // The two connects finish on their own threads, so their hints can arrive in either order.
  std::sort(hints.begin(), hints.end());
  EXPECT_EQ(hints, (std::vector<int32_t>{static_cast<int32_t>(TCPCONNECT_HINT::CONNECT_LOGIN_SUCCEED),
                                         static_cast<int32_t>(TCPCONNECT_HINT::CONNECT_GAME_SUCCEED)}));
  std::vector<int32_t> loginErrors, gameErrors, chatErrors;
  codes_->TakeChatErrors(chatErrors);
  EXPECT_EQ(chatErrors, std::vector<int32_t>{static_cast<int32_t>(Code::SERVER_CON_REFUSE)});

  // A lost game connection goes to the game list only; a local disconnect posts nothing.
  ASSERT_TRUE(server.WaitForConnections(2));
  server.Close();
  ASSERT_TRUE(Eventually([&] {
    codes_->TakeGameErrors(gameErrors);
    return !gameErrors.empty();
  }));
  EXPECT_EQ(gameErrors, std::vector<int32_t>{static_cast<int32_t>(Code::RECV_ERROR)});
  login.disconnect(Net::DISCONNECT_ACTION::LOCAL);
  // The login list is read here for the first time, so finding it empty also shows that the
  // refused chat connect and the lost game connection left nothing in it.
  codes_->TakeLoginErrors(loginErrors);
  EXPECT_TRUE(loginErrors.empty());
  EXPECT_TRUE(Hints().empty());
}

TEST_F(HandlerTest, LoginReconnectLogsWhenVerboseGameReconnectDoesNothing) {
  BaseConfig::debugOutPut = true;
  TemplatePlugins::Log::LogManager::GetInstance().setLogLevel(TemplatePlugins::Log::LogManager::LOGLEVEL::INFO);
  // The game connection has to go first: once the login connection has logged the line, a check
  // that it is absent could no longer succeed.
  HandleGameConnection game(codes_);
  game.disconnect(Net::DISCONNECT_ACTION::LOCAL);
  EXPECT_FALSE(hx::testing::Logged("NotImplemented reconnect()"));
  HandleLoginConnection login(codes_);
  login.disconnect(Net::DISCONNECT_ACTION::LOCAL);
  EXPECT_TRUE(hx::testing::Logged("NotImplemented reconnect()"));
}

TEST_F(HandlerTest, CodesAfterTheSinkIsGoneAreDropped) {
  HandleChatConnection chat(codes_);
  // Dropped before connecting, so the refusal finds no sink. The connection must still reach
  // CONNECTFAIL, which shows that its own state does not depend on the post.
  codes_.reset();
  ASSERT_TRUE(chat.connect("127.0.0.1", ClosedPort()));
  EXPECT_TRUE(Eventually([&] { return chat.state() == Net::CONNECTION_STATE::CONNECTFAIL; }));
}

}  // namespace
}  // namespace Varlin::Q9
