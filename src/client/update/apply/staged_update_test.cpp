/*
 * Runs the staged update on real files and checks both the files and the journal after each
 * outcome. Each case stages old and new contents side by side, then applies, interrupts, resumes
 * or discards the set. An interruption is an exception thrown from the onStep hook, which leaves
 * the disk as it is at that step. HoldsNew() is the common test for a finished set.
 */
#include "client/update/apply/staged_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include "client/testing/client_test_env.h"

namespace {

namespace fs = std::filesystem;
using hx::testing::ReadText;
using hx::testing::WriteText;

// Stands for the process ending at that point of the pass.
struct Cut : std::runtime_error {
  // Replay() does not catch it, so neither the remaining renames nor the clean-up after them run.
  Cut() : std::runtime_error("cut") {}
};

class StagedUpdateTest : public hx::testing::ShellTest {
 protected:
  std::string Root() { return CommonVariable::PersistentDataPath(); }
  // Old files in place, new ones staged beside them (the list last, as the controller stages it).
  void Stage() {
    // Rewrites every old file and staged copy as well as the old version, so a test can call it
    // again to start over.
    for (const auto& [path, versions] : files_) {
      WriteText(Data() / path, versions.first);
      WriteText(Data() / (path + ".down"), versions.second);
    }
    WriteText(Data() / "version.config", "1.02.3.4");
  }
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    // Map order, that is sorted by path: a.ast, c.txt, dir/b.ast. This is the order in which the
    // files are replaced.
    for (const auto& [path, versions] : files_) paths.push_back(path);
    return paths;
  }
  ::testing::AssertionResult HoldsNew() {
    for (const auto& [path, versions] : files_) {
      if (ReadText(Data() / path) != versions.second) return ::testing::AssertionFailure() << path << " is not new";
      if (fs::exists(Data() / (path + ".down"))) return ::testing::AssertionFailure() << path << " is still staged";
    }
    if (ReadText(Data() / "version.config") != "1.02.3.9") return ::testing::AssertionFailure() << "version not saved";
    if (fs::exists(Data() / StagedUpdate::kJournalFile)) return ::testing::AssertionFailure() << "journal left";
    return ::testing::AssertionSuccess();
  }

  // Path to a pair of contents: first what is in place, second what is staged.
  std::map<std::string, std::pair<std::string, std::string>> files_ = {
      {"a.ast", {"a old", "a new"}}, {"dir/b.ast", {"b old", "b new"}}, {"c.txt", {"c old", "c new"}}};
};

TEST_F(StagedUpdateTest, ApplyReplacesEveryTargetThenSavesTheVersionAndDropsTheJournal) {
  Stage();
  std::vector<size_t> steps;
  StagedUpdate::onStep = [&](size_t replaced) {
    steps.push_back(replaced);
    EXPECT_TRUE(fs::exists(Data() / StagedUpdate::kJournalFile)) << "every step runs under the journal";
    EXPECT_EQ(ReadText(Data() / "version.config"), "1.02.3.4") << "the version comes last";
  };
  ASSERT_TRUE(StagedUpdate::Apply(Root(), Paths(), "1.02.3.9"));
  // Step 0 is the journal being in place; the three files give 1 to 3.
  EXPECT_EQ(steps, (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_TRUE(HoldsNew());
  EXPECT_EQ(Commons::version(), "1.02.3.9");
  EXPECT_FALSE(StagedUpdate::CompletePending(Root())) << "nothing left to finish";
}

TEST_F(StagedUpdateTest, APassCutAtAnyPointIsFinishedByTheNextStart) {
  // Four rounds for three files. The last one cuts after the final rename but before the version
  // is saved, so the resumed pass has only the version and the journal left to deal with.
  for (size_t cutAt = 0; cutAt <= files_.size(); ++cutAt) {
    SCOPED_TRACE("cut after " + std::to_string(cutAt) + " files");
    Stage();
    StagedUpdate::onStep = [cutAt](size_t replaced) {
      if (replaced == cutAt) throw Cut();
    };
    EXPECT_THROW(StagedUpdate::Apply(Root(), Paths(), "1.02.3.9"), Cut);
    EXPECT_TRUE(fs::exists(Data() / StagedUpdate::kJournalFile));
    // Left in place, the hook would throw again during the resumed pass from the second round on,
    // because files moved earlier are counted too.
    StagedUpdate::onStep = nullptr;
    EXPECT_TRUE(StagedUpdate::CompletePending(Root()));
    EXPECT_TRUE(HoldsNew());
  }
}

TEST_F(StagedUpdateTest, AJournalThatCannotBeReadIsDroppedAndTheFilesStayAsTheyAre) {
  Stage();
  // An empty journal, a path without a version line and plain garbage all fail the test of the
  // first line, so no rename is tried.
  for (const std::string& broken : {std::string(), std::string("a.ast\n"), std::string("garbage")}) {
    WriteText(Data() / StagedUpdate::kJournalFile, broken);
    EXPECT_FALSE(StagedUpdate::CompletePending(Root())) << "'" << broken << "'";
    EXPECT_FALSE(fs::exists(Data() / StagedUpdate::kJournalFile));
    EXPECT_EQ(ReadText(Data() / "a.ast"), "a old");
  }
  // A name that leaves the data folder is passed over; the rest of the set still lands.
  WriteText(Data() / StagedUpdate::kJournalFile, "version=1.02.3.9\n../outside\na.ast\ndir/b.ast\nc.txt\n");
  // This is where the staged copy of "../outside" would lie; if the name were followed, a file
  // "outside" would appear beside the data folder.
  WriteText(Data().parent_path() / "outside.down", "planted");
  // A refused name does not make the pass fail.
  EXPECT_TRUE(StagedUpdate::CompletePending(Root()));
  EXPECT_TRUE(HoldsNew());
  EXPECT_FALSE(fs::exists(Data().parent_path() / "outside"));
}

TEST_F(StagedUpdateTest, DiscardDropsTheStagedFilesOnly) {
  Stage();
  StagedUpdate::Discard(Root(), Paths());
  for (const auto& [path, versions] : files_) {
    // The files in place must still hold their old contents.
    EXPECT_EQ(ReadText(Data() / path), versions.first) << path;
    EXPECT_FALSE(fs::exists(Data() / (path + ".down"))) << path;
  }
}

}  // namespace
