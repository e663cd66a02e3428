/*
 * Checks the start-up registry from one thread and from several, then the percent conversion on
 * its edge values. The registry tests share a singleton that is dropped after each one, so each
 * begins with no percents and no names.
 */
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/startup/progress_percent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <thread>
#include <vector>

namespace {

class InitGameProgressManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { InitGameProgressManager::ResetStatics(); }
  InitGameProgressManager& progress = InitGameProgressManager::Instance();
};

TEST_F(InitGameProgressManagerTest, PercentsAndFileNames) {
  EXPECT_FALSE(progress.GetProgress(E_INITGAME_ACTION::INITLUA));
  progress.AddProgress(E_INITGAME_ACTION::INITLUA, 25);
  progress.AddProgress(E_INITGAME_ACTION::INITLUA, 55);
  EXPECT_EQ(progress.GetProgress(E_INITGAME_ACTION::INITLUA), 55u);

  EXPECT_EQ(progress.GetCurrentDownloadFileName(), "");
  progress.AddCurrentDownloadFileName("filelist.config");
  progress.AddCurrentDownloadFileName("a.ast");
  progress.AddCurrentDownloadFileName("filelist.config");
  // The list goes from filelist.config, a.ast, filelist.config to a.ast, filelist.config, which
  // puts a.ast in front.
  progress.RemoveCurrentDownloadFileName("filelist.config");  // the first equal name only
  EXPECT_EQ(progress.GetCurrentDownloadFileName(), "a.ast");
  progress.RemoveCurrentDownloadFileName("a.ast");
  EXPECT_EQ(progress.GetCurrentDownloadFileName(), "filelist.config");
}

TEST_F(InitGameProgressManagerTest, AReaderUnderTheLockMayCallTheRegistryAgain) {
  progress.AddCurrentCopyFileName("x.ast");
  std::string seen;
  // The getter takes the lock that WithLock already holds on this thread; with a non-recursive
  // mutex this would be undefined behaviour, typically a deadlock.
  progress.WithLock([&](const auto&) { seen = progress.GetCurrentCopyFileName(); });
  EXPECT_EQ(seen, "x.ast");
}

// Each worker posts to its own action, so its last value must be 100 whatever the interleaving.
// The name list is shared, but a worker adds "f" before removing one, so 404 additions meet 404
// removals and the list ends empty.
TEST_F(InitGameProgressManagerTest, WorkersPostWhileTheScreenReads) {
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&, t] {
      for (uint32_t p = 0; p <= 100; ++p) {
        progress.AddProgress(static_cast<E_INITGAME_ACTION>(t), p);
        progress.AddCurrentCopyFileName("f");
        progress.RemoveCurrentCopyFileName("f");
      }
    });
  }
  size_t reads = 0;
  for (int i = 0; i < 200; ++i) progress.WithLock([&](const auto& map) { reads += map.size(); });
  for (auto& w : workers) w.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(progress.GetProgress(static_cast<E_INITGAME_ACTION>(t)), 100u);
  EXPECT_EQ(progress.GetCurrentCopyFileName(), "");
}

TEST(PercentOfTest, NothingToDoIsDoneAndNoValueEscapesTheRange) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double current, total;
    uint32_t percent;
  };
  // Comparisons with NaN are false, so a NaN total takes the nothing-to-do path to 100 and a NaN
  // current gives 0. Fractions are cut, not rounded: 2 of 3 is 66.67 and gives 66.
  for (const Case& c : {Case{0, 0, 100}, Case{5, 0, 100}, Case{0, -1, 100}, Case{1, kNaN, 100}, Case{kNaN, 10, 0},
                        Case{-3, 10, 0}, Case{1, 3, 33}, Case{2, 3, 66}, Case{10, 10, 100}, Case{11, 10, 100},
                        Case{kInf, 10, 100}, Case{1, kInf, 0}}) {
    EXPECT_EQ(hx::PercentOf(c.current, c.total), c.percent) << c.current << " of " << c.total;
  }
}

}  // namespace
