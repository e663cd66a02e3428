/*
 * Exercises web requests end to end against a local HTTPS server and temporary files. The fixture
 * points the process-wide TLS settings at its server, and its queue stands in for the main thread:
 * a result becomes visible when a test drains that queue. The world-based tests send through the
 * current world instead and step it to move results along. Waiting loops have deadlines, so a lost
 * completion shows up as a failed expectation and not as a hang.
 */
#include "engine/web/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tasks/task.h"
#include "engine/threads/main_thread_queue.h"
#include "engine/web/file_url.h"
#include "engine/web/https_test_server.h"

namespace engine {
namespace {

// Drains as frames would until the request is done.
void DrainUntilResponded(MainThreadQueue& queue, const WebRequest& request) {
  // Giving up at the deadline reports nothing by itself; the caller's expectations have to notice
  // that the request is not done.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
    queue.Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Gives each test its own server and queue. The TLS settings are shared by the process, so they
// are put back afterwards, or a later test would inherit this server's overrides.
class WebRequestTest : public ::testing::Test {
 protected:
  // Settings are read when a transfer is prepared or a file is read, so they must be in place
  // before a request is sent.
  void SetUp() override { Web::Configure(server_.Settings()); }
  void TearDown() override { Web::Reset(); }

  std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
    request->SendWebRequest(queue_);
    DrainUntilResponded(queue_, *request);
    return request;
  }

  testing::HttpsTestServer server_;
  MainThreadQueue queue_;
};

TEST_F(WebRequestTest, GetPostAndStatus) {
  auto hello = Run(WebRequest::Get(server_.Url("/hello")));
  ASSERT_TRUE(hello->isDone());
  EXPECT_EQ(hello->error(), "");
  EXPECT_EQ(hello->responseCode(), 200);
  EXPECT_EQ(hello->text(), "hello world");

  WWWForm form;
  form.AddField("name", "carp & pike");
  form.AddField("count", 3);
  auto echo = Run(WebRequest::Post(server_.Url("/echo"), form));
  EXPECT_EQ(echo->error(), "");
  // The echo answer has three parts split by '|': the content type, the body as received, and the
  // decoded name field. The space and '&' in the name arrive as %20 and %26, which keeps the '&'
  // from being taken for a field separator.
  EXPECT_EQ(echo->text(), "application/x-www-form-urlencoded|name=carp%20%26%20pike&count=3|carp & pike");

  // Ready-made body bytes go out untouched: no escaping of '+', '/' or '='.
  const std::string raw = "name=a+b/c==";
  auto rawEcho = Run(WebRequest::Post(server_.Url("/echo"), std::vector<uint8_t>(raw.begin(), raw.end())));
  // Cuts off the decoded name after the last '|', leaving the content type and the raw body to
  // compare.
  EXPECT_EQ(rawEcho->text().substr(0, rawEcho->text().rfind('|')), "application/x-www-form-urlencoded|name=a+b/c==");

  auto missing = Run(WebRequest::Get(server_.Url("/missing")));
  EXPECT_EQ(missing->responseCode(), 404);
  EXPECT_EQ(missing->error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(missing->text(), "<html>not here</html>");
  // A 404 sets the error text but also a response code, so it counts as an HTTP answer and keeps
  // its body.
  EXPECT_FALSE(missing->isNetworkError());
}

TEST_F(WebRequestTest, CompletionWaitsForTheMainThread) {
  auto request = WebRequest::Get(server_.Url("/hello"));
  request->SendWebRequest(queue_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // A pending entry shows that the I/O thread has posted the result. The queue is deliberately not
  // drained here, so the request must still look unfinished.
  while (queue_.pendingCount() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(request->isDone()) << "finished on the I/O thread, not yet published";
  queue_.Drain();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, DownloadProgressAndLargeBodies) {
  auto request = Run(WebRequest::Get(server_.Url("/big")));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), testing::HttpsTestServer::BigBody());
  EXPECT_EQ(request->downloadedBytes(), testing::HttpsTestServer::BigBody().size());

  auto stalled = WebRequest::Get(server_.Url("/stall-body"));
  stalled->SendWebRequest(queue_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The progress counters are atomics written by the I/O thread, so they move without the queue
  // being drained.
  while (stalled->downloadedBytes() < 1000 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(stalled->downloadedBytes(), 1000u);
  // The server holds the body back after 1000 of its 2000 bytes, and 1000 / 2000 is 0.5.
  EXPECT_FLOAT_EQ(stalled->downloadProgress(), 0.5f);
  EXPECT_FALSE(stalled->isDone());
  // Lets the server send the remaining bytes; without it the request would stay in flight.
  server_.Release();
  DrainUntilResponded(queue_, *stalled);
  EXPECT_EQ(stalled->data().size(), 2000u);
}

TEST_F(WebRequestTest, TimeoutAndAbort) {
  auto timed = WebRequest::Get(server_.Url("/stall"));
  // One second is well inside the 15 seconds that the drain helper waits.
  timed->set_timeout(1);
  Run(timed);
  EXPECT_TRUE(timed->isDone());
  EXPECT_EQ(timed->error(), "Request timeout");

  auto aborted = WebRequest::Get(server_.Url("/stall"));
  aborted->SendWebRequest(queue_);
  // Gives the I/O thread time to pick the transfer up, so that the abort usually meets it in
  // flight. An abort that came earlier would end with the same error text.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  aborted->Abort();
  DrainUntilResponded(queue_, *aborted);
  EXPECT_TRUE(aborted->isDone());
  EXPECT_EQ(aborted->error(), "Request aborted");
  EXPECT_TRUE(aborted->data().empty());
}

TEST_F(WebRequestTest, CertificatesAreVerified) {
  // The override brings this host name to the test server as well, but the certificate is checked
  // against the name in the URL, so the handshake fails before a body arrives.
  auto wrongName = Run(WebRequest::Get(server_.Url("/hello", testing::kOtherHost)));
  EXPECT_NE(wrongName->error().find("SSL"), std::string::npos) << wrongName->error();
  EXPECT_TRUE(wrongName->data().empty());
  EXPECT_TRUE(wrongName->isNetworkError());

  Web::Configure(TlsSettings{"", server_.Settings().overrides});  // the system store does not know the test CA
  auto untrusted = Run(WebRequest::Get(server_.Url("/hello")));
  EXPECT_NE(untrusted->error().find("SSL"), std::string::npos) << untrusted->error();

  Web::Configure(TlsSettings{HX_TEST_CA_FILE, {}});  // no override: nothing listens for the name
  auto unreachable = Run(WebRequest::Get(server_.Url("/hello")));
  EXPECT_NE(unreachable->error(), "");
}

TEST_F(WebRequestTest, LocalFilesByUrlAndPath) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("hx-web-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "data file.bin";
  std::ofstream(file, std::ios::binary) << "local bytes";
  const std::string abs = file.string();

  for (const std::string& url : {"file://" + abs, "file:///" + abs.substr(1), "file:////" + abs.substr(1),
                                 std::string("file://") + "localhost" + abs, abs}) {
    SCOPED_TRACE(url);
    auto request = Run(WebRequest::Get(url));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "local bytes");
  }
  // The same file with its space written as %20, which has to be decoded before opening.
  auto escaped = Run(WebRequest::Get("file://" + dir.string() + "/data%20file.bin"));
  EXPECT_EQ(escaped->text(), "local bytes");
  auto missing = Run(WebRequest::Get("file://" + (dir / "absent").string()));
  EXPECT_NE(missing->error(), "");
  EXPECT_TRUE(missing->data().empty());
  std::filesystem::remove_all(dir);
}

TEST_F(WebRequestTest, ABodyBeyondTheMemoryLimitFailsTheRequest) {
  TlsSettings settings = server_.Settings();
  // Below the size of the /big body and of the 5000-byte file further down, but far above the 11
  // bytes of "hello world".
  settings.memoryBodyLimit = 4096;
  Web::Configure(settings);
  auto big = Run(WebRequest::Get(server_.Url("/big")));
  ASSERT_TRUE(big->isDone());
  EXPECT_EQ(big->error(), MemoryBodyLimitError(4096));
  EXPECT_TRUE(big->data().empty());
  EXPECT_EQ(Run(WebRequest::Get(server_.Url("/hello")))->text(), "hello world") << "small bodies still arrive";

  const auto dir = std::filesystem::temp_directory_path() / ("hx-web-limit-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "large.bin", std::ios::binary) << std::string(5000, 'x');
  auto local = Run(WebRequest::Get((dir / "large.bin").string()));
  // Local files obey the same limit and give the same error text as downloads: 5000 bytes exceed
  // 4096.
  EXPECT_EQ(local->error(), MemoryBodyLimitError(4096));
  EXPECT_TRUE(local->data().empty());
  std::filesystem::remove_all(dir);
}

// An empty optional sends a URL to the network; a path without a scheme is local, even a relative
// one.
TEST(FileUrlTest, NetworkUrlsAreNotLocal) {
  EXPECT_FALSE(LocalPathOf("https://a.b/c"));
  EXPECT_FALSE(LocalPathOf("http://a.b/c"));
  EXPECT_EQ(LocalPathOf("file:////abs/x"), std::filesystem::path("/abs/x"));
  EXPECT_EQ(LocalPathOf("rel/x.txt"), std::filesystem::path("rel/x.txt"));
}

// Awaits a request from a component's task. The lines after co_await run once the request is done,
// so a non-empty result tells the test that the task was resumed.
class Awaiter : public WenkBehaviour {
 public:
  std::shared_ptr<WebRequest> request;
  std::string result;
  int32_t finishedFrame = -1;
  Task Fetch(std::string url) {
    request = WebRequest::Get(std::move(url));
    request->SendWebRequest();
    co_await request;
    result = request->text();
    finishedFrame = World::Current().time().frameCount;
  }
};

TEST_F(WebRequestTest, AwaitedByATask) {
  World world;
  auto object = world.CreateObject("fetcher");
  auto awaiter = object->AddComponent<Awaiter>();
  awaiter->StartCoroutine(awaiter->Fetch(server_.Url("/hello")));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (awaiter->result.empty() && std::chrono::steady_clock::now() < deadline) {
    // Stepping publishes the posted result and resumes the waiting task, so no separate drain is
    // needed.
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(awaiter->result, "hello world");
  // Starts at -1, so a value above 0 shows that the task resumed on a later frame.
  EXPECT_GT(awaiter->finishedFrame, 0);
}

// A transfer that ends after its world has gone drops its result instead of posting into the dead world.
TEST_F(WebRequestTest, ARequestMayOutliveItsWorld) {
  std::shared_ptr<WebRequest> orphan;
  {
    World gone;
    orphan = WebRequest::Get(server_.Url("/stall"));
    orphan->SendWebRequest();
  }
  // Lets the stalled transfer end now that its world is gone, which makes it post through the old
  // world's poster.
  server_.Release();
  World world;
  auto later = WebRequest::Get(server_.Url("/hello"));
  later->SendWebRequest();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!later->isDone() && std::chrono::steady_clock::now() < deadline) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(later->text(), "hello world");
  // The dropped result leaves the request unfinished for good, while the I/O thread goes on
  // serving the later one.
  EXPECT_FALSE(orphan->isDone());
}

}  // namespace
}  // namespace engine
