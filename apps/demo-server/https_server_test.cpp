// The demo's HTTPS server with real TLS on loopback: what it answers by itself is answered and logged,
// slow connections hold nobody else up, and a finished connection leaves nothing behind.

#include "https_server.h"

#include <asio.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "demo_servers_test_util.h"
#include "tls_test_client.h"

namespace demo {
namespace {

using testing::TestClient;
using namespace std::chrono_literals;

// Runs the server on a thread of its own, while the test thread uses blocking clients and reads
// the log file to see what the server did.
class HttpsServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = testing::FreshFolder("https-server");
    certificates_ = Certificates::Ensure(work_ / "certs", {"api.test"});
    log_ = std::make_unique<RequestLog>(work_ / "requests.jsonl");
  }

  // Small bounds; every deadline but the one a test waits for is far away.
  void StartServer(std::chrono::milliseconds headerTime) {
    HttpsServerLimits limits;
    // The request line, header block and body bounds, in that order: a target of 2000 characters
    // passes the first, and a header of 3000 passes the second.
    limits.http = HttpLimits{1024, 2048, 4096};
    limits.handshakeTime = 30s;
    limits.headerTime = headerTime;
    limits.lingerTime = 300ms;
    server_ = std::make_unique<HttpsServer>(io_, certificates_, *log_, [](const HttpRequest& request) {
      return HttpResponse{200, "text/plain", "hello " + request.path};
    }, limits);
    // Start listens before it returns, so the port is known and clients can connect even if the
    // thread has not begun to run the context.
    port_ = server_->Start(0, "test server");
    thread_ = std::thread([this] { io_.run(); });
  }
  void TearDown() override {
    // Stop must run on the io thread while that is running, so it is posted instead of called.
    if (server_) asio::post(io_, [this] { server_->Stop(); });
    // Without this, run() would not return and the join below would wait forever.
    work_guard_.reset();
    if (thread_.joinable()) thread_.join();
    // The destructor calls Stop again, which is allowed from this thread now that the context has
    // stopped.
    server_.reset();
    std::filesystem::remove_all(work_);
  }

  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> events;
    for (auto& line : testing::ReadLog(work_ / "requests.jsonl")) {
      // Keeps the lines that carry an "event", such as those the server writes by itself.
      if (line.contains("event")) events.push_back(line);
    }
    return events;
  }

  // Waits (bounded) until every connection has ended on the server's side.
  bool AllConnectionsEnd() const {
    // Polling works from the test thread because the count is atomic. The limit turns a connection
    // that never ends into a failed test instead of a hang.
    for (auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;) {
      if (server_->openConnections() == 0) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  std::filesystem::path work_;
  CertificatePaths certificates_;
  std::unique_ptr<RequestLog> log_;
  asio::io_context io_;
  // Keeps run() from returning when the context has nothing to do.
  asio::executor_work_guard<asio::io_context::executor_type> work_guard_ = asio::make_work_guard(io_);
  std::unique_ptr<HttpsServer> server_;
  std::thread thread_;
  int port_ = 0;
};

TEST_F(HttpsServerTest, WhatItAnswersByItselfIsAnsweredAndLogged) {
  // Short, because the case whose header never ends has to wait for this deadline.
  StartServer(300ms);
  const struct {
    const char* name;
    bool tls;
    std::string send;
    int status;  // 0: no answer, the connection just ends
    const char* event;
  } cases[] = {
      {"long target", true, "GET /" + std::string(2000, 'a') + " HTTP/1.1\r\n\r\n", 414, "refused"},
      {"long header", true, "GET / HTTP/1.1\r\nX: " + std::string(3000, 'b') + "\r\n\r\n", 431, "refused"},
      // Answered from the header alone: none of the 300 MB is sent or held.
      {"large body", true, "POST /index HTTP/1.1\r\nContent-Length: 314572800\r\n\r\n", 413, "refused"},
      {"header never ends", true, "GET / HTTP/1.1\r\nHost: api.test\r\n", 408, "timeout"},
      {"plain HTTP", false, "GET / HTTP/1.1\r\nHost: api.test\r\n\r\n", 400, "plain http"},
      {"not TLS after all", false, std::string("\x16\x03\x01\x00\x05garbage", 12), 0, "tls failure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = Events().size();
    // The last case sends raw bytes on a plain socket: its first byte looks like a handshake
    // record, so the server tries TLS and fails, and the client only sees the connection close.
    TestClient client(port_, certificates_.caCertificate, c.tls);
    ASSERT_TRUE(client.Write(c.send));
    const std::string answer = c.status ? client.ReadResponse() : client.ReadUntilClosed();
    EXPECT_EQ(TestClient::StatusOf(answer), c.status) << answer.substr(0, 200);
    // The client object still exists here, so this does not depend on its destructor closing the
    // connection. After a refusal the server waits up to the 300 ms linger time.
    ASSERT_TRUE(AllConnectionsEnd());
    const auto events = Events();
    // Exactly one new line: a refusal or timeout must not be logged again when its connection
    // ends. The log grows from case to case, hence the count taken before.
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back()["event"], c.event);
    if (c.status) {
      EXPECT_EQ(events.back()["status"], c.status);
    }
  }
}

TEST_F(HttpsServerTest, SlowClientsHoldNobodyUpAndFinishedConnectionsAreForgotten) {
  // Long enough that the slow connections are not expected to time out while the fast client is
  // served.
  StartServer(30s);
  // Forty connections that finished their handshake and send their header a byte at a time.
  std::vector<std::unique_ptr<TestClient>> slow;
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<TestClient>(port_, certificates_.caCertificate));
    ASSERT_TRUE(slow.back()->Write("G"));
  }
  {
    // Served by the same single thread while the forty unfinished requests stay open.
    TestClient client(port_, certificates_.caCertificate);
    ASSERT_TRUE(client.Write("GET /fast HTTP/1.1\r\nHost: api.test\r\n\r\n"));
    const std::string answer = client.ReadResponse();
    EXPECT_EQ(TestClient::StatusOf(answer), 200);
    EXPECT_NE(answer.find("hello /fast"), std::string::npos);
    // The connection stays for the next request.
    ASSERT_TRUE(client.Write("GET /again HTTP/1.1\r\n\r\n"));
    EXPECT_NE(client.ReadResponse().find("hello /again"), std::string::npos);
  }
  // Destroying the clients closes their sockets; the server's pending reads then fail, and each
  // connection ends without an answer.
  slow.clear();
  EXPECT_TRUE(AllConnectionsEnd());
  for (int i = 0; i < 200; ++i) {
    TestClient client(port_, certificates_.caCertificate);
    // Each request asks for the connection to be closed, so 200 connections come and go, and any
    // that stayed in the listener's list would show in the count.
    ASSERT_TRUE(client.Write("GET / HTTP/1.1\r\nConnection: close\r\n\r\n"));
    ASSERT_EQ(TestClient::StatusOf(client.ReadResponse()), 200);
  }
  EXPECT_TRUE(AllConnectionsEnd()) << server_->openConnections() << " connections remain";
}

TEST_F(HttpsServerTest, APortInUseIsRefusedNamingTheServer) {
  StartServer(30s);
  asio::io_context io;
  // Its io context never runs: listening happens inside Start, so the failure is thrown there.
  HttpsServer second(io, certificates_, *log_, [](const HttpRequest&) { return HttpResponse{}; });
  try {
    second.Start(port_, "second server");
    ADD_FAILURE() << "the port was shared";
  } catch (const std::runtime_error& e) {
    // The listener puts "the " before the name it was given, so "second server" appears as "the
    // second server".
    EXPECT_NE(std::string(e.what()).find("the second server cannot listen on 127.0.0.1:" + std::to_string(port_)),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace demo
