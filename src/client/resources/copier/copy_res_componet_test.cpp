#include "client/resources/copier/copy_res_componet.h"

#include <gtest/gtest.h>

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

namespace {

namespace fs = std::filesystem;

class CopierTest : public hx::testing::ShellTest {
 protected:
  fs::path Package() { return app().streamingAssetsPath(); }
  void Pack(const std::string& path, const std::string& content) { hx::testing::WriteText(Package() / path, content); }

  // Adds the copier and runs frames until its end action ran; returns the frames that took.
  int Run() {
    ends_ = 0;
    auto copier = world().CreateObject("updateVersion")->AddComponent<CopyResComponet>();
    copier->set_overResponse([this] { ++ends_; });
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

}  // namespace
