#pragma once
// Test-only: a loopback server speaking the game's frame format. It accepts connections one after the
// other (the newest is the current one), records every byte it receives and sends raw bytes on demand.
// Waits are condition waits with a deadline. The client sees its connect complete before the accept handler
// here has run, so every operation on the current connection first waits for an accepted one.

#include <asio.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "client/net/tcp_head.h"
#include "client/core/crypto/data_scrambler.h"
#include "client/core/scheduler/thread_manager.h"

namespace Net::testing {

using Bytes = std::vector<uint8_t>;

// A server frame: header (kind and check code filled with junk the client must ignore) and body.
inline Bytes ServerFrame(uint16_t mainId, uint16_t subId, const Bytes& body, uint16_t sizeField) {
  Bytes frame(kFrameHeadSize);
  TcpHead{0x07, 0x09, sizeField, mainId, subId, 0x1234}.Write(frame.data());
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}
inline Bytes ServerFrame(uint16_t mainId, uint16_t subId, const Bytes& body) {
  return ServerFrame(mainId, subId, body, static_cast<uint16_t>(body.size()));
}

// One frame the client sent, unscrambled.
struct ClientFrame {
  TcpHead head;
  uint16_t token = 0;
  Bytes payload;
  Bytes raw;
};

class ProtocolTestServer {
 public:
  static constexpr auto kWait = std::chrono::seconds(10);

  ProtocolTestServer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    Accept();
    thread_ = ThreadManager::GetInstance().StartThread([this](std::stop_token) { io_.run(); });
  }
  ~ProtocolTestServer() {
    work_.reset();
    io_.stop();
    thread_.reset();
  }

  int32_t port() const { return acceptor_.local_endpoint().port(); }
  int connections() {
    std::lock_guard lock(mutex_);
    return connections_;
  }

  bool WaitForConnections(int count) {
    return WaitUntil([&] { return connections_ >= count; });
  }
  bool WaitForBytes(size_t count) {
    return WaitUntil([&] { return received_.size() >= count; });
  }
  // True once the current connection has been closed by the client.
  bool WaitForClientClose() {
    return WaitUntil([&] { return clientClosed_; });
  }
  Bytes received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  void clearReceived() {
    std::lock_guard lock(mutex_);
    received_.clear();
  }

  // Writes on the server's thread; the call returns once the bytes are in the socket.
  void Send(Bytes bytes) {
    WaitForConnections(1);
    Run([this, bytes = std::move(bytes)] {
      std::error_code ignored;
      if (socket_) asio::write(*socket_, asio::buffer(bytes), ignored);
    });
  }
  // Normal close (the client reads 0 bytes) or abortive close (reset).
  void Close(bool reset = false) {
    WaitForConnections(1);
    Run([this, reset] {
      if (!socket_) return;
      std::error_code ignored;
      if (reset) socket_->set_option(asio::socket_base::linger(true, 0), ignored);
      socket_->close(ignored);
      socket_.reset();
    });
  }
  // Stops reading, so a client that keeps sending fills the socket buffers.
  void StopReading() {
    WaitForConnections(1);
    Run([this] { reading_ = false; });
  }

  // Splits the received bytes into client frames and undoes the scrambling of token and payload.
  static std::vector<ClientFrame> ParseClientFrames(const Bytes& bytes, const hx::ScramblerConstants& constants) {
    std::vector<ClientFrame> frames;
    size_t i = 0;
    while (i + kFrameHeadSize <= bytes.size()) {
      ClientFrame frame;
      frame.head = TcpHead::Parse(bytes.data() + i);
      const size_t total = kFrameHeadSize + frame.head.wPacketSize;
      if (i + total > bytes.size() || frame.head.wPacketSize < 2) break;
      frame.raw.assign(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i + total));
      Bytes clear(frame.raw.begin() + kFrameHeadSize, frame.raw.end());
      hx::DataScrambler::Apply(clear, constants);
      frame.token = TcpHead::ReadU16(clear.data());
      frame.payload.assign(clear.begin() + 2, clear.end());
      frames.push_back(std::move(frame));
      i += total;
    }
    return frames;
  }

 private:
  template <typename Pred>
  bool WaitUntil(Pred pred) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kWait, pred);
  }

  // Runs `job` on the server thread and waits for it.
  void Run(std::function<void()> job) {
    std::mutex doneMutex;
    std::condition_variable doneCv;
    bool done = false;
    asio::post(io_, [&] {
      job();
      std::lock_guard lock(doneMutex);
      done = true;
      doneCv.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneCv.wait_for(lock, kWait, [&] { return done; });
  }

  void Accept() {
    acceptor_.async_accept([this](const std::error_code& error, asio::ip::tcp::socket socket) {
      if (error) return;
      socket_ = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
      socket_->set_option(asio::ip::tcp::no_delay(true));
      {
        std::lock_guard lock(mutex_);
        ++connections_;
        clientClosed_ = false;
      }
      changed_.notify_all();
      Read(socket_);
      Accept();
    });
  }

  void Read(std::shared_ptr<asio::ip::tcp::socket> socket) {
    socket->async_read_some(asio::buffer(buffer_), [this, socket](const std::error_code& error, size_t n) {
      {
        std::lock_guard lock(mutex_);
        if (socket == socket_) {
          received_.insert(received_.end(), buffer_.begin(), buffer_.begin() + static_cast<long>(n));
          if (error) clientClosed_ = true;
        }
      }
      changed_.notify_all();
      if (error) return;
      if (reading_) {
        Read(socket);
      } else {
        paused_ = socket;
      }
    });
  }

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(io_);
  asio::ip::tcp::acceptor acceptor_;
  std::shared_ptr<asio::ip::tcp::socket> socket_;
  std::shared_ptr<asio::ip::tcp::socket> paused_;
  std::array<uint8_t, 65536> buffer_{};
  bool reading_ = true;

  std::mutex mutex_;
  std::condition_variable changed_;
  Bytes received_;
  int connections_ = 0;
  bool clientClosed_ = false;

  std::shared_ptr<ManagedThread> thread_;
};

// A loopback listener whose accept queue is full: a new connect to it never completes.
class FullBacklogListener {
 public:
  FullBacklogListener() : acceptor_(io_) {
    const asio::ip::tcp::endpoint any(asio::ip::address_v4::loopback(), 0);
    acceptor_.open(any.protocol());
    acceptor_.bind(any);
    acceptor_.listen(0);
    // With a backlog of 0 the queue is full once one connection waits in it.
    filler_.connect(acceptor_.local_endpoint());
  }
  int32_t port() const { return acceptor_.local_endpoint().port(); }

 private:
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  asio::ip::tcp::socket filler_{io_};
};

// A port on loopback where nothing listens.
inline int32_t ClosedPort() {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  const int32_t port = acceptor.local_endpoint().port();
  acceptor.close();
  return port;
}

}  // namespace Net::testing
