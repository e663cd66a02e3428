#pragma once
// The listening half of each demo server on 127.0.0.1: it takes its port alone (no sharing with another
// process), accepts until stopped, and keeps each connection only until the connection ends. An accept
// error (no free descriptor, a connection reset before it was taken) is logged, at most once a second with
// the number of those not logged, and accepting goes on shortly after, because the cause may pass and
// trying again at once would spin. Everything runs on the io context's one thread.

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "request_log.h"

namespace demo {

template <typename Connection>
class LoopbackListener {
 public:
  // Makes the connection of an accepted socket; the listener then calls its Begin().
  using Make = std::function<std::shared_ptr<Connection>(asio::ip::tcp::socket)>;

  // `tags` go into every line the listener logs ({"kind": "tcp", "server": "login"}).
  LoopbackListener(asio::io_context& io, RequestLog& log, nlohmann::json tags, Make make)
      : acceptor_(io), retry_(io), log_(log), tags_(std::move(tags)), make_(std::move(make)) {}

  // Listens on 127.0.0.1:port (0: a free port) and returns the port; accepting starts when the io context
  // runs. Throws std::runtime_error "the <name> cannot listen on 127.0.0.1:<port>: <why>".
  int Listen(int port, const std::string& name) {
    const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), static_cast<uint16_t>(port));
    std::error_code error;
    acceptor_.open(endpoint.protocol(), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
      std::error_code ignored;
      acceptor_.close(ignored);
      throw std::runtime_error("the " + name + " cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                               error.message());
    }
    stopped_ = false;
    Accept();
    return acceptor_.local_endpoint().port();
  }

  // A connection that ended; nothing of it stays.
  void Forget(Connection* connection) {
    if (connections_.erase(connection) > 0) open_.fetch_sub(1, std::memory_order_relaxed);
  }

  // Closes the listener and hands every connection to `close`.
  void Stop(const std::function<void(Connection&)>& close) {
    stopped_ = true;
    std::error_code ignored;
    acceptor_.close(ignored);
    retry_.cancel();
    // `close` may make a connection forget itself: close a copy of the list.
    std::vector<std::shared_ptr<Connection>> all;
    for (auto& [raw, connection] : connections_) all.push_back(connection);
    for (auto& connection : all) close(*connection);
    connections_.clear();
    open_.store(0, std::memory_order_relaxed);
  }

  // Connections accepted and not yet ended (any thread).
  size_t open() const { return open_.load(std::memory_order_relaxed); }

 private:
  void Accept() {
    acceptor_.async_accept([this](std::error_code error, asio::ip::tcp::socket socket) {
      if (stopped_ || error == asio::error::operation_aborted) return;
      if (error) return AcceptFailed(error);
      auto connection = make_(std::move(socket));
      connections_.emplace(connection.get(), connection);
      open_.fetch_add(1, std::memory_order_relaxed);
      connection->Begin();
      Accept();
    });
  }

  void AcceptFailed(const std::error_code& error) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLogged_ >= std::chrono::seconds(1)) {
      nlohmann::json entry = tags_;
      entry["event"] = "accept error";
      entry["error"] = error.message();
      entry["notLogged"] = notLogged_;
      log_.Write(std::move(entry));
      lastLogged_ = now;
      notLogged_ = 0;
    } else {
      ++notLogged_;
    }
    retry_.expires_after(std::chrono::milliseconds(50));
    retry_.async_wait([this](std::error_code timerError) {
      if (!timerError && !stopped_) Accept();
    });
  }

  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer retry_;
  RequestLog& log_;
  nlohmann::json tags_;
  Make make_;
  std::unordered_map<Connection*, std::shared_ptr<Connection>> connections_;
  std::atomic<size_t> open_{0};
  bool stopped_ = false;
  std::chrono::steady_clock::time_point lastLogged_{};
  int64_t notLogged_ = 0;
};

}  // namespace demo
