#pragma once
// Test only: a blocking client of the demo servers on loopback, over TLS (checking the demo CA) or plain
// TCP, with a limit on every read and write, so a server that misbehaves fails the test rather than
// hanging it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/text/decimal.h"

namespace demo::testing {

class TestClient {
 public:
  // Connects; throws std::runtime_error when the server refuses or the handshake fails.
  TestClient(int port, const std::filesystem::path& caFile, bool tls = true) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("no socket");
    const timeval limit{30, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      Release();
      throw std::runtime_error("connect to port " + std::to_string(port) + " failed");
    }
    if (!tls) return;
    context_ = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_load_verify_locations(context_, caFile.c_str(), nullptr) != 1) {
      Release();
      throw std::runtime_error("cannot load the CA " + caFile.string());
    }
    ssl_ = SSL_new(context_);
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), "127.0.0.1");
    SSL_set_fd(ssl_, fd_);
    if (SSL_connect(ssl_) != 1) {
      Release();
      throw std::runtime_error("TLS handshake failed");
    }
  }
  ~TestClient() { Release(); }
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  // False once the server has closed (or the limit passed).
  bool Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const int n = ssl_ ? SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()))
                         : static_cast<int>(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL));
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  // What arrives until the server closes.
  std::string ReadUntilClosed() {
    std::string text;
    char buffer[16384];
    for (int n; (n = Read(buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    return text;
  }

  // One response: its header block and the Content-Length bytes after it ("" when the server closed
  // first).
  std::string ReadResponse() {
    std::string text;
    char buffer[16384];
    size_t headEnd;
    while ((headEnd = text.find("\r\n\r\n")) == std::string::npos) {
      const int n = Read(buffer, sizeof buffer);
      if (n <= 0) return text;
      text.append(buffer, static_cast<size_t>(n));
    }
    const size_t at = text.find("Content-Length: ");
    const auto length = at == std::string::npos || at > headEnd
                            ? std::optional<size_t>(0)
                            : engine::ParseDecimal<size_t>(std::string_view(text).substr(at + 16, text.find("\r\n", at) - at - 16));
    while (length && text.size() < headEnd + 4 + *length) {
      const int n = Read(buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }

  // The status code of a response text, 0 for none.
  static int StatusOf(const std::string& response) {
    if (response.rfind("HTTP/1.1 ", 0) != 0) return 0;
    return engine::ParseDecimal<int>(response.substr(9, 3)).value_or(0);
  }

 private:
  int Read(char* buffer, size_t size) {
    return ssl_ ? SSL_read(ssl_, buffer, static_cast<int>(size)) : static_cast<int>(::recv(fd_, buffer, size, 0));
  }

  void Release() {
    if (ssl_) SSL_free(ssl_);
    if (context_) SSL_CTX_free(context_);
    if (fd_ >= 0) ::close(fd_);
    ssl_ = nullptr;
    context_ = nullptr;
    fd_ = -1;
  }

  int fd_ = -1;
  SSL_CTX* context_ = nullptr;
  SSL* ssl_ = nullptr;
};

}  // namespace demo::testing
