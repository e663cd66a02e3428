// Who may read what the atomic writer publishes: its owner alone, or as the file-creation mask says.

#include "engine/prefs/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFileWriterTest, ThePublishedFileHasTheAccessAsked) {
  std::random_device random;
  const fs::path folder = fs::temp_directory_path() / ("hx-atomic-" + std::to_string(random()));
  fs::create_directories(folder);
  // The expected modes as numbers: OwnerOnly gives 0600, while AsCreated gives 0666 less the mask,
  // so 0644 under 022 and 0640 under 027.
  const struct {
    FileAccess access;
    mode_t mask;
    fs::perms expected;
  } cases[] = {
      {FileAccess::OwnerOnly, 022, fs::perms::owner_read | fs::perms::owner_write},
      {FileAccess::AsCreated, 022,
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read},
      {FileAccess::AsCreated, 027, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
  };
  for (const auto& c : cases) {
    // The mask belongs to the whole process and umask() returns the old one, so it is changed only
    // around the writer and put back before the next case.
    const mode_t before = ::umask(c.mask);
    // The same name serves each case, so the later ones also replace a file that had another mode.
    const fs::path file = folder / "out.bin";
    {
      AtomicFileWriter writer(file, c.access);
      writer.Write("bytes");
      writer.CommitReplace();
    }
    ::umask(before);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, c.expected) << static_cast<int>(c.access) << " " << c.mask;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
