#pragma once
// Test-only: a loopback server that floods one connection with numbered frames (main id 1, sub id 2, the
// body's first four bytes the frame's number, little-endian) as fast as the connection takes them, with
// blocking writes, and counts the frames it has put into the socket whole.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "client/net/tcp_head.h"

namespace Net::testing {

class FloodServer {
 public:
  static constexpr uint16_t kMainId = 1;
  static constexpr uint16_t kSubId = 2;

  // `frames` frames of `bodySize` bytes (at least 4), or frames without end until Stop when it is 0.
  FloodServer(size_t bodySize, uint64_t frames) : bodySize_(bodySize), frames_(frames) {
    if (bodySize_ < 4) throw std::invalid_argument("the body holds a 4-byte number");
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 1) != 0) {
      throw std::runtime_error("flood server: cannot listen");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~FloodServer() {
    Stop();
    {
      // Wakes a write blocked on a client that no longer reads, and an accept that never came.
      std::lock_guard lock(mutex_);
      if (peer_ >= 0) ::shutdown(peer_, SHUT_RDWR);
      ::shutdown(listen_, SHUT_RDWR);
    }
    thread_.join();
    if (peer_ >= 0) ::close(peer_);
    ::close(listen_);
  }
  FloodServer(const FloodServer&) = delete;
  FloodServer& operator=(const FloodServer&) = delete;

  int32_t port() const { return port_; }
  // Ends the flood after the batch being written.
  void Stop() { stop_.store(true); }
  bool finished() const { return finished_.load(); }
  uint64_t sent() const { return sent_.load(); }

 private:
  void Run() {
    const int peer = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    {
      std::lock_guard lock(mutex_);
      peer_ = peer;
    }
    if (peer >= 0) Flood(peer);
    finished_.store(true);
  }

  void Flood(int peer) {
    constexpr size_t kBatchBytes = 64 * 1024;
    const size_t frameSize = kFrameHeadSize + bodySize_;
    const size_t perBatch = std::max<size_t>(1, kBatchBytes / frameSize);
    std::vector<uint8_t> batch;
    uint64_t number = 0;
    while (!stop_.load() && (frames_ == 0 || number < frames_)) {
      const uint64_t count = frames_ == 0 ? perBatch : std::min<uint64_t>(perBatch, frames_ - number);
      batch.assign(count * frameSize, 0);
      for (uint64_t i = 0; i < count; ++i) {
        uint8_t* frame = batch.data() + i * frameSize;
        TcpHead{0, 1, static_cast<uint16_t>(bodySize_), kMainId, kSubId, 0}.Write(frame);
        const auto value = static_cast<uint32_t>(number + i);
        for (int b = 0; b < 4; ++b) frame[kFrameHeadSize + b] = static_cast<uint8_t>(value >> (8 * b));
      }
      for (size_t done = 0; done < batch.size();) {
        const ssize_t n = ::send(peer, batch.data() + done, batch.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
      }
      number += count;
      sent_.store(number);
    }
  }

  const size_t bodySize_;
  const uint64_t frames_;
  int listen_ = -1;
  int32_t port_ = 0;
  std::mutex mutex_;
  int peer_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::atomic<uint64_t> sent_{0};
  std::thread thread_;
};

}  // namespace Net::testing
