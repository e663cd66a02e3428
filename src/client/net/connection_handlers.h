#pragma once
// The login, game and chat connections of the game object: each turns its connection's events into
// connect hints and error codes on the game object's pending lists.

#include <memory>

#include "client/net/game_code_sink.h"
#include "client/net/gtcp_connection_client.h"

namespace Varlin::Q9 {

// Shared by the three: where their codes go (nothing is posted without a sink).
class HandledConnection : public Net::GTCPConnectionClient {
 public:
  explicit HandledConnection(std::weak_ptr<GameCodeSink> sink) : sink_(std::move(sink)) {}
  void set_codeSink(std::weak_ptr<GameCodeSink> sink);

 protected:
  std::shared_ptr<GameCodeSink> codeSink() const;

 private:
  mutable std::mutex sinkMutex_;
  std::weak_ptr<GameCodeSink> sink_;
};

class HandleLoginConnection final : public HandledConnection {
 public:
  explicit HandleLoginConnection(std::weak_ptr<GameCodeSink> sink = {}) : HandledConnection(std::move(sink)) {}
  ~HandleLoginConnection() override { StopAndJoin(); }

 protected:
  void onConnect() override;
  void onDisconnect() override;
  void onTCPConnectError(Net::TCPCONNECT_ERROR code) override;
};

class HandleGameConnection final : public HandledConnection {
 public:
  explicit HandleGameConnection(std::weak_ptr<GameCodeSink> sink = {}) : HandledConnection(std::move(sink)) {}
  ~HandleGameConnection() override { StopAndJoin(); }

  void reconnect(Net::DISCONNECT_ACTION) override {}

 protected:
  void onConnect() override;
  void onTCPConnectError(Net::TCPCONNECT_ERROR code) override;
};

class HandleChatConnection final : public HandledConnection {
 public:
  explicit HandleChatConnection(std::weak_ptr<GameCodeSink> sink = {}) : HandledConnection(std::move(sink)) {}
  ~HandleChatConnection() override { StopAndJoin(); }

 protected:
  void onConnect() override;
  void onDisconnect() override;
  void onTCPConnectError(Net::TCPCONNECT_ERROR code) override;
};

}  // namespace Varlin::Q9
