#pragma once
// Test only: an HTTPS update server on loopback with the build's test certificate for "assets.hx.test".
// Tests put answers on paths, stall paths until released, and read which raw targets were asked for
// (and, for POSTs, the Host header and the body bytes as they arrived).

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/tls_settings.h"

namespace hx::testing {

class FetchTestServer {
 public:
  static constexpr const char* kHost = "assets.hx.test";
  static constexpr const char* kDeadHost = "dead.hx.test";  // routed to a closed loopback port

  FetchTestServer() : server_(HX_TEST_SERVER_CERT, HX_TEST_SERVER_KEY) {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      targets_.push_back(req.target);
      if (stalled_.count(req.path)) cv_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
      auto it = answers_.find(req.path);
      if (it == answers_.end()) {
        res.status = 404;
        res.set_content("<html>not here</html>", "text/html");
        return;
      }
      res.status = it->second.status;
      res.set_content(it->second.body, it->second.contentType);
    });
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      posts_.push_back(Post{req.get_header_value("Host"), req.target, req.body});
      cv_.notify_all();
      if (stalledPosts_ > 0) {
        --stalledPosts_;
        cv_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
      }
      auto it = answers_.find(req.path);
      res.status = it == answers_.end() ? 404 : it->second.status;
      if (it != answers_.end()) res.set_content(it->second.body, it->second.contentType);
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    deadPort_ = ClosedPort();
  }

  ~FetchTestServer() {
    Release();
    server_.stop();
    thread_.join();
  }
  FetchTestServer(const FetchTestServer&) = delete;
  FetchTestServer& operator=(const FetchTestServer&) = delete;

  void Serve(const std::string& path, std::string body, std::string contentType = "application/octet-stream",
             int status = 200) {
    std::lock_guard lock(mutex_);
    answers_[path] = Answer{status, std::move(body), std::move(contentType)};
  }
  void Stall(const std::string& path) {
    std::lock_guard lock(mutex_);
    stalled_[path] = true;
  }
  // The next `count` POSTs wait until released (or 30 s pass) before they are answered.
  void StallPosts(size_t count) {
    std::lock_guard lock(mutex_);
    stalledPosts_ = count;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    cv_.notify_all();
  }
  // Raw request targets, percent-escapes as sent.
  std::vector<std::string> Targets() {
    std::lock_guard lock(mutex_);
    return targets_;
  }

  struct Post {
    std::string host;  // the Host header: the name, and ":port" when it is not 443
    std::string target;
    std::string body;
  };
  std::vector<Post> Posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  // Waits until `count` POSTs have arrived (or 30 s pass); the number that arrived.
  size_t WaitForPosts(size_t count) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(30), [&] { return posts_.size() >= count; });
    return posts_.size();
  }
  int port() const { return port_; }

  engine::TlsSettings Settings() const {
    return engine::TlsSettings{HX_TEST_CA_FILE,
                               {engine::HostOverride{kHost, 443, "127.0.0.1", static_cast<uint16_t>(port_)},
                                engine::HostOverride{kDeadHost, 443, "127.0.0.1", static_cast<uint16_t>(deadPort_)}}};
  }

 private:
  // A loopback port that was bound and closed again, so connecting to it is refused.
  static int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
  }

  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType;
  };

  httplib::SSLServer server_;
  int port_ = 0;
  int deadPort_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, bool> stalled_;
  std::vector<std::string> targets_;
  std::vector<Post> posts_;
  size_t stalledPosts_ = 0;
  bool released_ = false;
};

}  // namespace hx::testing
