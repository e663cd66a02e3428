/*
 * Runs the worker and the pool against a local HTTPS server whose answer depends on the request
 * path, with complete, short, stalled, unsized and refused bodies among them. A test starts a
 * download, runs frames until the call-back has come, and then checks the state seen there, the
 * files on disk and the requests the server recorded. The state has to be noted inside the
 * call-back, since the worker goes back to Idle right after it. The cases cover digest checks,
 * resuming, links and pipes in the partial file's place, retries, and downloads started from a
 * call-back.
 */
#include "client/update/download/download_file_ex.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "client/testing/hot_update_env.h"
#include "client/testing/update_test_servers.h"
#include "client/update/download/download_pool.h"
#include "engine/web/tls_settings.h"

namespace {

using hx::testing::FaultServer;
using Mode = FaultServer::Mode;
namespace fs = std::filesystem;

// The repeating alphabet makes a misplaced part visible: offset 1000 holds 'm' (1000 % 26 = 12),
// so a body joined at the wrong place differs from kBody unless the shift is a multiple of 26.
const std::string kBody = [] {
  std::string b(20000, '\0');
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>('a' + i % 26);
  return b;
}();

// Each path of the fault server answers as its name says; "/flaky" fails its first request only.
FaultServer::Reply Script(const FaultServer::Request& r) {
  // Matching by prefix lets a test vary the path and keep the answer: "/ok?1" is served like
  // "/ok", and "/missing-main" like "/missing".
  const std::string& p = r.path;
  if (p.starts_with("/ok")) return {200, kBody};
  if (p.starts_with("/empty")) return {200, ""};
  if (p.starts_with("/missing")) return {404, "not here"};
  if (p.starts_with("/nolength")) return {200, kBody, Mode::NoLength};
  if (p.starts_with("/chunked")) return {200, kBody, Mode::Chunked};
  if (p.starts_with("/cut")) return {200, kBody, Mode::Cut, 5000};
  if (p.starts_with("/stall")) return {200, kBody, Mode::Stall, 5000};
  if (p.starts_with("/whole")) return {200, kBody, Mode::IgnoreRange};
  if (p.starts_with("/gone")) return {410, "gone"};
  return {404, ""};
}

// Gives each test a fresh server, so the request list starts empty and can be compared as a whole.
class DownloadWorkerTest : public hx::testing::HotUpdateTest {
 protected:
  void SetUp() override {
    HotUpdateTest::SetUp();
    server_ = std::make_unique<FaultServer>(&Script);
    // Has to follow the server's creation, because the TLS settings need the port it listens on.
    engine::Web::Configure(hx::testing::UpdateTls(0, 0, server_->port()));
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the server goes before the base environment.
    server_.reset();
    HotUpdateTest::TearDown();
  }
  static std::string Url(const std::string& path) { return std::string("https://") + hx::testing::kFaultHost + path; }

  // Starts a download through `start` and runs frames until its call-back came.
  std::shared_ptr<DownloadFileEx> Run(const std::function<void(DownloadFileEx&, DownloadCallback)>& start) {
    // The scheduler holds workers weakly, so this local pointer is what keeps the worker
    // registered while the frames run.
    auto worker = DownloadFileEx::Create();
    bool called = false;
    // The call-back only raises a flag. A test that needs more wraps it in its own call-back and
    // calls it last, as Resume does.
    start(*worker, [&called](const std::shared_ptr<DownloadFileEx>&) { called = true; });
    EXPECT_TRUE(RunUntil([&] { return called; }));
    return worker;
  }

  // A resumable download of path into target; the state its call-back saw.
  DownloadState Resume(const std::string& path, const fs::path& target) {
    DownloadState seen = DownloadState::Idle;
    Run([&](DownloadFileEx& w, DownloadCallback cb) {
      w.DownloadFile(Url(path), target.string(), true, [&seen, cb](const std::shared_ptr<DownloadFileEx>& d) {
        // Taken here because CurrentState is Idle again by the time Run returns.
        seen = d->CurrentState();
        cb(d);
      }, "");
    });
    // The worker is dropped with Run's result, so the next Resume starts with a new one and a try
    // count of 0, which means no wait.
    return seen;
  }

  std::unique_ptr<FaultServer> server_;
};

TEST_F(DownloadWorkerTest, MemoryDownloadsSucceedOnlyWithACompleteTwoHundredBody) {
  // bytes counts only for successes. The "/empty" row shows that a 200 answer with no body is a
  // success of 0 bytes and not a failure.
  const struct {
    const char* path;
    DownloadState state;
    size_t bytes;
  } cases[] = {
      {"/ok", DownloadState::Success, kBody.size()},      {"/empty", DownloadState::Success, 0},
      {"/nolength", DownloadState::Success, kBody.size()}, {"/chunked", DownloadState::Success, kBody.size()},
      {"/missing", DownloadState::Failed, 0},             {"/cut", DownloadState::Failed, 0},
      {"/stall", DownloadState::Failed, 0},
  };
  for (const auto& c : cases) {
    DownloadState seen = DownloadState::Idle;
    ByteBuffer body;
    auto worker = DownloadFileEx::Create();
    bool called = false;
    worker->DownloadMemory(Url(c.path), [&](const std::shared_ptr<DownloadFileEx>& w) {
      called = true;
      seen = w->CurrentState();
      body = w->MemoryBuffer();
    }, "");
    // An assertion and not an expectation: the call-back refers to locals of this round, so the
    // test must not go on to the next without it.
    ASSERT_TRUE(RunUntil([&] { return called; })) << c.path;
    EXPECT_EQ(seen, c.state) << c.path;
    if (c.state == DownloadState::Success) {
      // The buffer has to exist even for the empty body; only its size is 0.
      ASSERT_TRUE(body) << c.path;
      EXPECT_EQ(body->size(), c.bytes) << c.path;
    } else {
      EXPECT_FALSE(worker->Error().empty()) << c.path;
    }
    // No further frame is needed: the same update call that ran the call-back puts the state back.
    EXPECT_EQ(worker->CurrentState(), DownloadState::Idle) << "back to idle after the call-back: " << c.path;
  }
}

TEST_F(DownloadWorkerTest, AFileIsReplacedOnlyByContentWithTheExpectedDigest) {
  const fs::path target = Data() / "res/a.bin";
  // Distinct old content shows whether a failed attempt has touched the target.
  hx::testing::WriteText(target, "old content");
  auto attempt = [&](const std::string& path, const std::string& md5) {
    DownloadState seen = DownloadState::Idle;
    Run([&](DownloadFileEx& w, DownloadCallback cb) {
      // Set before DownloadFile, whose attempt thread reads it.
      w.m_sWantMd5 = md5;
      w.DownloadFile(Url(path), target.string(), false, [&seen, cb](const std::shared_ptr<DownloadFileEx>& d) {
        seen = d->CurrentState();
        cb(d);
      }, "");
    });
    return seen;
  };
  // The body arrives complete, so only the digest comparison can fail this one.
  EXPECT_EQ(attempt("/ok", hx::testing::Md5Hex("something else")), DownloadState::Failed);
  EXPECT_EQ(hx::testing::ReadText(target), "old content");
  // Here the expected digest is right for the full body and the transfer itself falls short, so
  // the attempt fails before any digest is compared.
  EXPECT_EQ(attempt("/cut", hx::testing::Md5Hex(kBody)), DownloadState::Failed);
  EXPECT_EQ(hx::testing::ReadText(target), "old content");
  // A failed plain download also removes its staged file.
  EXPECT_FALSE(fs::exists(target.string() + ".down"));

  // The same target is now replaced, which shows that the earlier failures did not block the path.
  EXPECT_EQ(attempt("/ok", hx::testing::Md5Hex(kBody)), DownloadState::Success);
  EXPECT_EQ(hx::testing::ReadText(target), kBody);
  // A changed file of 0 bytes is written too.
  EXPECT_EQ(attempt("/empty", hx::testing::Md5Hex("")), DownloadState::Success);
  EXPECT_TRUE(fs::exists(target));
  // Existence alone would not do, since the target was there with 20000 bytes before; the size
  // proves the replacement.
  EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(DownloadWorkerTest, ResumableDownloadsReadTheStatus) {
  const fs::path target = Data() / "Install.zip";
  const std::string partial = target.string() + ".temp";
  // Each row sets up a partial file, names the server's behaviour and gives the expected end. In
  // the "/whole" row the partial file begins with 'x', so a target equal to kBody proves that it
  // was cut and not appended to. The third row holds 20005 bytes against a body of 20000, so its
  // offset lies past the end.
  const struct {
    const char* path;
    std::string onDisk;  // the partial file before the attempt
    DownloadState state;
    bool partialKept;
    const char* range;  // what the server was asked for
  } cases[] = {
      {"/ok", kBody.substr(0, 1000), DownloadState::Success, false, " range 1000"},  // 206: appended
      {"/whole", "x" + std::string(999, 'y'), DownloadState::Success, false, " range 1000"},  // 200: started again
      {"/ok", std::string(kBody.size() + 5, 'z'), DownloadState::Failed, false, " range 20005"},  // 416: dropped
      {"/gone", kBody.substr(0, 1000), DownloadState::Failed, true, " range 1000"},  // other: kept
      {"/cut", "", DownloadState::Failed, true, ""},  // short body: kept for the next attempt
      {"/nolength", "", DownloadState::Success, false, ""},  // no length: read to the end
      {"/chunked", "", DownloadState::Success, false, ""},
  };
  for (const auto& c : cases) {
    // A leftover target would count as finished, and the attempt would succeed without sending a
    // request.
    fs::remove(target);
    fs::remove(partial);
    // An empty onDisk means no partial file at all, and the request then carries no range.
    if (!c.onDisk.empty()) hx::testing::WriteText(partial, c.onDisk);
    EXPECT_EQ(Resume(c.path, target), c.state) << c.path;
    // A success renames the partial file away, so false covers both a finished download and a
    // dropped part.
    EXPECT_EQ(fs::exists(partial), c.partialKept) << c.path;
    if (c.state == DownloadState::Success) {
      EXPECT_EQ(hx::testing::ReadText(target), kBody) << c.path;
    } else {
      // A failed resumable download must not leave anything under the final name.
      EXPECT_FALSE(fs::exists(target)) << c.path;
    }
    // The recorded line shows the offset that was asked for, which the final content alone would
    // not reveal.
    EXPECT_EQ(server_->Requests().back(), std::string(c.path) + c.range);
  }
  // A partial file past 4 GiB (sparse) asks for its 64-bit offset; the server's 416 drops it.
  {
    fs::remove(target);
    hx::testing::WriteText(partial, "");
    // The size grows without 5 GB being written. Cut to 32 bits the offset would be 705032704, so
    // the recorded request shows that it stays whole.
    fs::resize_file(partial, 5'000'000'000);
    EXPECT_EQ(Resume("/ok", target), DownloadState::Failed);
    EXPECT_EQ(server_->Requests().back(), "/ok range 5000000000");
    EXPECT_FALSE(fs::exists(partial));
  }
  // The target already there: success without a request.
  hx::testing::WriteText(target, kBody);
  const size_t before = server_->Requests().size();
  EXPECT_EQ(Resume("/ok", target), DownloadState::Success);
  // An unchanged count proves that the existing target was accepted from disk alone.
  EXPECT_EQ(server_->Requests().size(), before);
}

TEST_F(DownloadWorkerTest, APlantedLinkInPlaceOfThePartialFileIsNeverWrittenThrough) {
  const fs::path target = Data() / "Install.zip";
  const fs::path partial = target.string() + ".temp";
  // Lies outside the data folder, so anything that changes here was written through the link.
  const fs::path outside = world().root() / "outside";
  fs::create_directories(outside);
  hx::testing::WriteText(outside / "victim", "outside content");
  // A link to a file outside, and one to a place outside where no file is yet.
  for (const fs::path& pointee : {outside / "victim", outside / "created"}) {
    SCOPED_TRACE(pointee.string());
    fs::remove(target);
    fs::remove(partial);
    // The second pointee does not exist. Opening such a link with O_CREAT and without O_NOFOLLOW
    // would create the file it names.
    fs::create_symlink(pointee, partial);
    EXPECT_EQ(Resume("/ok", target), DownloadState::Success);
    // Following the link to "victim" would find 15 bytes and ask for a range from 15; a request
    // without a range shows that the size came from a fresh file.
    EXPECT_EQ(server_->Requests().back(), "/ok") << "the outside file is no part to resume";
    EXPECT_EQ(hx::testing::ReadText(target), kBody);
    // rename moves a link as a link, so a link left in the partial file's place would turn up here
    // as the target.
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(hx::testing::ReadText(outside / "victim"), "outside content");
    EXPECT_FALSE(fs::exists(outside / "created"));
  }
  // A pipe in its place fails the attempt instead of waiting for a reader.
  fs::remove(target);
  fs::remove(partial);
  // A pipe has no reader here: a blocking open for writing would hang the attempt, while
  // O_NONBLOCK makes it fail at once.
  ASSERT_EQ(::mkfifo(partial.c_str(), 0600), 0);
  EXPECT_EQ(Resume("/ok", target), DownloadState::Failed);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(DownloadWorkerTest, RetriesGoToTheMainSiteFromTheSecondAttemptAndBusyWorkersRefuse) {
  auto worker = DownloadFileEx::Create();
  int calls = 0;
  std::vector<std::string> urls;
  worker->DownloadMemory(Url("/missing"), [&](const std::shared_ptr<DownloadFileEx>& w) {
    ++calls;
    // Two retries from inside the call-back make three attempts; the third call-back stops the
    // chain. With the default settings the waits are 1 s and 2 s.
    if (calls < 3) {
      EXPECT_EQ(w->Retry(), 0);
    }
  }, Url("/missing-main"));
  EXPECT_EQ(worker->Retry(), 1) << "busy";
  EXPECT_FALSE(worker->DownloadMemory(Url("/ok"), nullptr, ""));
  ASSERT_TRUE(RunUntil([&] { return calls == 3; }));
  // Attempt 1 uses the first URL; from attempt 2 on the try count is at least 2, so the main-site
  // URL is used and stays in use.
  EXPECT_EQ(server_->Requests(), (std::vector<std::string>{"/missing", "/missing-main", "/missing-main"}));
  // Retry does not reset the count, otherwise the second and third requests would have gone to the
  // first URL.
  EXPECT_EQ(worker->TryCount(), 3);

  auto plain = DownloadFileEx::Create();
  // A worker that was never given a download has neither a URL nor a call-back, and either one
  // missing gives 2.
  EXPECT_EQ(plain->Retry(), 2) << "no URL";
}

TEST(DownloadSettingsTest, RetriesWaitLongerEachTimeUpToTheCap) {
  DownloadSettings settings;
  // From attempt 2 the wait doubles: 1000 ms times 2 to the power (attempt - 2), so attempt 6
  // waits 16000. Attempt 7 would wait 32000 and is held at 30000. Attempt 40 checks that the
  // doubling does not overflow far beyond the cap.
  const std::pair<int32_t, int64_t> cases[] = {{1, 0}, {2, 1000}, {3, 2000}, {4, 4000}, {6, 16000}, {7, 30000}, {40, 30000}};
  for (const auto& [attempt, ms] : cases) EXPECT_EQ(settings.BackoffBefore(attempt).count(), ms) << attempt;
}

TEST_F(DownloadWorkerTest, APoolHandsTasksToTheFirstIdleWorkersAndCompletesAfterTheirTicks) {
  auto pool = DownloadPool::Create();
  ASSERT_EQ(pool->m_Pool.size(), 30u);
  std::vector<std::string> done;
  std::vector<DownloadTask> tasks;
  for (int i = 0; i < 3; ++i) {
    DownloadTask t;
    // The query makes each URL distinct while the server still answers it as "/ok".
    t.m_sUrl = Url("/ok?" + std::to_string(i));
    t.m_sFilePath = (Data() / ("f" + std::to_string(i))).string();
    t.m_nLength = static_cast<int64_t>(kBody.size());
    t.m_sWantMd5 = hx::testing::Md5Hex(kBody);
    t.m_Callback = [&done](const std::shared_ptr<DownloadFileEx>& d) { done.push_back(d->FilePath()); };
    tasks.push_back(t);
  }
  pool->Download(tasks);
  // The total comes from the tasks' own lengths, 3 times 20000, and is checked before any frame
  // has run.
  EXPECT_EQ(pool->TotalLength(), 3 * static_cast<int64_t>(kBody.size()));
  // Tasks go to the pool in order: indexes 0 to 2 are busy and 3 to 29 stay idle.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(pool->m_Pool[i]->IsBusy(), i < 3) << i;
  EXPECT_FALSE(pool->IsComplete());
  ASSERT_TRUE(RunUntil([&] { return pool->IsComplete(); }));
  EXPECT_EQ(done.size(), 3u);
  // All workers together count 60000 bytes, equal to the total, so a progress display ends full.
  EXPECT_EQ(pool->GetCurrent(), 3 * static_cast<int64_t>(kBody.size()));
  pool->Destroy();
}

// A call-back that starts the next download, which ends before the call-back returns (here it waits for
// that): the next tick still delivers the second result instead of taking the worker back to Idle.
TEST_F(DownloadWorkerTest, AResultOfADownloadStartedInTheCallBackIsNeverLost) {
  // One worker serves both downloads, because the test is about its state changing hands inside a
  // single update call.
  auto worker = DownloadFileEx::Create();
  std::vector<DownloadState> delivered;
  // The lambda refers to itself by reference in order to be passed on again, so this variable must
  // live until the second delivery.
  DownloadCallback callback = [&](const std::shared_ptr<DownloadFileEx>& d) {
    delivered.push_back(d->CurrentState());
    // The second delivery ends here; without this check each result would start another download.
    if (delivered.size() > 1) return;
    // Accepted although the call-back is still running: the state is Success and not Downloading.
    // The try count starts at 0 again, so there is no wait before the request.
    ASSERT_TRUE(d->DownloadMemory(Url("/missing"), callback, ""));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The attempt sets its state from its own thread, so the wait ends without frames. The
    // deadline keeps a stuck attempt from hanging the test.
    while (d->CurrentState() == DownloadState::Downloading && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(d->CurrentState(), DownloadState::Downloading);
  };
  ASSERT_TRUE(worker->DownloadMemory(Url("/ok"), callback, ""));
  ASSERT_TRUE(RunUntil([&] { return delivered.size() == 2; }));
  // The two outcomes differ on purpose: a repeated delivery of the first result would show up as a
  // second Success.
  EXPECT_EQ(delivered, (std::vector<DownloadState>{DownloadState::Success, DownloadState::Failed}));
  // Extra frames show that the worker settles in Idle once the second result is delivered.
  world().RunFrames(3);
  EXPECT_EQ(worker->CurrentState(), DownloadState::Idle);
  worker->Destroy();
}

}  // namespace
