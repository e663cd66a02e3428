/*
 * Checks what laying out the data folders does on disk, and what the application answers about its
 * platform. The folder tests work on real directories below a temporary folder and compare paths,
 * permission bits and file contents after one or two calls with the same root. The platform test
 * touches no disk and walks one application through a table of platforms.
 */
#include "engine/app/application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/app/app_test_util.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The mask drops the file-type bits of st_mode, so a directory of mode 040700 compares as 0700. A
// failed stat is reported as a test failure and yields 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(ApplicationFoldersTest, LaysOutFourDistinctFoldersUnderTheRootWithAPrivatePersistentOne) {
  TempFolder temp;
  const fs::path root = temp / "app" / "nested";  // the root itself is made too
  const ApplicationFolders folders = ApplicationFolders::CreateUnder(root);

  const std::string paths[] = {folders.persistentDataPath, folders.temporaryCachePath, folders.streamingAssetsPath,
                               folders.dataPath};
  for (const auto& path : paths) {
    EXPECT_TRUE(fs::is_directory(path)) << path;
    EXPECT_EQ(fs::path(path).parent_path(), root) << path;
  }
  for (size_t i = 0; i < std::size(paths); ++i) {
    for (size_t j = i + 1; j < std::size(paths); ++j) EXPECT_NE(paths[i], paths[j]);
  }
  EXPECT_EQ(ModeOf(folders.persistentDataPath), 0700u);
}

TEST(ApplicationFoldersTest, ReopeningKeepsContentAndTightensALoosenedPersistentFolder) {
  TempFolder temp;
  const ApplicationFolders first = ApplicationFolders::CreateUnder(temp.path());
  testing::WriteText(fs::path(first.persistentDataPath) / "kept.txt", "kept");
  // Asserted, because the later 0700 check would prove nothing about tightening if this chmod had
  // failed.
  ASSERT_EQ(::chmod(first.persistentDataPath.c_str(), 0755), 0);

  const ApplicationFolders second = ApplicationFolders::CreateUnder(temp.path());
  EXPECT_EQ(second.persistentDataPath, first.persistentDataPath);
  EXPECT_EQ(ModeOf(second.persistentDataPath), 0700u);
  EXPECT_EQ(testing::ReadText(fs::path(second.persistentDataPath) / "kept.txt"), "kept");
}

TEST(ApplicationFoldersTest, AFileInThePlaceOfTheFolderIsAnError) {
  TempFolder temp;
  const ApplicationFolders folders = ApplicationFolders::CreateUnder(temp.path());
  // This relies on the folder still being empty, since remove refuses a directory with content.
  fs::remove(folders.persistentDataPath);
  testing::WriteText(folders.persistentDataPath, "not a folder");
  EXPECT_THROW(ApplicationFolders::CreateUnder(temp.path()), fs::filesystem_error);
}

TEST(ApplicationTest, PlatformHelpersFollowThePlatform) {
  struct Case {
    RuntimePlatform platform;
    bool mobile;
    bool editor;
  };
  const Case cases[] = {
      {RuntimePlatform::Android, true, false},       {RuntimePlatform::IPhonePlayer, true, false},
      {RuntimePlatform::WindowsEditor, false, true}, {RuntimePlatform::OSXEditor, false, true},
      {RuntimePlatform::LinuxEditor, false, true},   {RuntimePlatform::WindowsPlayer, false, false},
      {RuntimePlatform::LinuxPlayer, false, false},  {RuntimePlatform::OSXPlayer, false, false},
  };
  // One object goes through all the rows, so an answer kept from an earlier platform would fail
  // the next row that differs.
  Application application;
  EXPECT_EQ(application.platform(), RuntimePlatform::LinuxPlayer);
  for (const auto& c : cases) {
    application.set_platform(c.platform);
    EXPECT_EQ(application.isMobilePlatform(), c.mobile) << static_cast<int>(c.platform);
    EXPECT_EQ(application.isEditor(), c.editor) << static_cast<int>(c.platform);
  }
}

}  // namespace
}  // namespace engine
