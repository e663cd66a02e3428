/*
 * Fetches from an in-process HTTPS server and checks status, lengths, bodies and error texts. The
 * fixture points the process-wide settings at that server before each test and resets them
 * afterwards, so a test may replace them midway. Cancellation and the read time-out both use
 * /stall-body, which sends 1000 of its 2000 bytes and then waits.
 */
#include "engine/web/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/web/https_test_server.h"

namespace engine {
namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  // The server member is constructed before SetUp runs, so its port is already known here.
  void SetUp() override { Web::Configure(server_.Settings()); }
  void TearDown() override { Web::Reset(); }
  testing::HttpsTestServer server_;
};

TEST_F(HttpClientTest, WholeBodiesAndRanges) {
  const std::string& big = testing::HttpsTestServer::BigBody();
  struct Case {
    const char* label;
    uint64_t start;
    std::optional<uint64_t> end;
    int64_t status;
    std::string expected;
  };
  // The end of a range is inclusive: 10 to 19 is ten bytes, hence substr(10, 10).
  const std::vector<Case> cases{
      {"whole", 0, std::nullopt, 200, big},
      {"from an offset to the end", 1000, std::nullopt, 206, big.substr(1000)},
      {"closed range", 10, 19, 206, big.substr(10, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint8_t> body;
    // The client reports an unknown length as -1, so -2 can only mean that onResponse was not
    // called.
    int64_t reportedLength = -2;
    HttpGetRequest request{server_.Url("/big"), c.start, c.end};
    request.onResponse = [&](int64_t, int64_t length) { reportedLength = length; };
    const auto response = HttpClient::Get(request, body);
    EXPECT_EQ(response.error, "");
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.contentLength, static_cast<int64_t>(c.expected.size()));
    EXPECT_EQ(reportedLength, response.contentLength) << "length known before the body";
    EXPECT_EQ(std::string(body.begin(), body.end()), c.expected);
  }
  // A 404 is still a completed transfer: the error stays empty and only the status makes ok()
  // false.
  const auto missing = HttpClient::Get(HttpGetRequest{server_.Url("/missing")});
  EXPECT_EQ(missing.error, "");
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.ok());
}

TEST_F(HttpClientTest, AMemoryBodyBeyondTheLimitFailsAndASinkHasNone) {
  TlsSettings settings = server_.Settings();
  // Far below the 1 MiB that /big sends, so the limit is hit partway through the body.
  settings.memoryBodyLimit = 4096;
  Web::Configure(settings);
  std::vector<uint8_t> body;
  const auto limited = HttpClient::Get(HttpGetRequest{server_.Url("/big")}, body);
  EXPECT_EQ(limited.error, MemoryBodyLimitError(4096));
  EXPECT_FALSE(limited.cancelled);
  EXPECT_TRUE(body.empty());
  uint64_t streamed = 0;
  HttpGetRequest streaming{server_.Url("/big")};
  streaming.sink = [&](std::span<const uint8_t> piece) {
    streamed += piece.size();
    return true;
  };
  // The limit belongs to the overload that fills a vector. With a sink of its own, the request
  // streams all 1048576 bytes under the same settings.
  EXPECT_TRUE(HttpClient::Get(streaming).ok());
  EXPECT_EQ(streamed, testing::HttpsTestServer::BigBody().size());
}

TEST_F(HttpClientTest, SinkCanStopAndFlagCancels) {
  // The sink stops after the first piece.
  size_t pieces = 0;
  HttpGetRequest stopping{server_.Url("/big")};
  // The first call raises pieces to 1, and 1 < 1 is false, so the first piece is already refused.
  stopping.sink = [&](std::span<const uint8_t>) { return ++pieces < 1; };
  auto stopped = HttpClient::Get(stopping);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(pieces, 1u);
  EXPECT_LT(stopped.bytesReceived, testing::HttpsTestServer::BigBody().size());

  // Another thread cancels once the first half has arrived and the server stalls before the second.
  std::atomic<bool> cancel{false};
  std::atomic<uint64_t> received{0};
  HttpGetRequest stalling{server_.Url("/stall-body")};
  stalling.cancel = &cancel;
  stalling.sink = [&](std::span<const uint8_t> piece) {
    received += piece.size();
    received.notify_all();
    return true;
  };
  std::jthread canceller([&] {
    // wait returns once the value differs from `seen`. The loop then loads it again, because the
    // first 1000 bytes may come in several pieces.
    for (uint64_t seen = received.load(); seen < 1000; seen = received.load()) received.wait(seen);
    cancel.store(true, std::memory_order_release);
  });
  auto cancelled = HttpClient::Get(stalling);
  const uint64_t total = received.exchange(1000);  // lets the canceller end even when the first half never came
  received.notify_all();
  EXPECT_TRUE(cancelled.cancelled) << "cancelled, not timed out: " << cancelled.error;
  // A total of 2000 would mean that the second half came too, after the server's stall had ended.
  EXPECT_EQ(total, 1000u);
}

TEST_F(HttpClientTest, TimeoutsAndVerification) {
  HttpGetRequest stalling{server_.Url("/stall-body")};
  // Has to stay well below the server's stall, or the second half would arrive before the
  // time-out.
  stalling.readTimeout = std::chrono::seconds(2);  // the server stalls for 10 s
  std::vector<uint8_t> body;
  auto timedOut = HttpClient::Get(stalling, body);
  EXPECT_NE(timedOut.error.find("timeout"), std::string::npos) << timedOut.error;
  EXPECT_FALSE(timedOut.cancelled);
  // Unlike the memory limit, a time-out leaves the bytes that had arrived in the body.
  EXPECT_EQ(body.size(), 1000u);

  // Nothing accepts on this port: a closed loopback port refuses at once, so a connect failure is reported.
  Web::Configure(TlsSettings{HX_TEST_CA_FILE, {HostOverride{testing::kTestHost, 443, "127.0.0.1", 1}}});
  HttpGetRequest refused{server_.Url("/hello")};
  refused.connectTimeout = std::chrono::milliseconds(500);
  EXPECT_EQ(HttpClient::Get(refused).error, "Cannot connect to destination host");

  Web::Configure(server_.Settings());
  // The name check fails during the TLS handshake, before a request is sent, so no body byte can
  // arrive.
  auto wrongName = HttpClient::Get(HttpGetRequest{server_.Url("/hello", testing::kOtherHost)});
  EXPECT_NE(wrongName.error.find("SSL"), std::string::npos) << wrongName.error;
  EXPECT_EQ(wrongName.bytesReceived, 0u);
}

}  // namespace
}  // namespace engine
