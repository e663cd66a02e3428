// Crash safety: the update process is killed outright, at moments spread over an update and between the
// renames of the pass that puts it in place, then started again. Whatever the moment, the data folder holds
// one version's set (or a journal that the next start finishes), and the next start completes.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "client/update/apply/staged_update.h"
#include "hot_update/update_trees.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (hx::testing::NginxBinary().empty()) GTEST_SKIP() << "nginx is not installed (scripts/setup installs nginx-light)";
    base_ = fs::temp_directory_path() / ("hx-crash-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    trees_ = hx::testing::MakeTrees(240, 60000, 23);
    for (const auto& [path, content] : trees_.newTree) {
      auto old = trees_.oldTree.find(path);
      if (old == trees_.oldTree.end() || old->second != content) changed_.push_back(path);
    }
    hx::testing::WriteServer(base_ / "site/res/StandaloneWindows", trees_.newTree);
    StartNginx();
  }
  void TearDown() override {
    nginx_.reset();
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  void StartNginx() { nginx_ = std::make_unique<hx::testing::NginxServer>(base_ / "site"); }
  fs::path Data() const { return base_ / "app/persistent/com.example.fishtest"; }
  bool JournalLeft() const { return fs::exists(Data() / StagedUpdate::kJournalFile); }

  pid_t Spawn(const std::string& killAt = "") {
    const std::string root = (base_ / "app").string();
    const std::string ca = hx::testing::TestCa::Get().caFile.string();
    // A port nothing listens on once the server is gone: the run must not need it.
    const std::string port = std::to_string(nginx_ ? nginx_->port() : hx::testing::FreeLoopbackPort());
    std::vector<const char*> args = {HX_UPDATE_DRIVER, root.c_str(), ca.c_str(), port.c_str(), "1.02.3.9"};
    if (!killAt.empty()) args.push_back(killAt.c_str());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, HX_UPDATE_DRIVER, &actions, nullptr, const_cast<char**>(args.data()), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  // The wait status of a run left to finish (or to kill itself).
  int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
  int RunToEnd() {
    const int status = Wait(Spawn());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // After the next start: the new set whole, its version, nothing staged or journalled.
  void ExpectNewSetAfterTheNextStart() {
    ASSERT_EQ(RunToEnd(), 0);
    EXPECT_TRUE(hx::testing::HoldsTree(Data(), trees_.newTree));
    EXPECT_EQ(hx::testing::ReadText(Data() / "version.config"), "1.02.3.9");
    EXPECT_FALSE(JournalLeft());
    for (const std::string& path : changed_) EXPECT_FALSE(fs::exists(Data() / (path + ".down"))) << path;
  }

  fs::path base_;
  hx::testing::TreePair trees_;
  std::vector<std::string> changed_;
  std::unique_ptr<hx::testing::NginxServer> nginx_;
};

TEST_F(CrashTest, AKilledUpdateLeavesOneVersionsSetAndTheNextStartCompletes) {
  // One whole run first: its length spreads the kill moments over the update.
  hx::testing::WriteClient(Data(), trees_.oldTree, "1.02.3.4");
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(RunToEnd(), 0);
  const auto whole = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(hx::testing::HoldsTree(Data(), trees_.newTree));

  std::mt19937 rng(20261226);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    hx::testing::WriteClient(Data(), trees_.oldTree, "1.02.3.4");
    const double fraction = (i + std::uniform_real_distribution<double>(0.0, 1.0)(rng)) / 20.0;
    const pid_t pid = Spawn();
    std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(whole * fraction));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // Without a journal the folder holds one set; with one, each file is old or new and the start finishes it.
    if (JournalLeft()) {
      EXPECT_TRUE(hx::testing::OldOrNew(Data(), trees_.oldTree, trees_.newTree));
    } else {
      EXPECT_TRUE(hx::testing::HoldsTree(Data(), trees_.oldTree) || hx::testing::HoldsTree(Data(), trees_.newTree));
    }
    ExpectNewSetAfterTheNextStart();
  }
}

TEST_F(CrashTest, AKillBetweenTheRenamesIsFinishedByTheNextStartWithoutTheServer) {
  const size_t files = changed_.size();
  // Right after the journal, after the first file, halfway, after the last file, after the local list.
  for (size_t killAt : {size_t{0}, size_t{1}, files / 2, files, files + 1}) {
    SCOPED_TRACE("killed after " + std::to_string(killAt) + " of " + std::to_string(files) + " files and the list");
    if (!nginx_) StartNginx();
    hx::testing::WriteClient(Data(), trees_.oldTree, "1.02.3.4");
    const int status = Wait(Spawn(std::to_string(killAt)));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_TRUE(JournalLeft());
    EXPECT_TRUE(hx::testing::OldOrNew(Data(), trees_.oldTree, trees_.newTree));
    size_t arrived = 0;
    for (const std::string& path : changed_) {
      arrived += hx::testing::ReadWhole(Data() / path) == trees_.newTree.at(path);
    }
    EXPECT_EQ(arrived, std::min(killAt, files)) << "killed between two renames";
    EXPECT_EQ(hx::testing::ReadText(Data() / "version.config"), "1.02.3.4");

    nginx_.reset();
    ExpectNewSetAfterTheNextStart();
  }
}

}  // namespace
