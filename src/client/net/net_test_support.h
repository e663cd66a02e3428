#pragma once
// Test-only: a connection that records its events, and a fixture with the shell's test settings.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "client/net/gtcp_connection_client.h"
#include "client/net/lua_messages.h"
#include "client/net/protocol_test_server.h"
#include "client/core/config/build_settings.h"
#include "client/testing/client_test_env.h"
#include "client/core/versions/commons.h"

namespace Net::testing {

// Polls `pred` until it holds or 30 s pass (a generous bound for a busy machine; success returns at once).
template <typename Pred>
bool Eventually(Pred pred) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class RecordingConnection final : public GTCPConnectionClient {
 public:
  ~RecordingConnection() override { StopAndJoin(); }
  // Closes without a report and waits for every thread of the connection.
  void JoinAll() { StopAndJoin(); }

  std::vector<TCPCONNECT_ERROR> codes() {
    std::lock_guard lock(mutex_);
    return codes_;
  }
  int connects() {
    std::lock_guard lock(mutex_);
    return connects_;
  }
  int disconnects() {
    std::lock_guard lock(mutex_);
    return disconnects_;
  }
  std::vector<DISCONNECT_ACTION> reconnects() {
    std::lock_guard lock(mutex_);
    return reconnects_;
  }
  // The virtual error hooks the read and send paths went through ("recv", "send").
  std::vector<std::string> errorHooks() {
    std::lock_guard lock(mutex_);
    return errorHooks_;
  }
  void reconnect(DISCONNECT_ACTION action) override {
    std::lock_guard lock(mutex_);
    reconnects_.push_back(action);
  }

  void Send(uint16_t msgId, uint16_t msgcId, uint16_t token, Bytes payload) {
    auto m = std::make_shared<LuaMessageSend>();
    m->set_msgId(msgId);
    m->set_msgcId(msgcId);
    m->set_TokenID(token);
    m->msg_reg_client = std::make_shared<Bytes>(std::move(payload));
    sendMessage(m);
  }

  // Received messages as (key, body).
  std::vector<std::pair<int32_t, Bytes>> TakeReceived() {
    std::vector<std::pair<int32_t, Bytes>> out;
    MessageList list;
    GetAllReceivedMessages(list);
    for (const auto& m : list) {
      auto recv = std::dynamic_pointer_cast<LuaMessageRecv>(m);
      out.emplace_back(recv->msgKey(), *recv->buffer);
    }
    return out;
  }

 protected:
  void onConnect() override {
    GTCPConnectionClient::onConnect();
    std::lock_guard lock(mutex_);
    ++connects_;
  }
  void onDisconnect() override {
    GTCPConnectionClient::onDisconnect();
    std::lock_guard lock(mutex_);
    ++disconnects_;
  }
  void recvMessageError() override {
    {
      std::lock_guard lock(mutex_);
      errorHooks_.push_back("recv");
    }
    GTCPConnectionClient::recvMessageError();
  }
  void sendMessageError() override {
    {
      std::lock_guard lock(mutex_);
      errorHooks_.push_back("send");
    }
    GTCPConnectionClient::sendMessageError();
  }
  void onTCPConnectError(TCPCONNECT_ERROR code) override {
    std::lock_guard lock(mutex_);
    codes_.push_back(code);
  }

 private:
  std::mutex mutex_;
  std::vector<TCPCONNECT_ERROR> codes_;
  std::vector<DISCONNECT_ACTION> reconnects_;
  std::vector<std::string> errorHooks_;
  int connects_ = 0;
  int disconnects_ = 0;
};

class NetTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Commons::set_version("1.1.0");
  }
  static const hx::ScramblerConstants& Scrambler() { return hx::BuildSettings::Get().scrambler; }

  // Connects and waits for CONNECTED and for the server to see the connection.
  static void ConnectTo(RecordingConnection& client, ProtocolTestServer& server) {
    const int before = server.connections();
    ASSERT_TRUE(client.connect("127.0.0.1", server.port()));
    ASSERT_TRUE(Eventually([&] { return client.state() != CONNECTION_STATE::CONNECTING; }));
    ASSERT_EQ(client.state(), CONNECTION_STATE::CONNECTED);
    ASSERT_TRUE(server.WaitForConnections(before + 1));
  }
};

}  // namespace Net::testing
