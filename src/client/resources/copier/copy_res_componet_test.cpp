/*
 * Runs the copier in a stepped test world on real files and checks what the data folder holds
 * afterwards, which progress is reported and how many web requests were made. The fixture adds the
 * component and steps frames; reads finish on the web thread in real time, so waits end by a clock
 * and not by a frame count. Two cases replace the package folder with ServedPackage, whose held
 * answers let the test choose the moment at which a copy finishes.
 */
#include "client/resources/copier/copy_res_componet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/versions/commons.h"
#include "client/testing/client_test_env.h"
#include "client/testing/update_test_servers.h"
#include "engine/app/application.h"
#include "engine/web/tls_settings.h"
#include "engine/web/web_io_thread.h"
#include "engine/web/web_request.h"

namespace {

namespace fs = std::filesystem;

// The package folder as an https address (as a phone's app package is read through web requests), served
// by a loopback TLS server. A held file's answer waits until the test releases it, so copies stay in flight
// for exactly as long as the test needs.
class ServedPackage {
 public:
  ServedPackage()
      : server_(std::make_unique<hx::testing::FaultServer>([this](const hx::testing::FaultServer::Request& r) {
          return Answer(r.path);
        })) {
    // The port is known only once the server exists, so the web settings follow in the body.
    engine::Web::Configure(hx::testing::UpdateTls(0, 0, server_->port()));
  }
  // Held answers are let go first: the server joins its connections when it stops.
  ~ServedPackage() {
    ReleaseAll();
    server_.reset();
  }
  ServedPackage(const ServedPackage&) = delete;
  ServedPackage& operator=(const ServedPackage&) = delete;

  // The copier appends "/" and the name, so "f0" arrives at the server as "/pack/f0", the key that
  // Serve and Release build.
  static std::string Url() { return std::string("https://") + hx::testing::kFaultHost + "/pack"; }

  // Content and hold are set under one lock, so a request finds both or neither. A hold must be in
  // place before the copier asks for the file, as Answer looks for it on arrival.
  void Serve(const std::string& path, std::string content, bool held = false) {
    std::lock_guard lock(mutex_);
    files_["/pack/" + path] = std::move(content);
    if (held) held_.insert("/pack/" + path);
  }
  void Release(const std::string& path) {
    {
      std::lock_guard lock(mutex_);
      held_.erase("/pack/" + path);
    }
    // All waiters share one condition variable: notify_one could wake an answer whose own path is
    // still held and leave the released one asleep.
    changed_.notify_all();
  }
  void ReleaseAll() {
    {
      std::lock_guard lock(mutex_);
      held_.clear();
    }
    changed_.notify_all();
  }
  // Requests that reached the server and wait for their release.
  size_t Waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
  }

 private:
  hx::testing::FaultServer::Reply Answer(const std::string& path) {
    std::unique_lock lock(mutex_);
    // An answer that is not held goes through both counts without giving up the lock, so Waiting()
    // counts held ones only.
    ++waiting_;
    changed_.wait(lock, [&] { return !held_.contains(path); });
    --waiting_;
    const auto it = files_.find(path);
    if (it == files_.end()) return {404, ""};
    return {200, it->second};
  }

  // Guards files_, held_ and waiting_, which the test thread and the server's handler both use;
  // mutable so that the const Waiting() can lock it.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::string> files_;
  std::set<std::string> held_;
  size_t waiting_ = 0;
  std::unique_ptr<hx::testing::FaultServer> server_;  // last: its handler uses the members above
};

class CopierTest : public hx::testing::ShellTest {
 protected:
  fs::path Package() { return app().streamingAssetsPath(); }
  void SetPackageFolder(const std::string& folder) {
    // Works on the full set of folders and changes one entry, so the data folder and the others
    // stay as the fixture set them.
    engine::ApplicationFolders folders = app().folders();
    folders.streamingAssetsPath = folder;
    app().set_folders(std::move(folders));
  }
  void Pack(const std::string& path, const std::string& content) { hx::testing::WriteText(Package() / path, content); }

  void Start() {
    // Reset for each start, so a test can run several copiers one after another and still expect
    // one end from each.
    ends_ = 0;
    auto copier = world().CreateObject("updateVersion")->AddComponent<CopyResComponet>();
    copier->set_overResponse([this] { ++ends_; });
  }
  // Steps frames until `done` (file reads finish on the web thread in real time).
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      // A timeout gives false instead of hanging, and the ASSERT_TRUE around the call then stops
      // the test.
      if (std::chrono::steady_clock::now() > deadline) return false;
      world().Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // The count covers every request started so far, so tests take its value before a run and
  // compare the difference.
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
    // Two more frames give a wrong second end action the time to show. A run that hit the deadline
    // fails the next check as well, with 0 ends.
    world().RunFrames(2);
    EXPECT_EQ(ends_, 1);
    return frames;
  }
  std::optional<uint32_t> CopyProgress() {
    return InitGameProgressManager::Instance().GetProgress(E_INITGAME_ACTION::COPYFILES);
  }

  // A count and not a flag, so an end action that runs twice is noticed.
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
    // The name that leads out of the folder is listed but not packed; the copier refuses it before
    // it reads any source.
    if (std::string(name) != "../escape.txt") Pack(name, std::string("content of ") + name);
  }
  // More names than may be in flight at once: with the five above that pass the filter, 105 copies
  // go through 32 places, so places must be used again.
  for (int i = 0; i < 100; ++i) {
    const std::string name = "many/f" + std::to_string(i);
    list += name + "\n";
    Pack(name, name);
  }
  Pack("filelist.list", list);
  Run();
  EXPECT_FALSE(fs::exists(Data() / "old.txt"));
  EXPECT_FALSE(fs::exists(Data() / "README"));
  // The wipe takes files with and without a dot in the name but leaves the Log folder's content.
  EXPECT_TRUE(fs::exists(Data() / "Log/today.log"));
  // The manifest is copied although ".ostav3d" occurs in its name, because the filter looks only
  // at the end of a name.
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
  // The name asked for is "a.txt\r", which the package does not hold, so neither the request nor
  // the direct read finds it.
  Pack("filelist.list", "a.txt\r\n");
  Run();
  EXPECT_FALSE(fs::exists(Data() / "a.txt"));
}

TEST_F(CopierTest, WithoutAFirstLaunchTheDesktopCopiesNothingAndEndsNextFrame) {
  BaseConfig::isFirstLaunch = false;
  Pack("a.txt", "a");
  Pack("filelist.list", "a.txt\n");
  // One frame for the component's Start and one for the wait in CallBackAllOver.
  EXPECT_LE(Run(), 2);
  EXPECT_FALSE(fs::exists(Data() / "a.txt"));
  EXPECT_EQ(CopyProgress(), 100u);
}

TEST_F(CopierTest, OnAndroidANewerBuildThanTheDataFolderCopies) {
  app().set_platform(engine::RuntimePlatform::Android);
  BaseConfig::isFirstLaunch = false;
  Pack("a.txt", "a");
  Pack("filelist.list", "a.txt\n");
  // In the first two rows the first three numbers are equal and the fourth decides. A missing
  // version file makes a copy due, a stored text that does not parse does not, and an empty build
  // version copies nothing even without a version file.
  const struct {
    const char* build;
    const char* stored;  // nullptr: no version file
    bool copies;
  } cases[] = {{"1.02.3.4", "1.02.3", true},  {"1.02.3", "1.02.3.1", false}, {"1.02.3", "1.02.3", false},
               {"1.02.3", "1.03.0", false},   {"1.02.3", nullptr, true},      {"1.02.3", "x.y.z", false},
               {"", nullptr, false}};
  for (const auto& c : cases) {
    // What an earlier row copied or saved must go first: a leftover a.txt would pass for a copy,
    // and a leftover version file would spoil the row that needs none.
    fs::remove(Data() / "a.txt");
    fs::remove(Data() / "version.config");
    if (c.stored) hx::testing::WriteText(Data() / "version.config", c.stored);
    // The copier raises both flags itself when it finds a copy due, so each row starts with them
    // lowered; otherwise it would take the first-launch branch and compare nothing.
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
      // Removes the list of the round before, so that the "no list" round really has none.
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
      // Two files are copied, so a listed round makes 1 + 2 = 3 requests on Android and Linux and
      // 0 + 2 = 2 on iPhone. Without a list only the attempt to read it counts: 1 or 0.
      EXPECT_EQ(WebRequests() - before, listed ? c.listRequests + 2 : c.listRequests);
      EXPECT_TRUE(BaseConfig::isFirstLaunch) << "the next launch copies again";
    }
  }
}

TEST_F(CopierTest, AFileTheRequestCannotReadIsReadFromThePackageFolderDirectly) {
  // A package folder named "pack:" with a trailing "/" makes the copy sources ".../pack://name": the web
  // request takes such a text for a network address it cannot reach, while the file system reads it as the
  // path of the packaged file. The list itself is read as a "file:///" address and still arrives.
  const fs::path folder = Package() / "pack:";
  SetPackageFolder(folder.string() + "/");
  hx::testing::WriteText(folder / "a.bin", "packaged bytes");
  hx::testing::WriteText(folder / "small.txt", "small");
  // The third name has no file behind it, so its request and its direct read both fail.
  hx::testing::WriteText(folder / "filelist.list", "a.bin\nsmall.txt\nmissing.txt\n");
  {
    const std::string source = app().streamingAssetsPath() + "/a.bin";
    auto request = engine::WebRequest::Get(source);
    request->SendWebRequest();
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    ASSERT_FALSE(request->error().empty()) << "the request must fail for the direct read to be reached";
    ASSERT_TRUE(CommonVariable::GetNormalBuffer(source, false, false)) << source;
  }
  BaseConfig::isFirstLaunch = true;
  // Taken after the trial request above, which would otherwise be counted with the run's own.
  const uint64_t before = WebRequests();
  Run();
  EXPECT_EQ(WebRequests() - before, 4u) << "the list and one request for each file";
  EXPECT_EQ(hx::testing::ReadText(Data() / "a.bin"), "packaged bytes");
  EXPECT_EQ(hx::testing::ReadText(Data() / "small.txt"), "small");
  EXPECT_FALSE(fs::exists(Data() / "missing.txt")) << "neither road reads it: it counts as finished";
}

TEST_F(CopierTest, AtMost32CopiesAreInFlightAndTheRestFollowAsTheyFinish) {
  // On Android the list path is used as an address as it stands; elsewhere the copier would put
  // the file header before the https address or read it as a file.
  app().set_platform(engine::RuntimePlatform::Android);
  BaseConfig::isFirstLaunch = true;
  ServedPackage package;
  SetPackageFolder(ServedPackage::Url());
  std::string list;
  for (int i = 0; i < 100; ++i) {
    const std::string name = "f" + std::to_string(i);
    list += name + "\n";
    package.Serve(name, name, /*held=*/true);
  }
  package.Serve("filelist.list", list);
  const uint64_t before = WebRequests();
  Start();
  ASSERT_TRUE(StepUntil([&] { return package.Waiting() == 32; }));
  // Ten further frames would let a 33rd copy start if the limit did not hold.
  world().RunFrames(10);
  EXPECT_EQ(WebRequests() - before, 33u) << "the list and 32 copies, all of them held";
  EXPECT_EQ(package.Waiting(), 32u);
  package.Release("f0");
  ASSERT_TRUE(StepUntil([&] { return WebRequests() - before == 34; }));
  // The count of requests rises when one is started, before the server has it; waiting for 32 held
  // answers again shows that the new copy took the place of f0.
  ASSERT_TRUE(StepUntil([&] { return package.Waiting() == 32; }));
  world().RunFrames(10);
  EXPECT_EQ(WebRequests() - before, 34u) << "one finished copy lets exactly one more start";
  EXPECT_EQ(ends_, 0);
  package.ReleaseAll();
  ASSERT_TRUE(StepUntil([&] { return ends_ > 0; }));
  // One request for the list and one for each of the 100 files.
  EXPECT_EQ(WebRequests() - before, 101u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(hx::testing::ReadText(Data() / ("f" + std::to_string(i))), "f" + std::to_string(i));
}

TEST_F(CopierTest, OnAndroidTheProgressIsTheShareOfFinishedCopies) {
  app().set_platform(engine::RuntimePlatform::Android);
  BaseConfig::isFirstLaunch = true;
  ServedPackage package;
  SetPackageFolder(ServedPackage::Url());
  package.Serve("a.txt", "a");
  package.Serve("b.txt", "b", /*held=*/true);
  package.Serve("c.txt", "c", /*held=*/true);
  package.Serve("filelist.list", "a.txt\nb.txt\nc.txt\n");
  std::vector<uint32_t> seen;
  // Builds a condition for StepUntil that also notes each change of the progress in `seen`. It is
  // checked before every step, so the values are gathered between frames.
  auto progressIs = [&](uint32_t percent) {
    return [&, percent] {
      if (auto now = CopyProgress(); now && (seen.empty() || seen.back() != *now)) seen.push_back(*now);
      return CopyProgress() == percent;
    };
  };
  Start();
  ASSERT_TRUE(StepUntil(progressIs(33)));  // one of three finished
  ASSERT_TRUE(StepUntil([&] { return package.Waiting() == 2; }));
  // Both remaining copies are held at the server, so further frames must not move the progress.
  world().RunFrames(5);
  EXPECT_EQ(CopyProgress(), 33u);
  package.Release("b.txt");
  // Two of three is 66.67 percent, reported as 66.
  ASSERT_TRUE(StepUntil(progressIs(66)));
  package.Release("c.txt");
  ASSERT_TRUE(StepUntil(progressIs(100)));
  // The 0 comes from the copier's Start and the 100 from its end; an exact match also rules out a
  // step back or a value in between.
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 33, 66, 100}));
  EXPECT_EQ(hx::testing::ReadText(Data() / "c.txt"), "c");
}

}  // namespace
