/*
 * Runs the size probe against test servers over real HTTPS transfers. The fixture points the
 * client's web settings at its own server before each test, since the URLs name a fixed host; a
 * test that needs another server or other trust calls Configure again before it probes. Reported
 * lengths, a missing length and failures are covered, the last as NetworkSizeError.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "client/resources/fetch/fetch_test_server.h"
#include "client/testing/client_test_env.h"
#include "engine/web/tls_settings.h"

namespace {

using hx::testing::FetchTestServer;

const std::string kBase = std::string("https://") + FetchTestServer::kHost;

class NetworkSizeTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    engine::Web::Configure(server_.Settings());
  }

  FetchTestServer server_;
};

struct SizeCase {
  const char* path;
  std::string body;
};

TEST_F(NetworkSizeTest, ReportsTheLengthTheServerGives) {
  // An empty file must give 0, not the -1 of an unreported length. The last body is 8 << 20 =
  // 8,388,608 bytes: the probe breaks off at its start and must still return the full length.
  const SizeCase cases[] = {
      {"/res/small.bin", std::string(1234, 'x')},
      {"/res/empty.bin", ""},
      {"/res/far-larger-than-one-read.bin", std::string(8 << 20, 'y')},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.path);
    server_.Serve(c.path, c.body);
    EXPECT_EQ(CommonVariable::GetNetworkSize(kBase + c.path), static_cast<int64_t>(c.body.size()));
  }
}

TEST_F(NetworkSizeTest, EmptyUrlIsZeroWithoutARequest) {
  EXPECT_EQ(CommonVariable::GetNetworkSize(""), 0);
  // An empty file would give 0 as well, so the server's record has to show that nothing was asked
  // of it.
  EXPECT_TRUE(server_.Targets().empty());
}

TEST_F(NetworkSizeTest, FailuresAreRaised) {
  // The 404 arrives as a complete head, so the probe's status check raises it with the number; the
  // other two end without a head and take the "failed" message.
  const struct {
    const char* name;
    std::string url;
    const char* fragment;
  } cases[] = {
      {"missing file", kBase + "/res/absent.bin", "(404)"},
      {"refused connection", std::string("https://") + FetchTestServer::kDeadHost + "/res/a.bin", "failed"},
      {"not a URL the client takes", "ftp://" + std::string(FetchTestServer::kHost) + "/a.bin", "failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      CommonVariable::GetNetworkSize(c.url);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const NetworkSizeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

TEST_F(NetworkSizeTest, UntrustedCertificateIsAFailure) {
  // The file is served, so a 404 cannot be what raises the error below.
  server_.Serve("/res/a.bin", "abc");
  engine::TlsSettings untrusted = server_.Settings();
  untrusted.caBundlePath.clear();  // the system store does not know the test CA
  engine::Web::Configure(untrusted);
  EXPECT_THROW(CommonVariable::GetNetworkSize(kBase + "/res/a.bin"), NetworkSizeError);
}

// A server that streams its answer without saying how long it is.
class ChunkedServer {
 public:
  ChunkedServer() : server_(HX_TEST_SERVER_CERT, HX_TEST_SERVER_KEY) {
    server_.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        // offset counts the bytes sent so far: pieces go out at 0, 1000 and 2000, and the stream
        // ends at 3000. A failed write, as when the probe hangs up early, ends it through the
        // returned false.
        if (offset >= 3000) {
          sink.done();
          return true;
        }
        const std::string piece(1000, 'z');
        return sink.write(piece.data(), piece.size());
      });
    });
    // One request per connection, so no idle connection is left waiting for another when the
    // server stops.
    server_.set_keep_alive_max_count(1);
    // Bound before the thread starts, so port_ is set before Settings() can read it. The wait
    // below lets the destructor's stop() find a running server.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ChunkedServer() {
    // stop() has to come first: the thread sits in listen_after_bind() until then, and join()
    // would wait forever.
    server_.stop();
    thread_.join();
  }
  ChunkedServer(const ChunkedServer&) = delete;
  ChunkedServer& operator=(const ChunkedServer&) = delete;

  engine::TlsSettings Settings() const {
    // Leads the fixed host at port 443 to the port picked at bind time, so URLs need no port.
    return engine::TlsSettings{HX_TEST_CA_FILE, {engine::HostOverride{FetchTestServer::kHost, 443, "127.0.0.1", static_cast<uint16_t>(port_)}}};
  }

 private:
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(NetworkSizeTest, NoReportedLengthIsMinusOne) {
  ChunkedServer chunked;
  engine::Web::Configure(chunked.Settings());
  EXPECT_EQ(CommonVariable::GetNetworkSize(kBase + "/stream"), -1);
}

}  // namespace
