#include "client/resources/copier/copy_res_componet.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/versions/commons.h"
#include "client/testing/client_test_env.h"
#include "engine/app/application.h"
#include "engine/web/tls_settings.h"
#include "engine/web/web_io_thread.h"

namespace {

namespace fs = std::filesystem;

// A packaged file that is a named pipe: the web I/O thread, which reads packaged files one after the
// other, waits on it until the test releases it, so copies stay in flight for as long as the test needs.
class HeldFile {
 public:
  HeldFile(fs::path path, std::string content) : path_(std::move(path)), content_(std::move(content)) {
    fs::create_directories(path_.parent_path());
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << path_;
  }
  ~HeldFile() { Release(); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // Waits (bounded) for the reader, then gives it the content and the end of the file.
  void Release() {
    if (released_) return;
    released_ = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int fd = -1;
    while ((fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(fd, 0) << "nobody read " << path_;
    ::fcntl(fd, F_SETFL, 0);
    EXPECT_EQ(::write(fd, content_.data(), content_.size()), static_cast<ssize_t>(content_.size()));
    ::close(fd);
  }

 private:
  fs::path path_;
  std::string content_;
  bool released_ = false;
};

class CopierTest : public hx::testing::ShellTest {
 protected:
  fs::path Package() { return app().streamingAssetsPath(); }
  void Pack(const std::string& path, const std::string& content) { hx::testing::WriteText(Package() / path, content); }

  void Start() {
    ends_ = 0;
    auto copier = world().CreateObject("updateVersion")->AddComponent<CopyResComponet>();
    copier->set_overResponse([this] { ++ends_; });
  }
  // Steps frames until `done` (file reads finish on the web thread in real time).
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world().Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  static uint64_t WebRequests() { return engine::WebIoThread::Instance().startedCount(); }

  // Adds the copier and runs frames until its end action ran; returns the frames that took.
  int Run() {
    Start();
    // File reads finish on the web thread in real time; the frames only wait for them.
    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ends_ == 0 && std::chrono::steady_clock::now() < deadline) {
      world().Step();
      ++frames;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    world().RunFrames(2);
    EXPECT_EQ(ends_, 1);
    return frames;
  }
  std::optional<uint32_t> CopyProgress() {
    return InitGameProgressManager::Instance().GetProgress(E_INITGAME_ACTION::COPYFILES);
  }

  int ends_ = 0;
};

TEST_F(CopierTest, AFirstLaunchEmptiesTheDataFolderAndCopiesTheListedFiles) {
  BaseConfig::isFirstLaunch = true;
  app().set_version("1.02.3.4");
  hx::testing::WriteText(Data() / "old.txt", "stale");
  hx::testing::WriteText(Data() / "README", "no dot in the name");
  hx::testing::WriteText(Data() / "Log/today.log", "kept");
  std::string list;
  for (const char* name : {"a.txt", "b.ostav3d", "c.dp", "a.ostav3d.manifest", "sub/d.bin", "LICENSE", "../escape.txt"}) {
    list += std::string(name) + "\n";
    if (std::string(name) != "../escape.txt") Pack(name, std::string("content of ") + name);
  }
  for (int i = 0; i < 100; ++i) {
    const std::string name = "many/f" + std::to_string(i);
    list += name + "\n";
    Pack(name, name);
  }
  Pack("filelist.list", list);
  Run();
  EXPECT_FALSE(fs::exists(Data() / "old.txt"));
  EXPECT_FALSE(fs::exists(Data() / "README"));
  EXPECT_TRUE(fs::exists(Data() / "Log/today.log"));
  for (const char* name : {"a.txt", "a.ostav3d.manifest", "sub/d.bin", "LICENSE"}) {
    EXPECT_EQ(hx::testing::ReadText(Data() / name), std::string("content of ") + name) << name;
  }
  for (const char* skipped : {"b.ostav3d", "c.dp"}) EXPECT_FALSE(fs::exists(Data() / skipped)) << skipped;
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(fs::exists(Data() / ("many/f" + std::to_string(i)))) << i;
  EXPECT_FALSE(fs::exists(Data().parent_path() / "escape.txt"));
  EXPECT_EQ(hx::testing::ReadText(Data() / "version.config"), "1.02.3.4");
  EXPECT_EQ(CopyProgress(), 100u);
}

TEST_F(CopierTest, CarriageReturnsStayInTheNamesSoSuchAListCopiesNothing) {
  BaseConfig::isFirstLaunch = true;
  Pack("a.txt", "a");
  Pack("filelist.list", "a.txt\r\n");
  Run();
  EXPECT_FALSE(fs::exists(Data() / "a.txt"));
}

TEST_F(CopierTest, WithoutAFirstLaunchTheDesktopCopiesNothingAndEndsNextFrame) {
  BaseConfig::isFirstLaunch = false;
  Pack("a.txt", "a");
  Pack("filelist.list", "a.txt\n");
  EXPECT_LE(Run(), 2);
  EXPECT_FALSE(fs::exists(Data() / "a.txt"));
  EXPECT_EQ(CopyProgress(), 100u);
}

TEST_F(CopierTest, OnAndroidANewerBuildThanTheDataFolderCopies) {
  app().set_platform(engine::RuntimePlatform::Android);
  BaseConfig::isFirstLaunch = false;
  Pack("a.txt", "a");
  Pack("filelist.list", "a.txt\n");
  const struct {
    const char* build;
    const char* stored;  // nullptr: no version file
    bool copies;
  } cases[] = {{"1.02.3.4", "1.02.3", true},  {"1.02.3", "1.02.3.1", false}, {"1.02.3", "1.02.3", false},
               {"1.02.3", "1.03.0", false},   {"1.02.3", nullptr, true},      {"1.02.3", "x.y.z", false},
               {"", nullptr, false}};
  for (const auto& c : cases) {
    fs::remove(Data() / "a.txt");
    fs::remove(Data() / "version.config");
    if (c.stored) hx::testing::WriteText(Data() / "version.config", c.stored);
    BaseConfig::isFirstLaunch = false;
    CustPlayerPrefs::set_isFirstLaunch(false);
    CopyResComponet::BuildVersion = [&] { return std::string(c.build); };
    Run();
    EXPECT_EQ(fs::exists(Data() / "a.txt"), c.copies) << c.build << " over " << (c.stored ? c.stored : "none");
    EXPECT_EQ(CustPlayerPrefs::isFirstLaunch(), c.copies) << c.build;
  }
}

TEST_F(CopierTest, EachPlatformReadsTheListItsWayAndAMissingListStillEndsTheRun) {
  const struct {
    engine::RuntimePlatform platform;
    uint64_t listRequests;  // iPhone reads the list from the folder itself
  } cases[] = {{engine::RuntimePlatform::Android, 1}, {engine::RuntimePlatform::IPhonePlayer, 0},
               {engine::RuntimePlatform::LinuxPlayer, 1}};
  app().set_version("1.02.3.4");
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    app().set_platform(c.platform);
    for (const bool listed : {true, false}) {
      SCOPED_TRACE(listed ? "listed" : "no list");
      fs::remove_all(Package());
      Pack("a.txt", "a");
      Pack("sub/b.txt", "b");
      if (listed) Pack("filelist.list", "a.txt\nsub/b.txt\n");
      hx::testing::WriteText(Data() / "stale.txt", "stale");
      BaseConfig::isFirstLaunch = true;
      const uint64_t before = WebRequests();
      Run();
      EXPECT_FALSE(fs::exists(Data() / "stale.txt")) << "the folder is emptied before the list is read";
      EXPECT_EQ(hx::testing::ReadText(Data() / "version.config"), "1.02.3.4");
      EXPECT_EQ(CopyProgress(), 100u);
      EXPECT_EQ(fs::exists(Data() / "a.txt"), listed);
      EXPECT_EQ(fs::exists(Data() / "sub/b.txt"), listed);
      EXPECT_EQ(WebRequests() - before, listed ? c.listRequests + 2 : c.listRequests);
      EXPECT_TRUE(BaseConfig::isFirstLaunch) << "the next launch copies again";
    }
  }
}

TEST_F(CopierTest, AFileTheRequestCannotReadIsReadFromThePackageFolderDirectly) {
  // The web layer holds no body above its memory limit; the direct read has none.
  engine::TlsSettings settings = engine::Web::Settings();
  settings.memoryBodyLimit = 64;
  engine::Web::Configure(settings);
  BaseConfig::isFirstLaunch = true;
  const std::string big(1000, 'B');
  Pack("big.bin", big);
  Pack("small.txt", "small");
  Pack("filelist.list", "big.bin\nsmall.txt\nmissing.txt\n");
  Run();
  EXPECT_EQ(hx::testing::ReadText(Data() / "big.bin"), big);
  EXPECT_EQ(hx::testing::ReadText(Data() / "small.txt"), "small");
  EXPECT_FALSE(fs::exists(Data() / "missing.txt")) << "neither road reads it: it counts as finished";
}

TEST_F(CopierTest, AtMost32CopiesAreInFlightAndTheRestFollowAsTheyFinish) {
  BaseConfig::isFirstLaunch = true;
  std::string list;
  for (int i = 0; i < 100; ++i) list += "f" + std::to_string(i) + "\n";
  Pack("filelist.list", list);
  HeldFile first(Package() / "f0", "f0");
  for (int i = 1; i < 100; ++i) Pack("f" + std::to_string(i), "f" + std::to_string(i));
  const uint64_t before = WebRequests();
  Start();
  ASSERT_TRUE(StepUntil([&] { return WebRequests() - before >= 33; }));
  world().RunFrames(10);
  EXPECT_EQ(WebRequests() - before, 33u) << "the list and 32 copies, the first of them held";
  EXPECT_EQ(ends_, 0);
  first.Release();
  ASSERT_TRUE(StepUntil([&] { return ends_ > 0; }));
  EXPECT_EQ(WebRequests() - before, 101u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(hx::testing::ReadText(Data() / ("f" + std::to_string(i))), "f" + std::to_string(i));
}

TEST_F(CopierTest, OnAndroidTheProgressIsTheShareOfFinishedCopies) {
  app().set_platform(engine::RuntimePlatform::Android);
  BaseConfig::isFirstLaunch = true;
  Pack("a.txt", "a");
  Pack("filelist.list", "a.txt\nb.txt\nc.txt\n");
  HeldFile b(Package() / "b.txt", "b");
  HeldFile c(Package() / "c.txt", "c");
  std::vector<uint32_t> seen;
  auto progressIs = [&](uint32_t percent) {
    return [&, percent] {
      if (auto now = CopyProgress(); now && (seen.empty() || seen.back() != *now)) seen.push_back(*now);
      return CopyProgress() == percent;
    };
  };
  Start();
  ASSERT_TRUE(StepUntil(progressIs(33)));  // one of three finished
  world().RunFrames(5);
  EXPECT_EQ(CopyProgress(), 33u);
  b.Release();
  ASSERT_TRUE(StepUntil(progressIs(66)));
  c.Release();
  ASSERT_TRUE(StepUntil(progressIs(100)));
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 33, 66, 100}));
  EXPECT_EQ(hx::testing::ReadText(Data() / "c.txt"), "c");
}

}  // namespace
