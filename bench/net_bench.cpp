// Server networking throughput over loopback: frames from a server through the connection's reassembler
// into its receive queue, and messages from a network's send operation to a server, each against a plain
// blocking-socket reader or writer doing the same framing; plus the idle per-frame network pump.

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "client/net/connection_handlers.h"
#include "client/net/frame_writer.h"
#include "client/net/game_networks.h"
#include "client/net/pending_game_codes.h"
#include "client/net/tcp_head.h"
#include "client/process_state.h"
#include "client/core/config/build_settings.h"
#include "client/shell/game/hx_game.h"
#include "client/core/scheduler/thread_manager.h"
#include "client/core/versions/commons.h"
#include "engine/core/world.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Messages moved per iteration by the receive and send benchmarks. The item and byte rates are
// multiplied by it, and it must stay below 65,536 for the 16-bit frame numbers in ServerBatch to
// remain distinct.
constexpr int kBatch = 2000;

// Loads the settings and version that framing a message reads. The guard matters because the
// benchmark library may call one benchmark function several times in a process.
void Settings() {
  if (!hx::BuildSettings::IsLoaded()) {
    hx::BuildSettings::Load(std::filesystem::path(HX_SOURCE_DIR) / "src/client/testing/testdata/build_settings.json");
    Commons::set_version("1.1.0");
  }
}

// A listening loopback socket; Accept blocks for one client.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // sin_port stays zero, so the kernel picks a free port at bind. getsockname then reads back
    // the chosen one, which is why it has to follow bind.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd_); }
  int port() const { return port_; }
  int Accept() const { return ::accept(fd_, nullptr, nullptr); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Connects with a blocking call. The kernel completes the handshake from the listen backlog, so
// one thread can call Dial first and Accept afterwards without deadlock.
int Dial(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // Turns off Nagle's algorithm, so a small frame is not held back until earlier data is
  // acknowledged.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// send may take only part of the buffer, so the loop moves on by what was accepted: 100 bytes of
// which 60 are taken leaves p 60 further on and n at 40. An n of zero succeeds without a call.
bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    // MSG_NOSIGNAL makes a closed peer show up as an error return here; without it, SIGPIPE would
    // end the process by default.
    ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Builds the whole batch up front so that the server thread only has to write it. Each frame is
// filled with the low byte of its index (frame 257 holds 1s), then the head overwrites the front.
// The head carries the body length in 16 bits, so body must not exceed 65,535.
Bytes ServerBatch(size_t body) {
  Bytes batch;
  for (int i = 0; i < kBatch; ++i) {
    Bytes frame(Net::kFrameHeadSize + body, static_cast<uint8_t>(i));
    Net::TcpHead{0, 1, static_cast<uint16_t>(body), 3, static_cast<uint16_t>(i), 0}.Write(frame.data());
    batch.insert(batch.end(), frame.begin(), frame.end());
  }
  return batch;
}

// Server side of the receive benchmarks: writes one batch each time it is asked to.
class BatchServer {
 public:
  explicit BatchServer(Bytes batch) : batch_(std::move(batch)) {}
  // Call once, with an accepted socket, which this object then owns and closes. The thread
  // captures this, so the object must stay in place while the thread runs.
  void Serve(int fd) {
    fd_ = fd;
    thread_ = ThreadManager::GetInstance().StartThread([this](std::stop_token token) {
      while (!token.stop_requested()) {
        // Only this thread lowers the counter, so a non-zero value seen here cannot be gone by the
        // fetch_sub, and the count never drops below zero. Requests made during a write add up and
        // are served in turn.
        if (wanted_.load(std::memory_order_acquire) == 0) {
          std::this_thread::yield();
          continue;
        }
        wanted_.fetch_sub(1, std::memory_order_acq_rel);
        if (!WriteAll(fd_, batch_.data(), batch_.size())) return;
      }
    });
  }
  void Request() { wanted_.fetch_add(1, std::memory_order_acq_rel); }
  ~BatchServer() {
    // The thread handle is released before the descriptor is closed, because the thread's code
    // writes to fd_.
    thread_.reset();
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  Bytes batch_;
  int fd_ = -1;
  std::atomic<int> wanted_{0};
  std::shared_ptr<ManagedThread> thread_;
};

void BM_ReceiveIntoQueue(benchmark::State& state) {
  const size_t body = static_cast<size_t>(state.range(0));
  Listener listener;
  BatchServer server(ServerBatch(body));
  Varlin::Q9::HandleGameConnection client;
  client.connect("127.0.0.1", listener.port());
  server.Serve(listener.Accept());
  while (client.state() == Net::CONNECTION_STATE::CONNECTING) std::this_thread::yield();
  Net::MessageList list;
  for (auto _ : state) {
    // One batch is asked for at a time, and the next request waits until all 2,000 messages have
    // been counted, so no backlog builds up between iterations.
    server.Request();
    size_t got = 0;
    while (got < kBatch) {
      // The list is emptied before each poll because its whole size is added to got; messages left
      // from the last poll would be counted twice.
      list.clear();
      client.GetAllReceivedMessages(list);
      got += list.size();
      if (list.empty()) std::this_thread::yield();
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * kBatch * static_cast<int64_t>(body + Net::kFrameHeadSize));
}

// Baseline: one thread reads the socket with blocking recv, cuts frames and copies each body.
void BM_ReceiveBlockingBaseline(benchmark::State& state) {
  const size_t body = static_cast<size_t>(state.range(0));
  Listener listener;
  BatchServer server(ServerBatch(body));
  const int fd = Dial(listener.port());
  server.Serve(listener.Accept());
  // Room for an unfinished frame at the front plus one full recv behind it. This holds as long as
  // a single frame is no larger than kFrameBufferSize.
  Bytes buffer(Net::kFrameBufferSize * 2);
  size_t have = 0;
  for (auto _ : state) {
    server.Request();
    int got = 0;
    while (got < kBatch) {
      ssize_t n = ::recv(fd, buffer.data() + have, Net::kFrameBufferSize, 0);
      if (n <= 0) return;
      have += static_cast<size_t>(n);
      size_t at = 0;
      // Cuts every complete frame out of the buffer. The size can be read only once a full head is
      // there, and a frame whose body is still incomplete waits for the next recv.
      while (have - at >= Net::kFrameHeadSize) {
        const size_t size = Net::TcpHead::FrameSize(buffer.data() + at);
        if (have - at < size) break;
        auto copy = std::make_shared<Bytes>(buffer.begin() + static_cast<long>(at + Net::kFrameHeadSize),
                                            buffer.begin() + static_cast<long>(at + size));
        benchmark::DoNotOptimize(copy);
        at += size;
        ++got;
      }
      // Moves the unfinished tail to the front; memmove is needed since the two ranges may
      // overlap. With two and a half frames read, two are copied out, and the remaining half
      // becomes the new have.
      std::memmove(buffer.data(), buffer.data() + at, have - at);
      have -= at;
    }
  }
  ::close(fd);
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * kBatch * static_cast<int64_t>(body + Net::kFrameHeadSize));
}

// Server side of the send benchmarks: counts the bytes it reads.
class CountingServer {
 public:
  void Serve(int fd) {
    fd_ = fd;
    thread_ = ThreadManager::GetInstance().StartThread([this](std::stop_token token) {
      Bytes buffer(1 << 16);
      while (!token.stop_requested()) {
        ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
        // Zero means the peer closed or the socket was shut down, and a negative value is an
        // error; either ends the thread.
        if (n <= 0) return;
        bytes_.fetch_add(static_cast<size_t>(n), std::memory_order_acq_rel);
      }
    });
  }
  // A running total since Serve, never reset, so callers compare it with a total that also grows
  // across iterations.
  size_t bytes() const { return bytes_.load(std::memory_order_acquire); }
  ~CountingServer() {
    // shutdown makes a blocked recv return, which lets the thread finish; a stop request alone
    // would not be noticed inside recv. The descriptor is closed only after the thread handle is
    // released, so its number cannot be reused under the reader.
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    thread_.reset();
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  int fd_ = -1;
  std::atomic<size_t> bytes_{0};
  std::shared_ptr<ManagedThread> thread_;
};

void BM_SendMessageToServer(benchmark::State& state) {
  Settings();
  const size_t body = static_cast<size_t>(state.range(0));
  Listener listener;
  CountingServer server;
  auto connection = std::make_shared<Varlin::Q9::HandleGameConnection>();
  connection->connect("127.0.0.1", listener.port());
  server.Serve(listener.Accept());
  while (connection->state() == Net::CONNECTION_STATE::CONNECTING) std::this_thread::yield();
  Varlin::Q9::GGameNetwork network;
  network.setConnection(connection);
  auto payload = std::make_shared<Bytes>(body, 0x5A);
  // Must equal the bytes each message takes on the wire, because the wait below depends on it. A
  // 64-byte body gives 76 bytes, so one iteration waits for 152,000 more; too large a figure here
  // would make that wait endless.
  const size_t frame = body + 12;
  size_t expected = 0;
  for (auto _ : state) {
    // The same payload buffer is passed for every message, so allocating it stays outside the
    // measured loop.
    for (int i = 0; i < kBatch; ++i) network.sendMessage(3, 4, payload);
    connection->update(0.016f);
    expected += kBatch * frame;
    while (server.bytes() < expected) std::this_thread::yield();
  }
  network.setConnection(nullptr);
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * kBatch * static_cast<int64_t>(frame));
}

// Baseline: frame, scramble and write each message with a blocking send.
void BM_SendBlockingBaseline(benchmark::State& state) {
  Settings();
  const size_t body = static_cast<size_t>(state.range(0));
  const Net::FrameSettings settings{Commons::MsgVersion(), hx::BuildSettings::Get().scrambler};
  Listener listener;
  CountingServer server;
  const int fd = Dial(listener.port());
  server.Serve(listener.Accept());
  Bytes payload(body, 0x5A);
  Bytes out(Net::kFrameBufferSize);
  size_t expected = 0;
  // Wraps from 65,535 to 0 during the 33rd iteration, as each iteration uses 2,000 values.
  uint16_t token = 1;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      const size_t n = Net::FrameWriter::Build(out, 3, 4, token++, payload, settings);
      WriteAll(fd, out.data(), n);
    }
    // Waiting for the server to read everything makes this measure delivery, as the benchmark
    // above does, and not just copying into the socket buffer.
    expected += kBatch * (body + 12);
    while (server.bytes() < expected) std::this_thread::yield();
  }
  ::close(fd);
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * kBatch * static_cast<int64_t>(body + 12));
}

// What the game object's per-frame network step costs with nothing to deliver: three connections (the
// login one connected, with its send thread running), both network drains and the four code lists.
void BM_IdleNetworkPump(benchmark::State& state) {
  Settings();
  Listener listener;
  CountingServer server;
  auto codes = std::make_shared<Varlin::Q9::PendingGameCodes>();
  auto login = std::make_shared<Varlin::Q9::HandleLoginConnection>(codes);
  auto game = std::make_shared<Varlin::Q9::HandleGameConnection>(codes);
  auto chat = std::make_shared<Varlin::Q9::HandleChatConnection>(codes);
  login->connect("127.0.0.1", listener.port());
  server.Serve(listener.Accept());
  while (login->state() == Net::CONNECTION_STATE::CONNECTING) std::this_thread::yield();
  // One update before the loop keeps first-time work after connecting out of the per-frame figure.
  login->update(0.016f);
  Varlin::Q9::GGameNetwork gameNetwork;
  Varlin::Q9::CChatServerNetwork chatNetwork;
  // The game network is given the login connection, the only one dialled here, so its drain runs
  // against a live socket; the chat network gets an unconnected one.
  gameNetwork.setConnection(login);
  chatNetwork.setConnection(chat);
  Net::MessageList scratch;
  std::vector<int32_t> hints, gameErrors, loginErrors, chatErrors;
  for (auto _ : state) {
    codes->TakeHints(hints);
    login->update(0.016f);
    game->update(0.016f);
    gameNetwork.ProcessMessage(scratch);
    chat->update(0.016f);
    chatNetwork.ProcessMessage(scratch);
    codes->TakeGameErrors(gameErrors);
    codes->TakeLoginErrors(loginErrors);
    codes->TakeChatErrors(chatErrors);
    hints.clear();
  }
  gameNetwork.setConnection(nullptr);
  chatNetwork.setConnection(nullptr);
}

// The game object's whole per-frame update with nothing to deliver: the login connection connected with its
// send thread running, the other two idle, empty code lists, the scheduler with empty lists.
void BM_HxGameUpdateIdle(benchmark::State& state) {
  Settings();
  engine::World world;
  Listener listener;
  CountingServer server;
  {
    auto game = Varlin::Q9::HxGame::_globalInstance();
    game->startup("127.0.0.1", listener.port());
    game->_loginConnection->connect("127.0.0.1", listener.port());
    server.Serve(listener.Accept());
    while (game->_loginConnection->state() == Net::CONNECTION_STATE::CONNECTING) std::this_thread::yield();
    game->update();  // starts the send thread and takes the connect hint
    for (auto _ : state) game->update();
  }
  // The inner block has ended, so the local game handle is gone before the process-wide state is
  // reset. The world, listener and server are still alive at this point and are destroyed
  // afterwards.
  hx::ResetProcessState();
}

}  // namespace

// Run with 64-byte and 4,096-byte bodies. Wall-clock time is used because much of the work happens
// on other threads, which the calling thread's CPU time would leave out.
BENCHMARK(BM_ReceiveIntoQueue)->Arg(64)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveBlockingBaseline)->Arg(64)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendMessageToServer)->Arg(64)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendBlockingBaseline)->Arg(64)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);
// The idle cases keep the default timing, since the per-frame calls being measured run on the
// benchmark's own thread.
BENCHMARK(BM_IdleNetworkPump);
BENCHMARK(BM_HxGameUpdateIdle);

BENCHMARK_MAIN();
