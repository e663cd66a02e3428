#pragma once
// One connection attempt: its I/O context, socket, receive buffers and identity. Every read completion,
// the send thread and the I/O thread hold it by shared_ptr, so a late completion of an old attempt works
// on its own buffers and never on those of the attempt that replaced it.

#include <asio.hpp>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/net/frame_reassembler.h"
#include "client/net/gtcp_message_queue.h"
#include "client/net/receive_pool.h"
#include "client/net/tcp_head.h"

namespace Net {

class TcpSession {
 public:
  TcpSession(uint64_t attempt, std::string ip, int32_t port)
      : attempt(attempt), ip(std::move(ip)), port(port), socket(io), receiveBuffer(kFrameBufferSize) {}
  TcpSession(const TcpSession&) = delete;
  TcpSession& operator=(const TcpSession&) = delete;

  const uint64_t attempt;
  const std::string ip;
  const int32_t port;

  asio::io_context io;
  asio::ip::tcp::socket socket;
  // Serialises every call on `socket` after the connect: starting reads and each write.
  std::mutex streamMutex;
  std::vector<uint8_t> receiveBuffer;
  FrameReassembler reassembler;
  // Messages of the read in progress, pushed together once the read is cut up (one read at a time).
  MessageList readBatch;
  // Where the read's messages come from (read thread only).
  ReceivePool receivePool;

  // Set once the socket is connected; cleared by Shutdown.
  bool connected() const { return connected_.load(std::memory_order_acquire); }
  void MarkConnected() {
    std::lock_guard lock(fdMutex_);
    fd_ = socket.native_handle();
    connected_.store(true, std::memory_order_release);
  }
  // Ends both directions at once, without the stream lock: a write blocked on a full socket and the
  // outstanding read both return with an error. The descriptor itself closes with the session.
  void Shutdown() noexcept;
  // From the connect on, the I/O context runs even with no read outstanding (a reader waiting for room).
  void KeepRunning() { work_.emplace(io.get_executor()); }

 private:
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  std::mutex fdMutex_;
  int fd_ = -1;
  std::atomic<bool> connected_{false};
};

}  // namespace Net
