// The demo servers as the process a run starts, under load and faults: a thousand connections opened and
// closed, forty slow HTTPS clients while a normal client is served, a 300 MB upload (memory stays flat
// through all of it); every listener refuses a port another process holds; an accept error (no free file
// descriptor) is logged and accepting goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "demo_server_process.h"
#include "port_holder.h"
#include "demo_servers_test_util.h"
#include "tls_test_client.h"

namespace demo {
namespace {

namespace fs = std::filesystem;
using testing::DemoServerProcess;
using testing::PortHolder;
using testing::TestClient;
using namespace std::chrono_literals;
using Clock = DemoServerProcess::Clock;

// Under the address sanitizer freed memory waits in its quarantine, so the resident size measures nothing:
// the figures are printed, not bounded.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif

std::string Get(int port, const fs::path& ca, const std::string& target) {
  TestClient client(port, ca);
  EXPECT_TRUE(client.Write("GET " + target + " HTTP/1.1\r\nHost: api-reef-demo.test\r\nConnection: close\r\n\r\n"));
  return client.ReadResponse();
}

// One connection to a frame server that connects and leaves.
void TouchFrameServer(int port) { TestClient client(port, {}, false); }

TEST(DemoServerLoadTest, ConnectionsSlowClientsAndALargeUploadLeaveMemoryFlat) {
  DemoServerProcess servers;
  const auto ports = servers.Ready();
  ASSERT_TRUE(ports) << servers.Errors();
  const int platform = (*ports)["platform"];
  const std::vector<int> frames = {(*ports)["login"], (*ports)["game"], (*ports)["chat"]};
  const fs::path ca = servers.ca();
  auto oneRound = [&](int i) {
    ASSERT_EQ(TestClient::StatusOf(Get(platform, ca, "/gametrack?method=load&n=" + std::to_string(i))), 200);
    TouchFrameServer(frames[static_cast<size_t>(i) % frames.size()]);
  };
  for (int i = 0; i < 50; ++i) oneRound(i);
  const int64_t baseline = servers.RssKb();

  // 1,000 connections, opened and closed: half over TLS to the platform API, half to the frame servers.
  for (int i = 0; i < 500; ++i) oneRound(i);
  const int64_t afterConnections = servers.RssKb();

  // Forty clients that finished their handshake and send their request slowly, while a normal client
  // makes its requests one after another; its median answer time is the figure.
  std::vector<std::unique_ptr<TestClient>> slow;
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<TestClient>(platform, ca));
    ASSERT_TRUE(slow.back()->Write("GET /gametrack?method=slow HTTP/1.1\r\nHo"));
  }
  std::vector<double> milliseconds;
  for (int i = 0; i < 21; ++i) {
    const auto start = Clock::now();
    ASSERT_EQ(TestClient::StatusOf(Get(platform, ca, "/gametrack?method=normal")), 200);
    milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  const double median = milliseconds[milliseconds.size() / 2];
  // The figure is reported; the bound only catches a server that makes the normal client wait for the
  // slow ones (their header time is ten seconds), generous for a loaded machine.
  RecordProperty("normal_client_median_ms", std::to_string(median));
  std::printf("normal client beside 40 slow clients: median %.1f ms, slowest %.1f ms (21 requests)\n", median,
              milliseconds.back());
  EXPECT_LT(median, 2000.0);
  slow.clear();

  // A 300 MB upload: answered from its header, never held.
  {
    TestClient upload(platform, ca);
    ASSERT_TRUE(upload.Write("POST /index HTTP/1.1\r\nHost: api-reef-demo.test\r\nContent-Type: "
                             "application/x-www-form-urlencoded\r\nContent-Length: 314572800\r\n\r\n"));
    EXPECT_EQ(TestClient::StatusOf(upload.ReadResponse()), 413);
    const std::string megabyte(1 << 20, 'x');
    for (int i = 0; i < 300 && upload.Write(megabyte); ++i) {
    }
  }
  ASSERT_EQ(TestClient::StatusOf(Get(platform, ca, "/gametrack?method=after")), 200);
  const int64_t atEnd = servers.RssKb();

  std::printf("demo-server RSS: %lld KiB after warm-up, %+lld KiB after 1,000 connections, %+lld KiB at the end\n",
              static_cast<long long>(baseline), static_cast<long long>(afterConnections - baseline),
              static_cast<long long>(atEnd - baseline));
  if (kMemoryMeasurable) {
    EXPECT_LT(afterConnections - baseline, 5 * 1024);
    EXPECT_LT(atEnd - baseline, 5 * 1024);
  }
  // Every answer the server gave by itself is in its log.
  int refused = 0;
  for (const auto& line : servers.Log()) {
    if (line.value("event", "") == "refused" && line.value("status", 0) == 413) ++refused;
  }
  EXPECT_EQ(refused, 1);
}

TEST(DemoServerLoadTest, EveryListenerRefusesAPortAnotherProcessHolds) {
  const std::pair<const char*, const char*> listeners[] = {{"--platform-port", "the platform API"},
                                                           {"--login-port", "the login server"},
                                                           {"--game-port", "the game server"},
                                                           {"--chat-port", "the chat server"}};
  for (const auto& [option, name] : listeners) {
    SCOPED_TRACE(option);
    const PortHolder holder;
    DemoServerProcess servers({option, std::to_string(holder.port())});
    EXPECT_EQ(servers.WaitForExit(), 3);
    EXPECT_NE(servers.Errors().find(std::string(name) + " cannot listen on 127.0.0.1:" + std::to_string(holder.port())),
              std::string::npos)
        << servers.Errors();
  }
}

TEST(DemoServerLoadTest, AnAcceptErrorIsLoggedAndAcceptingGoesOn) {
  DemoServerProcess servers({}, rlim_t{64});
  const auto ports = servers.Ready();
  ASSERT_TRUE(ports) << servers.Errors();
  const int platform = (*ports)["platform"];
  {
    // More connections than the servers have descriptors left: the kernel completes them, accepting fails.
    std::vector<std::unique_ptr<TestClient>> held;
    for (int i = 0; i < 80; ++i) held.push_back(std::make_unique<TestClient>(platform, fs::path(), false));
    bool logged = false;
    for (const auto deadline = Clock::now() + 30s; !logged && Clock::now() < deadline;) {
      for (const auto& line : servers.Log()) logged |= line.value("event", "") == "accept error";
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(logged) << "no accept error was logged";
  }
  EXPECT_EQ(TestClient::StatusOf(Get(platform, servers.ca(), "/gametrack?method=after")), 200);
}

}  // namespace
}  // namespace demo
