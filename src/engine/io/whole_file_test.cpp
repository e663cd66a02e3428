/*
 * Runs the whole-file readers against real files in a temporary folder to pin down the byte limit,
 * the kinds of path they refuse and how each reports a file that is not there. For a missing file
 * ReadWholeFile throws FileReadError, ReadWholeFileIfPresent returns an empty optional and
 * ReadWholeFileWithoutLinks returns an outcome. The case tables send the same path through several
 * readers, so their answers can be compared side by side.
 */
#include "engine/io/whole_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/bundles/bundle_test_util.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed when the statement ends and the file is
// complete before a test reads it.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(WholeFileTest, ReadsUpToTheLimitAndRefusesOneByteMore) {
  testing::TempDir dir;
  Write(dir / "ten", "0123456789");
  // The limit is inclusive: ten bytes pass a limit of 10, while a limit of 9 is refused below.
  EXPECT_EQ(ReadWholeText(dir / "ten", 10), "0123456789");
  EXPECT_EQ(ReadWholeFile(dir / "ten", 1000).size(), 10u);
  EXPECT_EQ(ReadWholeFileIfPresent(dir / "ten", 1000).value().size(), 10u);
  EXPECT_THROW(ReadWholeFileIfPresent(dir / "ten", 9), FileReadError) << "only a missing file is no error";
  try {
    ReadWholeText(dir / "ten", 9);
    FAIL() << "a file over its limit was read";
  } catch (const FileReadError& e) {
    EXPECT_EQ(e.problem(), FileReadError::Problem::TooLarge);
    EXPECT_NE(std::string(e.what()).find("more than 9 bytes"), std::string::npos) << e.what();
  }
  // A limit of 0 still admits an empty file, since zero bytes do not exceed it.
  Write(dir / "empty", "");
  EXPECT_EQ(ReadWholeText(dir / "empty", 0), "");
}

TEST(WholeFileTest, AHugeSparseFileIsRefusedBeforeAnythingIsAllocated) {
  testing::TempDir dir;
  const fs::path file = dir / "sparse";
  Write(file, "");
  fs::resize_file(file, uint64_t{1} << 40);  // a terabyte that takes no disk
  // The limit is 2^20 bytes against a size of 2^40, so the reported size is enough to refuse the
  // file.
  EXPECT_THROW(ReadWholeFile(file, uint64_t{1} << 20), FileReadError);
}

TEST(WholeFileTest, FilesThatAreNotPlainFilesAreRefusedAndOnlyMissingOnesAreNoErrorIfPresent) {
  testing::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // would block a reader that waits for a writer
  fs::create_directory(dir / "folder");
  using Problem = FileReadError::Problem;
  struct Case {
    fs::path file;
    Problem problem;
  };
  // /dev/zero has no end, so a reader that did not check the kind of file would run up to its
  // limit. A path below a folder that does not exist counts as missing, just like an absent file.
  const Case cases[] = {{dir / "fifo", Problem::NotAFile}, {dir / "folder", Problem::NotAFile},
                        {"/dev/zero", Problem::NotAFile}, {dir / "absent", Problem::Missing},
                        {dir / "absent" / "below", Problem::Missing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    try {
      ReadWholeFile(c.file, 1 << 20);
      ADD_FAILURE() << "read";
    } catch (const FileReadError& e) {
      EXPECT_EQ(e.problem(), c.problem) << e.what();
    }
    if (c.problem == Problem::Missing) {
      EXPECT_FALSE(ReadWholeFileIfPresent(c.file, 1 << 20).has_value());
      EXPECT_EQ(ReadWholeFileWithoutLinks(c.file, 1 << 20).outcome, LinkFreeRead::Outcome::Missing);
    } else {
      EXPECT_THROW(ReadWholeFileIfPresent(c.file, 1 << 20), FileReadError);
      EXPECT_THROW(ReadWholeFileWithoutLinks(c.file, 1 << 20), FileReadError);
    }
  }
}

// The read that refuses links reads a plain path, and leaves any path with a link on it (the file itself, a
// folder on the way, dangling or not) to its caller.
TEST(WholeFileTest, AReadWithoutLinksLeavesEveryPathWithALinkToItsCaller) {
  testing::TempDir temp;
  // Left unresolved, a link in the temporary path would turn even the plain case into Unsettled.
  const fs::path dir = fs::canonical(temp.path());  // the temporary folder itself may lie behind a link
  fs::create_directory(dir / "folder");
  Write(dir / "folder" / "ten", "0123456789");
  fs::create_symlink(dir / "folder" / "ten", dir / "file-link");
  fs::create_directory_symlink(dir / "folder", dir / "folder-link");
  fs::create_symlink(dir / "absent", dir / "dangling");
  using Outcome = LinkFreeRead::Outcome;
  struct Case {
    fs::path file;
    Outcome outcome;
  };
  // A link on the way decides the outcome before existence does: folder-link/absent is Unsettled,
  // not Missing.
  const Case cases[] = {{dir / "folder" / "ten", Outcome::Read},
                        {dir / "file-link", Outcome::Unsettled},
                        {dir / "folder-link" / "ten", Outcome::Unsettled},
                        {dir / "folder-link" / "absent", Outcome::Unsettled},
                        {dir / "dangling", Outcome::Unsettled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const LinkFreeRead read = ReadWholeFileWithoutLinks(c.file, 1 << 20);
    EXPECT_EQ(read.outcome, c.outcome);
    EXPECT_EQ(read.bytes.size(), c.outcome == Outcome::Read ? 10u : 0u);
  }
  // The limit holds for this reader too, and going over it throws instead of giving an outcome.
  EXPECT_THROW(ReadWholeFileWithoutLinks(dir / "folder" / "ten", 9), FileReadError);
}

TEST(WholeFileTest, AFileWhoseSizeIsNotKnownAheadIsReadToItsEndWithinTheLimit) {
  // Files under /proc report a size of 0 and hold more.
  const std::string status = ReadWholeText("/proc/self/status", 1 << 20);
  EXPECT_NE(status.find("Name:"), std::string::npos);
  // The reported size of 0 is under the limit of 16, so only counting the bytes actually read can
  // refuse this file.
  EXPECT_THROW(ReadWholeText("/proc/self/status", 16), FileReadError);
}

}  // namespace
}  // namespace engine
