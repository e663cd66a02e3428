/*
 * Runs a TCP connection client against small local servers and checks the bytes it sends, the
 * messages it cuts from incoming bytes, and its states and error reports. Work happens on the
 * connection's own threads, so the tests poll for results with Eventually and compare exact values
 * only once the awaited event is in. Queued messages leave after update has let the send thread
 * start, which is why the sending tests call it inside their polls. The sizes rest on a ten-byte
 * header, followed by a two-byte token in client frames only.
 */
#include "client/net/gtcp_connection_client.h"

#include <gtest/gtest.h>

#include <chrono>

#include "client/net/flood_test_server.h"
#include "client/net/frame_writer.h"
#include "client/net/net_test_support.h"

namespace Net {
namespace {

using testing::Bytes;
using testing::ClosedPort;
using testing::Eventually;
using testing::FloodServer;
using testing::FullBacklogListener;
using testing::ProtocolTestServer;
using testing::RecordingConnection;
using testing::ServerFrame;
using State = CONNECTION_STATE;
using Code = TCPCONNECT_ERROR;

class ClientTest : public testing::NetTest {
 protected:
  // Lets the send thread start and waits for `bytes` on the server.
  static bool Flush(RecordingConnection& client, ProtocolTestServer& server, size_t bytes) {
    return Eventually([&] {
      client.update(0.016f);
      return server.received().size() >= bytes;
    });
  }
  // Messages may arrive over several polls, so each batch is appended to `out` until `count` is
  // reached. `out` can end up with more than `count`; a test that needs the exact number checks
  // the size itself.
  static bool Received(RecordingConnection& client, size_t count, std::vector<std::pair<int32_t, Bytes>>& out) {
    return Eventually([&] {
      auto more = client.TakeReceived();
      out.insert(out.end(), more.begin(), more.end());
      return out.size() >= count;
    });
  }
  // Waits for the first code and then compares the whole list, so a second report already made
  // fails the check as well as a wrong code.
  static bool Failed(RecordingConnection& client, Code code) {
    return Eventually([&] { return !client.codes().empty(); }) && client.codes() == std::vector<Code>{code} &&
           client.state() == State::DISCONNECTED;
  }
};

TEST_F(ClientTest, MessagesBothWaysWithTokensAndScramblingCheckedOnTheServer) {
  ProtocolTestServer server;
  RecordingConnection client;
  ConnectTo(client, server);
  EXPECT_EQ(client.connects(), 1);

  client.Send(5, 7, 0x1234, {0xDE, 0xAD});
  client.Send(0x8001, 2, 0x1235, {});
  client.Send(9, 9, 0xFFFF, Bytes(300, 0x3C));
  // Each client frame is 12 bytes of header and token plus its payload, so payloads of 2, 0 and
  // 300 bytes give 14, 12 and 312.
  ASSERT_TRUE(Flush(client, server, 14 + 12 + 312));

  const Bytes wire = server.received();
  // The header in clear, token and payload scrambled as one range of the frame.
  Bytes first{0x00, 0x01, 0x04, 0x00, 0x05, 0x00, 0x07, 0x00, 0x74, 0x27, 0x34, 0x12, 0xDE, 0xAD};
  // Bytes 10 to 13 are scrambled: the token 34 12 and the payload DE AD. The size field 04 00
  // counts exactly these four bytes.
  hx::DataScrambler::Apply(std::span<uint8_t>(first).subspan(10), Scrambler());
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 14), first);

  auto frames = ProtocolTestServer::ParseClientFrames(wire, Scrambler());
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1].head.wMainCmdID, 0x8001);
  // The size counts the two token bytes, so an empty payload still gives 2.
  EXPECT_EQ(frames[1].head.wPacketSize, 2);
  EXPECT_EQ(frames[1].token, 0x1235);
  EXPECT_TRUE(frames[1].payload.empty());
  EXPECT_EQ(frames[2].token, 0xFFFF);
  EXPECT_EQ(frames[2].payload, Bytes(300, 0x3C));

  // Server frames carry no token: the size field 03 00 covers only AA BB CC, which start right
  // after the ten header bytes.
  server.Send({0x07, 0x09, 0x03, 0x00, 0x0A, 0x00, 0x0B, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC});
  server.Send(ServerFrame(0x9000, 1, {}));
  std::vector<std::pair<int32_t, Bytes>> got;
  ASSERT_TRUE(Received(client, 2, got));
  EXPECT_EQ(got[0], (std::pair<int32_t, Bytes>{10 * 65536 + 11, {0xAA, 0xBB, 0xCC}}));
  // Main id 0x9000 sets the sign bit of the key: 0x90000001 is -1879048191 as a signed value.
  EXPECT_EQ(got[1], (std::pair<int32_t, Bytes>{regHelper::getMsgKey(0x9000, 1), {}}));
  EXPECT_EQ(client.tcpHead().wMainCmdID, 0x9000);
  EXPECT_TRUE(client.codes().empty());
}

TEST_F(ClientTest, FramesSplitAtEveryBytePositionAndManyInOneWrite) {
  ProtocolTestServer server;
  RecordingConnection client;
  ConnectTo(client, server);

  const Bytes a = ServerFrame(1, 2, {1, 2, 3, 4, 5});
  const Bytes b = ServerFrame(3, 4, Bytes(17, 9));
  Bytes pair = a;
  pair.insert(pair.end(), b.begin(), b.end());
  // The frames are 15 and 27 bytes, so the cuts run from 1 to 41. Cuts below 10 fall inside the
  // first header, 15 is the boundary between the frames, and 16 to 24 fall inside the second
  // header.
  for (size_t cut = 1; cut < pair.size(); ++cut) {
    server.Send(Bytes(pair.begin(), pair.begin() + static_cast<long>(cut)));
    server.Send(Bytes(pair.begin() + static_cast<long>(cut), pair.end()));
    std::vector<std::pair<int32_t, Bytes>> got;
    ASSERT_TRUE(Received(client, 2, got)) << cut;
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].second, Bytes({1, 2, 3, 4, 5})) << cut;
    EXPECT_EQ(got[1].first, regHelper::getMsgKey(3, 4)) << cut;
  }

  Bytes many;
  // The bodies cycle through 0 to 39 bytes, which makes 88500 bytes in all, more than the largest
  // single frame of 51200. The fill byte is the low eight bits of `i`, so the id in the key is
  // what tells frames 256 apart from each other.
  for (uint16_t i = 0; i < 3000; ++i) {
    const Bytes f = ServerFrame(i, 0, Bytes(i % 40, static_cast<uint8_t>(i)));
    many.insert(many.end(), f.begin(), f.end());
  }
  server.Send(many);
  std::vector<std::pair<int32_t, Bytes>> got;
  ASSERT_TRUE(Received(client, 3000, got));
  for (uint16_t i = 0; i < 3000; ++i) {
    ASSERT_EQ(got[i].first, regHelper::getMsgKey(i, 0));
    ASSERT_EQ(got[i].second, Bytes(i % 40, static_cast<uint8_t>(i)));
  }
  EXPECT_TRUE(client.codes().empty());
}

TEST_F(ClientTest, IncomingSizeLimits) {
  ProtocolTestServer server;
  RecordingConnection client;
  ConnectTo(client, server);
  // With the ten-byte header this is a frame of 51200 bytes, the largest one accepted.
  server.Send(ServerFrame(1, 1, Bytes(51190, 0x61)));
  std::vector<std::pair<int32_t, Bytes>> got;
  ASSERT_TRUE(Received(client, 1, got));
  EXPECT_EQ(got[0].second.size(), 51190u);

  // One byte more makes 51201: the connection is closed with a receive error and no message is
  // delivered.
  server.Send(ServerFrame(1, 1, Bytes(51191, 0x62)));
  EXPECT_TRUE(Failed(client, Code::RECV_ERROR));
  EXPECT_TRUE(client.TakeReceived().empty());

  // The same object is reused for every attempt.
  for (uint32_t size = 65526; size <= 65535; ++size) {
    RecordingConnection fresh;
    ConnectTo(fresh, server);
    // Adding the header's 10 bytes to these sizes gives 65536 to 65545, which would wrap to 0 to 9
    // in 16 bits and look like a tiny frame. The sum has to be made in a wider type for the limit
    // to hold.
    server.Send(ServerFrame(2, 2, {}, static_cast<uint16_t>(size)));
    EXPECT_TRUE(Failed(fresh, Code::RECV_ERROR)) << size;
  }
}

TEST_F(ClientTest, OutgoingSizeLimits) {
  ProtocolTestServer server;
  RecordingConnection client;
  ConnectTo(client, server);
  // 12 bytes of header and token plus 51188 of payload fill the 51200-byte limit exactly.
  client.Send(1, 1, 1, Bytes(51188, 0x71));
  ASSERT_TRUE(Flush(client, server, 51200));
  auto frames = ProtocolTestServer::ParseClientFrames(server.received(), Scrambler());
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].raw.size(), 51200u);
  EXPECT_EQ(frames[0].payload, Bytes(51188, 0x71));

  server.clearReceived();
  // This frame would need 51201 bytes. The failure shows only when the send thread builds it, so
  // the code arrives after an update and not from Send.
  client.Send(1, 1, 2, Bytes(51189, 0x72));
  ASSERT_TRUE(Eventually([&] {
    client.update(0.016f);
    return !client.codes().empty();
  }));
  EXPECT_EQ(client.codes(), std::vector<Code>{Code::SEND_ERROR});
  EXPECT_EQ(client.errorHooks(), std::vector<std::string>{"send"});
  EXPECT_EQ(client.state(), State::DISCONNECTED);
  // Waiting for the close comes first: after it no more bytes can arrive, so the empty buffer
  // below proves that no part of the frame was sent.
  ASSERT_TRUE(server.WaitForClientClose());
  EXPECT_TRUE(server.received().empty());
}

// One pass of the send thread writes many frames together: the bytes are exactly those of the frames built
// one by one, and the frames queued ahead of a failing message still leave before the failure.
TEST_F(ClientTest, AFullSendPassGoesOutByteForByteAndFramesAheadOfAFailureStillLeave) {
  ProtocolTestServer server;
  RecordingConnection client;
  ConnectTo(client, server);
  // These settings must match the ones the client frames with, or the byte comparison at the end
  // cannot hold.
  const FrameSettings settings{Commons::MsgVersion(), Scrambler()};
  Bytes expected;
  Bytes frame(kFrameBufferSize);
  // Queued before the send thread starts, so one pass finds them all; more than one batch buffer's worth.
  for (uint16_t i = 0; i < 300; ++i) {
    // Payloads of 1000 to 1006 bytes give frames of 1012 to 1018, so frame starts do not fall at
    // one fixed spacing. The 300 frames come to 304497 bytes.
    const Bytes payload(1000 + i % 7, static_cast<uint8_t>(i));
    client.Send(2, i, static_cast<uint16_t>(100 + i), payload);
    const size_t n = FrameWriter::Build(frame, 2, i, static_cast<uint16_t>(100 + i), payload, settings);
    expected.insert(expected.end(), frame.begin(), frame.begin() + static_cast<long>(n));
  }
  client.Send(1, 1, 1, Bytes(51189, 0x72));
  // Queued behind the message that fails, so it must not leave; the exact comparison with
  // `expected` would show its bytes.
  client.Send(1, 2, 2, {1});
  ASSERT_TRUE(Eventually([&] {
    client.update(0.016f);
    return !client.codes().empty();
  }));
  EXPECT_EQ(client.codes(), std::vector<Code>{Code::SEND_ERROR});
  ASSERT_TRUE(server.WaitForClientClose());
  EXPECT_EQ(server.received(), expected);
}

TEST_F(ClientTest, ServerCloseIsOneReceiveError) {
  ProtocolTestServer server;
  RecordingConnection client;
  ConnectTo(client, server);
  server.Close();
  EXPECT_TRUE(Failed(client, Code::RECV_ERROR));
  client.update(0.016f);
  EXPECT_EQ(client.codes().size(), 1u);
  // A loss caused by the server runs the error hook and not the disconnect hook, which a local
  // disconnect does run.
  EXPECT_EQ(client.disconnects(), 0);
  // The read path reports through the virtual hook, which a subclass may override.
  EXPECT_EQ(client.errorHooks(), std::vector<std::string>{"recv"});
}

TEST_F(ClientTest, RefusedPortIsServerConRefuse) {
  RecordingConnection client;
  client.Send(1, 1, 1, {1});
  // True means only that an attempt was started. The refusal comes later from the connect thread,
  // as a code and the state CONNECTFAIL.
  ASSERT_TRUE(client.connect("127.0.0.1", ClosedPort()));
  ASSERT_TRUE(Eventually([&] { return !client.codes().empty(); }));
  EXPECT_EQ(client.codes(), std::vector<Code>{Code::SERVER_CON_REFUSE});
  EXPECT_EQ(client.state(), State::CONNECTFAIL);
  EXPECT_EQ(client.connects(), 0);
  // connect discards what was queued before it; a failure after that leaves the queues alone.
  EXPECT_FALSE(client.getAllSendMessages().has_value());
}

TEST_F(ClientTest, ServerThatNeverAnswersFailsAfterTheWait) {
  FullBacklogListener silent;
  RecordingConnection client;
  // Taken before connect, so the measured wait covers the whole timeout and the lower bound of
  // 5000 ms below holds.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(client.connect("127.0.0.1", silent.port()));
  EXPECT_FALSE(client.connect()) << "a second connect while connecting changes nothing";
  ASSERT_TRUE(Eventually([&] { return !client.codes().empty(); }));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(client.codes(), std::vector<Code>{Code::CONNECT_FAIL});
  EXPECT_EQ(client.state(), State::CONNECTFAIL);
  EXPECT_GE(waited, std::chrono::milliseconds(GTCPConnectionClient::connectTimeoutMs));
}

TEST_F(ClientTest, DisconnectDuringConnectWinsAndTheNextAttemptIsClean) {
  FullBacklogListener silent;
  ProtocolTestServer server;
  RecordingConnection client;
  ASSERT_TRUE(client.connect("127.0.0.1", silent.port()));
  // The attempt is still waiting for its handshake. The disconnect moves the state away from
  // CONNECTING first, so the connect thread finds its attempt closed and reports nothing.
  client.disconnect(DISCONNECT_ACTION::LOCAL);
  EXPECT_EQ(client.state(), State::DISCONNECTED);
  EXPECT_EQ(client.disconnects(), 1);
  EXPECT_EQ(client.reconnects(), std::vector<DISCONNECT_ACTION>{DISCONNECT_ACTION::LOCAL});

  // connect joins the abandoned attempt's thread first, so anything it would report is in by now.
  ConnectTo(client, server);
  EXPECT_TRUE(client.codes().empty());
  EXPECT_EQ(client.connects(), 1);
}

TEST_F(ClientTest, CarriedBytesOfAClosedAttemptNeverReachTheNextOne) {
  ProtocolTestServer server;
  RecordingConnection client;
  ConnectTo(client, server);
  const Bytes frame = ServerFrame(4, 4, Bytes(100, 0x44));
  // Sends 60 of the frame's 110 bytes, leaving 50 outstanding. If they were carried into the next
  // attempt, the 13 bytes of `next` would be taken as more of this body and no message would come
  // out.
  server.Send(Bytes(frame.begin(), frame.begin() + 60));
  ASSERT_TRUE(server.WaitForBytes(0));
  client.disconnect(DISCONNECT_ACTION::LOCAL);

  ConnectTo(client, server);
  const Bytes next = ServerFrame(5, 5, {1, 2, 3});
  server.Send(next);
  std::vector<std::pair<int32_t, Bytes>> got;
  ASSERT_TRUE(Received(client, 1, got));
  EXPECT_EQ(got, (std::vector<std::pair<int32_t, Bytes>>{{regHelper::getMsgKey(5, 5), {1, 2, 3}}}));
  EXPECT_TRUE(client.codes().empty());
}

// The send thread may start the moment CONNECTED is visible: the stream must already be there.
TEST_F(ClientTest, SendThreadStartedRightAtConnectedFindsTheStream) {
  ProtocolTestServer server;
  for (int round = 0; round < 20; ++round) {
    RecordingConnection client;
    server.clearReceived();
    client.Send(1, 2, 3, {4});  // discarded by connect
    ASSERT_TRUE(client.connect("127.0.0.1", server.port()));
    // Queued after connect has discarded the earlier message, so this one must be sent. Its frame
    // is 12 + 1 = 13 bytes, the count Flush waits for.
    client.Send(1, 2, static_cast<uint16_t>(round), {9});
    while (client.state() == State::CONNECTING) std::this_thread::yield();
    ASSERT_EQ(client.state(), State::CONNECTED);
    ASSERT_TRUE(Flush(client, server, 13)) << round;
    auto frames = ProtocolTestServer::ParseClientFrames(server.received(), Scrambler());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].token, round);
  }
}

// A reset while the client is writing meets both the send thread and the read: one report only.
TEST_F(ClientTest, ConnectionLostOnTwoThreadsIsReportedOnce) {
  ProtocolTestServer server;
  for (int round = 0; round < 5; ++round) {
    RecordingConnection client;
    ConnectTo(client, server);
    server.StopReading();
    // About 10 MB of frames for a server that no longer reads, meant to keep the send thread busy
    // writing when the reset comes.
    for (int i = 0; i < 200; ++i) client.Send(1, 1, 1, Bytes(50000, 0x11));
    client.update(0.016f);
    server.Close(/*reset=*/true);
    ASSERT_TRUE(Eventually([&] { return !client.codes().empty(); })) << round;
    // Joining comes before the count: a thread still running could add a second code after the
    // check.
    client.JoinAll();  // every thread that met the loss has finished
    EXPECT_EQ(client.state(), State::DISCONNECTED);
    EXPECT_EQ(client.codes().size(), 1u) << round;
    const Code code = client.codes().at(0);
    // Which thread meets the reset first is open, so either code is right, but only one of them
    // may appear.
    EXPECT_TRUE(code == Code::SEND_ERROR || code == Code::RECV_ERROR) << static_cast<int>(code);
  }
}

TEST_F(ClientTest, LocalDisconnectReportsNoCodeAndIdleDisconnectOnlyReconnects) {
  RecordingConnection idle;
  // Nothing was ever connected, so there is no open state to close: the state stays NOTHING and
  // only the reconnect hook runs.
  idle.disconnect(DISCONNECT_ACTION::APPEXIT);
  EXPECT_EQ(idle.disconnects(), 0);
  EXPECT_EQ(idle.reconnects(), std::vector<DISCONNECT_ACTION>{DISCONNECT_ACTION::APPEXIT});
  EXPECT_EQ(idle.state(), State::NOTHING);

  ProtocolTestServer server;
  RecordingConnection client;
  ConnectTo(client, server);
  EXPECT_FALSE(client.connect());
  client.disconnect(DISCONNECT_ACTION::LOCAL);
  EXPECT_EQ(client.state(), State::DISCONNECTED);
  EXPECT_EQ(client.disconnects(), 1);
  EXPECT_TRUE(server.WaitForClientClose());
  client.update(0.016f);
  EXPECT_TRUE(client.codes().empty());
}

TEST_F(ClientTest, VerboseConnectAndDisconnectAreOneWarningAndOneLineEach) {
  BaseConfig::debugOutPut = true;
  ProtocolTestServer server;
  RecordingConnection client;
  ConnectTo(client, server);
  client.disconnect(DISCONNECT_ACTION::LOCAL);
  const std::string port = std::to_string(server.port());
  std::vector<std::string> lines;
  for (const auto& m : engine::EngineLog::Recent()) {
    // Other log entries are skipped by their prefix, while the type and order of the matching ones
    // are kept for the exact comparison below.
    if (m.condition.find("Connect succeed") == 0 || m.condition.find("Disconnected") == 0) {
      lines.push_back((m.type == engine::LogType::Warning ? "W " : "L ") + m.condition);
    }
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"W Connect succeed 127.0.0.1:" + port, "L Connect succeed 127.0.0.1:" + port,
                                             "W Disconnected 127.0.0.1 : " + port, "L Disconnected 127.0.0.1 : " + port}));
}

// The receive queue's bound: while the main thread takes nothing, the queue holds at most its limits and
// one read, and the server's window fills; once it takes, every frame arrives, in order.
TEST_F(ClientTest, AFullReceiveQueueStopsTheReaderUntilMessagesAreTakenAndNothingIsLost) {
  // Each case puts one limit out of reach so that the other alone stops the reader. Bodies of 1000
  // bytes pass 64 KiB at the 66th message, far below 1048576 messages; bodies of 100 bytes pass
  // 1000 messages at about 100 KB, far below 1 GiB.
  const struct {
    const char* bound;
    size_t body;
    ReceiveLimits limits;
  } cases[] = {{"bytes", 1000, {size_t{1} << 20, 64 * 1024}}, {"messages", 100, {1000, size_t{1} << 30}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bound);
    // Far more than the socket buffers on both sides can hold.
    const uint64_t frames = (uint64_t{128} << 20) / (kFrameHeadSize + c.body);
    // With the ten-byte header, 128 MiB makes 132888 frames of 1010 bytes in the first case and
    // 1220161 frames of 110 bytes in the second.
    FloodServer server(c.body, frames);
    RecordingConnection client;
    client.set_receiveLimits(c.limits);
    ASSERT_TRUE(client.connect("127.0.0.1", server.port()));
    auto over = [&] {
      const QueueBacklog held = client.receivedBacklog();
      return held.messages > c.limits.messages || held.bytes > c.limits.bytes;
    };
    ASSERT_TRUE(Eventually(over));
    // Sampling for at least 200 ms shows that the reader stays stopped and does not merely pause
    // as it crosses the limit.
    for (int i = 0; i < 200; ++i) {
      const QueueBacklog held = client.receivedBacklog();
      // The allowance past the limit is one read: the whole frames that fit in a buffer, and one
      // more completed by bytes left from the read before.
      ASSERT_LE(held.messages, c.limits.messages + kFrameBufferSize / (kFrameHeadSize + c.body) + 1);
      ASSERT_LE(held.bytes, c.limits.bytes + kFrameBufferSize);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(server.finished()) << "the server waits on its full window";

    uint64_t next = 0;
    size_t outOfOrder = 0;
    MessageList list;
    ASSERT_TRUE(Eventually([&] {
      // Taking the messages is also what starts the waiting reader again, so this loop both checks
      // the stream and keeps it flowing.
      client.GetAllReceivedMessages(list);
      for (const MessagePtr& message : list) {
        const auto& body = *std::static_pointer_cast<LuaMessageRecv>(message)->buffer;
        // The frame number is stored low byte first. The top byte is widened to unsigned before
        // the shift, because 128 or more shifted by 24 would not fit a signed int.
        const uint32_t number = body[0] | body[1] << 8 | body[2] << 16 | static_cast<uint32_t>(body[3]) << 24;
        // Mismatches are counted and checked once after the loop, which avoids an assertion for
        // each of up to 1220161 messages.
        outOfOrder += message->msgKey() != regHelper::getMsgKey(FloodServer::kMainId, FloodServer::kSubId) ||
                      body.size() != c.body || number != static_cast<uint32_t>(next);
        ++next;
      }
      // The call above appends, so without this the next round would count the same messages
      // again.
      list.clear();
      // Both conditions are needed: the server can be finished while its last frames are still in
      // socket buffers or in the queue.
      return server.finished() && next == server.sent();
    }));
    EXPECT_EQ(outOfOrder, 0u);
    EXPECT_EQ(next, frames);
    EXPECT_EQ(client.state(), State::CONNECTED);
    EXPECT_TRUE(client.codes().empty());
  }
}

}  // namespace
}  // namespace Net
