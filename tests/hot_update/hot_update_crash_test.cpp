// Crash safety: the update process is killed outright at 20 moments spread over an update, then started
// again. Whatever the moment, every file holds its old or its new content, and the next start completes.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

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
    hx::testing::WriteServer(base_ / "site/res/StandaloneWindows", trees_.newTree);
    nginx_ = std::make_unique<hx::testing::NginxServer>(base_ / "site");
  }
  void TearDown() override {
    nginx_.reset();
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  fs::path Data() const { return base_ / "app/persistent/com.example.fishtest"; }

  pid_t Spawn() {
    const std::string root = (base_ / "app").string();
    const std::string ca = hx::testing::TestCa::Get().caFile.string();
    const std::string port = std::to_string(nginx_->port());
    const char* args[] = {HX_UPDATE_DRIVER, root.c_str(), ca.c_str(), port.c_str(), "1.02.3.9", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, HX_UPDATE_DRIVER, &actions, nullptr, const_cast<char**>(args), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  // Exit status of a run left to finish.
  int RunToEnd() {
    int status = 0;
    ::waitpid(Spawn(), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path base_;
  hx::testing::TreePair trees_;
  std::unique_ptr<hx::testing::NginxServer> nginx_;
};

TEST_F(CrashTest, AKilledUpdateNeverLeavesAMixedFileAndTheNextStartCompletes) {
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
    EXPECT_TRUE(hx::testing::OldOrNew(Data(), trees_.oldTree, trees_.newTree));
    ASSERT_EQ(RunToEnd(), 0);
    EXPECT_TRUE(hx::testing::HoldsTree(Data(), trees_.newTree));
    // A kill between writing the local list and the version leaves nothing to download on the next start,
    // which then ends without raising the version (and compares the lists again on later starts).
    const std::string version = hx::testing::ReadText(Data() / "version.config");
    EXPECT_TRUE(version == "1.02.3.9" || version == "1.02.3.4") << version;
  }
}

}  // namespace
