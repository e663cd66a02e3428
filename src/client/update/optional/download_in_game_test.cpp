/*
 * Runs the folder fetch and the single-file downloader against a server started by the fixture,
 * then reads the data folder to see what was written. A folder test states the lists with Lists
 * and the server's files with Serve, then starts a component and steps the world until its end
 * call-back. The served map is shared with the server's handler, so both sides take mutex_. The
 * server's request log shows what was asked for and, where it must be empty, that the network was
 * left alone.
 */
#include "client/update/optional/download_in_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "client/testing/hot_update_env.h"
#include "client/testing/update_test_servers.h"
#include "client/update/filelist/file_list_text.h"
#include "widgets/controls/progress_bar.h"
#include "widgets/text/label.h"

namespace {

using hx::testing::FaultServer;
namespace fs = std::filesystem;

class DownloadInGameTest : public hx::testing::HotUpdateTest {
 protected:
  void SetUp() override {
    HotUpdateTest::SetUp();
    // The query is cut off before the look-up, so "/res/x?v=1" finds "/res/x". A path that was not
    // served gets a 404, which is how a test makes a download fail.
    server_ = std::make_unique<FaultServer>([this](const FaultServer::Request& r) {
      std::lock_guard lock(mutex_);
      auto it = served_.find(r.path.substr(0, r.path.find('?')));
      return it == served_.end() ? FaultServer::Reply{404, ""} : FaultServer::Reply{200, it->second};
    });
    // The port is known only once the server exists, so the web layer is configured after it.
    engine::Web::Configure(hx::testing::UpdateTls(0, 0, server_->port()));
    CommonVariable::HttpDataDownLoadPath = std::string("https://") + hx::testing::kFaultHost + "/res/";
  }
  void TearDown() override {
    // server_ is declared before mutex_ and served_, so the destructor would end it last, after
    // the members its handler uses. The reset ends it while they still exist.
    server_.reset();
    HotUpdateTest::TearDown();
  }

  // The lists of the data folder: `listed` in "filelist.config" with these contents, all of them optional.
  void Lists(const std::map<std::string, std::string>& listed) {
    const std::string list = hx::testing::LocalListOf(listed);
    hx::testing::WriteText(Data() / "filelist.config", list);
    hx::testing::WriteText(Data() / "pfilelist.config", list);
  }
  void Serve(const std::string& path, const std::string& content) {
    std::lock_guard lock(mutex_);
    // The key is the full request path: "Game1/a.bin" is kept as
    // "/res/StandaloneWindows/Game1/a.bin".
    served_["/res/StandaloneWindows/" + path] = content;
  }

  // Runs a fetch of `folder` to its end call-back.
  std::pair<bool, std::string> Fetch(const std::string& folder) {
    auto object = world().CreateObject("Fetch");
    auto fetch = object->AddComponent<CS::DownloadInGame>();
    std::optional<std::pair<bool, std::string>> result;
    // Set before Initial, so that a fetch with nothing to download cannot end unheard.
    fetch->callFuncion = [&result](bool error, const std::string& message) { result.emplace(error, message); };
    fetch->Initial(folder, nullptr, nullptr);
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }, std::chrono::seconds(30)));
    // A fetch that never ends comes back as an error with "no end", so a caller that expects
    // success fails too.
    return result.value_or(std::make_pair(true, std::string("no end")));
  }

  std::unique_ptr<FaultServer> server_;
  std::mutex mutex_;
  std::map<std::string, std::string> served_;
};

TEST_F(DownloadInGameTest, TheFolderIsMatchedByWholeSegmentsAnywhereInThePathAndEmptyFilesComplete) {
  Lists({{"Game1/a.bin", "game one"},
         {"Game1/sub/empty", ""},
         {"LoadResources/Game1/n.bin", "nested"},
         {"Game10/b.bin", "game ten"},
         {"xGame1/c", "c"},
         {"LoadResources/Game10/d", "d"}});
  Serve("Game1/a.bin", "game one");
  Serve("Game1/sub/empty", "");
  Serve("LoadResources/Game1/n.bin", "nested");
  auto listed = [&] { return hx::SplitLines(hx::testing::ReadText(Data() / "filelist.config")); };
  EXPECT_FALSE(CS::DownloadInGame::CheckResource("LoadResources/Game1", listed())) << "the nested file is missing";

  // The trailing slash must not matter: "Game1/" selects the two files under Game1 and the one
  // under LoadResources/Game1. Game10 and xGame1 only share letters with it and stay out.
  const auto [error, message] = Fetch("Game1/");
  EXPECT_FALSE(error) << message;
  EXPECT_EQ(hx::testing::ReadText(Data() / "Game1/a.bin"), "game one");
  EXPECT_EQ(hx::testing::ReadText(Data() / "LoadResources/Game1/n.bin"), "nested");
  EXPECT_TRUE(fs::exists(Data() / "Game1/sub/empty"));
  for (const char* other : {"Game10/b.bin", "xGame1/c", "LoadResources/Game10/d"}) {
    EXPECT_FALSE(fs::exists(Data() / other)) << other;
  }
  // One request for each of the three matching lines. The empty file is requested like the others.
  EXPECT_EQ(server_->Requests().size(), 3u);

  const struct {
    const char* folder;
    bool present;
  } checks[] = {{"Game1", true}, {"Game1/", true}, {"LoadResources/Game1", true},
                {"Game10", false}, {"Game", true} /* no line of that folder: nothing missing */};
  for (const auto& c : checks) EXPECT_EQ(CS::DownloadInGame::CheckResource(c.folder, listed()), c.present) << c.folder;
  // Having no list counts as incomplete, whereas a list without a line for the folder counts as
  // complete.
  EXPECT_FALSE(CS::DownloadInGame::CheckResource("Game1", std::nullopt));
}

TEST_F(DownloadInGameTest, TheFetchDrivesTheToolkitsBarAndLabelFoundOnItsChildren) {
  Lists({{"Game1/a.bin", "game one"}});
  Serve("Game1/a.bin", "game one");
  auto object = world().CreateObject("Fetch");
  auto bar = world().CreateObject("ProgressBar", object)->AddComponent<widgets::ProgressBar>();
  auto label = world().CreateObject("text_speed", object)->AddComponent<widgets::Label>();
  auto fetch = object->AddComponent<CS::DownloadInGame>();
  world().Step();  // its start finds the bar and the label
  bool ended = false;
  fetch->callFuncion = [&ended](bool, const std::string&) { ended = true; };
  // The null bar and label must leave the ones found at the start in place, or the two checks at
  // the end would see no progress.
  fetch->Initial("Game1", nullptr, nullptr);
  ASSERT_TRUE(RunUntil([&] { return ended; }));
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_EQ(label->text(), "正在下载\n100%");
}

TEST_F(DownloadInGameTest, NothingMissingFinishesAtOnce) {
  Lists({{"Game1/a.bin", "game one"}});
  hx::testing::WriteText(Data() / "Game1/a.bin", "game one");
  // The file is already in place, so the call-back has to come without a single request.
  const auto [error, message] = Fetch("Game1");
  EXPECT_FALSE(error);
  EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(DownloadInGameTest, ABadDownloadIsNeverWrittenAndFailsTheFetch) {
  Lists({{"Game1/a.bin", "game one"}, {"Game1/b.bin", "game two"}});
  // Nine bytes where the list promises the eight of "game one", so both the length and the MD5
  // differ. The second file is good, and the fetch must fail all the same.
  Serve("Game1/a.bin", "tampered!");
  Serve("Game1/b.bin", "game two");
  const auto [error, message] = Fetch("Game1");
  EXPECT_TRUE(error);
  // The failed file is looked for as a line break, a tab and the start of its path.
  EXPECT_NE(message.find("\n\ta"), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(Data() / "Game1/a.bin"));
}

// The single-file downloader's resumable mode: the ".temp" part is resumed only for the version its ".cfg"
// names, and a failure leaves neither side file behind.
TEST_F(DownloadInGameTest, TheSingleFileDownloaderResumesOnlyTheVersionItStarted) {
  const std::string body = "0123456789abcdefghij";
  {
    std::lock_guard lock(mutex_);
    served_["/app/content.bin"] = body;
  }
  // The downloader's address comes from this setting; the name given to Create only places the
  // target in the data folder.
  CommonVariable::HttpApplicationDownLoadPath = std::string("https://") + hx::testing::kFaultHost + "/app/content.bin";
  const fs::path target = Data() / "pkg/content.bin";
  const std::string cfg = target.string() + ".cfg", partial = target.string() + ".temp";
  auto fetch = [&](int64_t version, int64_t localVersion) {
    // Stays empty until the call-back runs, which keeps "not ended yet" apart from "failed".
    std::optional<bool> succeeded;
    auto download = DownloadFile::Create(
        "pkg/content.bin", [&](bool ok, const std::string&, const ByteBuffer&, const std::string&) { succeeded = ok; },
        version, localVersion);
    EXPECT_TRUE(RunUntil([&] { return succeeded.has_value(); }, std::chrono::seconds(30)));
    download->Destroy();
    return succeeded.value_or(false);
  };

  // Wanted and local version are both 3, so it succeeds without a request and without creating the
  // target.
  EXPECT_TRUE(fetch(3, 3)) << "nothing newer wanted";
  EXPECT_TRUE(server_->Requests().empty());
  EXPECT_FALSE(fs::exists(target));

  hx::testing::WriteText(cfg, "4");
  // The first 8 of 20 bytes are already there and the ".cfg" names the wanted version, so the
  // request must start at offset 8 and the remaining 12 bytes complete the target.
  hx::testing::WriteText(partial, body.substr(0, 8));
  EXPECT_TRUE(fetch(4, 3));
  EXPECT_EQ(hx::testing::ReadText(target), body);
  const std::string resumed = server_->Requests().back();
  EXPECT_EQ(resumed.rfind("/app/content.bin?", 0), 0u) << resumed;
  EXPECT_NE(resumed.find(" range 8"), std::string::npos) << resumed;
  EXPECT_FALSE(fs::exists(cfg));
  EXPECT_FALSE(fs::exists(partial));

  // A part left by another version is dropped, and so is the old target.
  hx::testing::WriteText(cfg, "4");
  // Also 8 bytes long, so only the version, 4 against 5, tells it from a usable part. Resuming it
  // would give "stale!!!89abcdefghij".
  hx::testing::WriteText(partial, "stale!!!");
  EXPECT_TRUE(fetch(5, 3));
  EXPECT_EQ(hx::testing::ReadText(target), body);
  EXPECT_EQ(server_->Requests().back().find(" range"), std::string::npos) << "fetched whole";

  {
    std::lock_guard lock(mutex_);
    served_.clear();
  }
  // Removed first, so that the last check speaks of this run and not of the file fetched before
  // it.
  fs::remove(target);
  // The version matches, so the part is not dropped for being stale: it is the failed request, a
  // 404 now, that must clear both side files.
  hx::testing::WriteText(cfg, "6");
  hx::testing::WriteText(partial, "012");
  EXPECT_FALSE(fetch(6, 3));
  EXPECT_FALSE(fs::exists(cfg));
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
