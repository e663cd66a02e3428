/*
 * Pins down the message layer without a socket: how keys are built, who owns a message body, the
 * order and accounting of the queue, and what a bare connection does. Messages are compared by
 * shared pointer, so a passing check means the same object came back, not an equal copy. Only the
 * connection test uses the shell fixture, whose captured log it reads.
 */
#include <gtest/gtest.h>

#include <thread>

#include "client/net/gtcp_connection.h"
#include "client/net/gtcp_message_queue.h"
#include "client/net/lua_messages.h"
#include "client/testing/client_test_env.h"

namespace Net {
namespace {

TEST(RegHelper, KeyIsMainShiftedOrSubAsSigned) {
  struct Case {
    uint16_t main, sub;
    int32_t key;
  };
  // From main id 0x8000 on, the shifted value sets the sign bit: 0x8000 with sub 0 gives
  // INT32_MIN, and 0xFFFF with 0xFFFF sets all 32 bits, which is -1.
  for (const Case& c : {Case{10, 11, 10 * 65536 + 11}, Case{1, 0xFFFF, 65536 + 65535}, Case{0, 0, 0},
                        Case{0x8000, 0, INT32_MIN}, Case{0xFFFF, 0xFFFF, -1}}) {
    EXPECT_EQ(regHelper::getMsgKey(c.main, c.sub), c.key) << c.main << "/" << c.sub;
  }
}

TEST(LuaMessages, RecvCopiesTheBodyAndRefusesStreams) {
  uint8_t body[] = {0xAA, 0xBB, 0xCC};
  auto message = LuaMessageRecv::FromBody(10, 11, body);
  // Changing the source after the call shows that the message holds its own bytes.
  body[0] = 0;
  EXPECT_EQ(message->msgKey(), 10 * 65536 + 11);
  EXPECT_EQ(*message->buffer, (std::vector<uint8_t>{0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(message->msgId(), 0);
  EXPECT_EQ(message->TokenID(), 0);
  MemoryStream stream;
  EXPECT_THROW(message->writeToStream(stream), NotImplementedError);
  EXPECT_THROW(message->readFromStream({}), NotImplementedError);
}

TEST(LuaMessages, SendWritesItsArrayOrNothing) {
  auto message = std::make_shared<LuaMessageSend>();
  MemoryStream stream;
  message->writeToStream(stream);
  EXPECT_TRUE(stream.empty());
  message->msg_reg_client = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2});
  message->writeToStream(stream);
  EXPECT_EQ(stream, (MemoryStream{1, 2}));
  EXPECT_EQ(message->readFromStream({}), message);
}

// Differs from a plain send only in this flag, which the queue uses to file it in a separate list.
class KeepAlive : public LuaMessageSend {
 public:
  bool isKeepAliveMessage() const override { return true; }
};

TEST(GTCPMessageQueue, PopAllTakesKeepAliveFirstAndIsNothingWhenEmpty) {
  GTCPMessageQueue queue;
  EXPECT_FALSE(queue.popAllMessages().has_value());
  // One null entry serves as a marker: the size stays 1 only if taking from an empty queue leaves
  // the caller's list alone.
  MessageList untouched{nullptr};
  queue.PopAllMessages(untouched);
  EXPECT_EQ(untouched.size(), 1u);

  auto a = std::make_shared<LuaMessageSend>();
  auto b = std::make_shared<LuaMessageSend>();
  auto k = std::make_shared<KeepAlive>();
  queue.pushMessage(a);
  // Pushed between a and b, yet expected ahead of b when everything is taken at once.
  queue.pushMessage(k);
  queue.pushMessage(b);
  EXPECT_EQ(queue.popMessage(), a);  // the keep-alive list is not looked at
  auto all = queue.popAllMessages();
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(*all, (MessageList{k, b}));
  EXPECT_EQ(queue.popMessage(), nullptr);
  EXPECT_THROW(queue.pushMessage(nullptr), std::invalid_argument);
}

TEST(GTCPMessageQueue, PushesFromTwoThreadsKeepEachThreadsOrder) {
  GTCPMessageQueue queue;
  constexpr int kEach = 2000;
  auto pusher = [&](uint16_t tag) {
    for (int i = 0; i < kEach; ++i) {
      auto m = std::make_shared<LuaMessageSend>();
      // The id carries the thread's tag and the token its running number, so each message tells
      // who pushed it and when.
      m->set_msgId(tag);
      m->set_TokenID(static_cast<uint16_t>(i));
      queue.pushMessage(m);
    }
  };
  std::thread one(pusher, 1), two(pusher, 2);
  one.join();
  two.join();
  auto all = queue.popAllMessages();
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->size(), 2u * kEach);
  int next[3] = {0, 0, 0};
  // The threads may interleave freely; each tag has its own counter, and a lost, repeated or
  // swapped message breaks that tag's count. Slot 0 stays unused because the tags are 1 and 2.
  for (const auto& m : *all) EXPECT_EQ(m->TokenID(), next[m->msgId()]++);
}

TEST(GTCPMessageQueue, ItCountsWhatItHoldsAndTellsWhenMessagesWereTaken) {
  GTCPMessageQueue queue;
  int taken = 0;
  queue.set_onTaken([&] { ++taken; });
  auto body = [](size_t size) {
    auto m = std::make_shared<LuaMessageRecv>();
    m->buffer = std::make_shared<std::vector<uint8_t>>(size);
    return m;
  };
  MessageList batch{body(1), body(2)};
  queue.pushMessages(batch);
  queue.pushMessage(body(3));
  auto held = [&] { return std::make_pair(queue.backlog().messages, queue.backlog().bytes); };
  // Bodies of 1, 2 and 3 bytes make 6; popping the first leaves 2 messages and 5 bytes.
  EXPECT_EQ(held(), std::make_pair(size_t{3}, size_t{6}));
  ASSERT_NE(queue.popMessage(), nullptr);
  EXPECT_EQ(held(), std::make_pair(size_t{2}, size_t{5}));
  EXPECT_EQ(taken, 1);
  MessageList all;
  queue.PopAllMessages(all);
  EXPECT_EQ(held(), std::make_pair(size_t{0}, size_t{0}));
  // The callback runs once per take, not per message: two messages left together, but the count
  // rises only from 1 to 2.
  EXPECT_EQ(taken, 2);
  queue.PopAllMessages(all);
  EXPECT_EQ(queue.popMessage(), nullptr);
  EXPECT_EQ(taken, 2) << "taking from an empty queue takes nothing";
}

class BaseConnectionTest : public hx::testing::ShellTest {};

TEST_F(BaseConnectionTest, SocketlessBaseMovesMessagesAndLogsWithoutFactory) {
  class Probe : public GTCPConnection {
   public:
    using GTCPConnection::createMessage;
  } connection;
  EXPECT_TRUE(connection.connect());
  EXPECT_TRUE(connection.connect("10.0.0.1", 5));
  auto m = std::make_shared<LuaMessageSend>();
  connection.sendMessage(m);
  EXPECT_EQ(connection.getSendMessage(), m);
  connection.onReceiveMessage(m);
  EXPECT_EQ(connection.getReceivedMessage(), m);
  // The single received message was already taken, so the result is an empty optional rather than
  // an empty list.
  EXPECT_FALSE(connection.getAllReceivedMessages().has_value());

  EXPECT_EQ(connection.createMessage(1, 2), nullptr);
  EXPECT_TRUE(hx::testing::Logged("IMessageFactory is null. "));

  // Set before the disconnect, whose path through the base reconnect hook is visible only in the
  // log.
  BaseConfig::debugOutPut = true;
  TemplatePlugins::Log::LogManager::GetInstance().setLogLevel(TemplatePlugins::Log::LogManager::LOGLEVEL::WARNING);
  connection.disconnect(DISCONNECT_ACTION::LOCAL);
  EXPECT_TRUE(hx::testing::Logged("NotImplemented reconnect()"));
}

}  // namespace
}  // namespace Net
