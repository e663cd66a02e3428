#pragma once
// Test only: an in-process HTTPS server on loopback with the build's generated certificate for
// "assets.hx.test", and the TLS settings that reach it under that name.

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/web/tls_settings.h"

namespace engine::testing {

inline constexpr const char* kTestHost = "assets.hx.test";
inline constexpr const char* kOtherHost = "other.hx.test";  // routed to the same server; not in its certificate

class HttpsTestServer {
 public:
  HttpsTestServer() : server_(HX_TEST_SERVER_CERT, HX_TEST_SERVER_KEY) {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello world", "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body + "|" + req.get_param_value("name"),
                      "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("<html>not here</html>", "text/html");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(BigBody(), "application/octet-stream");
    });
    // Answers only when released (or after 10 s), for time-outs and aborts.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      WaitForRelease();
      res.set_content("late", "text/plain");
    });
    // Sends the first 1000 of 2000 bytes, then stalls until released.
    server_.Get("/stall-body", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(2000, "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= 1000) WaitForRelease();
                                 std::string piece(1000, offset == 0 ? 'a' : 'b');
                                 return sink.write(piece.data(), piece.size());
                               });
    });
    // One request per connection, so stopping never waits for an idle keep-alive connection.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~HttpsTestServer() {
    Release();
    server_.stop();
    thread_.join();
  }

  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path, const char* host = kTestHost) const {
    return std::string("https://") + host + path;
  }
  TlsSettings Settings() const {
    return TlsSettings{HX_TEST_CA_FILE,
                       {HostOverride{kTestHost, 443, "127.0.0.1", static_cast<uint16_t>(port_)},
                        HostOverride{kOtherHost, 443, "127.0.0.1", static_cast<uint16_t>(port_)}}};
  }

  // 1 MiB of a repeating, position-dependent pattern.
  static const std::string& BigBody() {
    static const std::string body = [] {
      std::string b(1 << 20, '\0');
      for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 31 + i / 4096) & 0xFF);
      return b;
    }();
    return body;
  }

  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  void WaitForRelease() {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
  }

  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
};

}  // namespace engine::testing
