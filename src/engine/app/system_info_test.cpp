/*
 * Exercises the device id through instances that share a folder, and compares memory readings with
 * the running process. Each id test has its own temporary folder, so what a later instance knows
 * can only come from the file there. Damaged content, a missing folder and simultaneous first use
 * cover the cases where reading or storing does not go straight through.
 */
#include "engine/app/system_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "engine/app/app_test_util.h"
#include "engine/log/engine_log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

bool LooksLikeDeviceId(const std::string& id) {
  return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The recent messages are shared by the whole process, so a test clears them first; otherwise an
// earlier error could match.
bool LoggedErrorContaining(const std::string& text) {
  for (const auto& message : EngineLog::Recent()) {
    if (message.type == LogType::Error && message.condition.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(SystemInfoTest, DeviceIdIsMadeOnceAndReadBackByLaterInstances) {
  TempFolder temp;
  // The instance is gone after this statement, so the equal id from the next instance must come
  // from the file and not from a cache.
  const std::string id = SystemInfo(temp.path()).deviceUniqueIdentifier();
  EXPECT_TRUE(LooksLikeDeviceId(id)) << id;
  EXPECT_EQ(testing::ReadText(temp / SystemInfo::kDeviceIdFileName), id);
  EXPECT_EQ(SystemInfo(temp.path()).deviceUniqueIdentifier(), id);

  TempFolder otherInstallation;
  EXPECT_NE(SystemInfo(otherInstallation.path()).deviceUniqueIdentifier(), id);
}

TEST(SystemInfoTest, InstancesRacingForTheFirstIdAllAgreeOnOne) {
  TempFolder temp;
  constexpr int kThreads = 8;
  // Sized before the threads start, so each one writes its own element without a lock and nothing
  // is reallocated under them.
  std::vector<std::string> ids(kThreads);
  {
    // jthread joins in its destructor, so the closing brace of this scope guarantees that all ids
    // are written before they are compared.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&ids, &temp, i] { ids[i] = SystemInfo(temp.path()).deviceUniqueIdentifier(); });
    }
  }
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u);
  EXPECT_EQ(testing::ReadText(temp / SystemInfo::kDeviceIdFileName), ids[0]);
  // Losers of the race leave no temporary files behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
}

TEST(SystemInfoTest, AnUnreadableStoredIdIsReplacedByANewStableOne) {
  // The last two entries each break a single rule: one character too many, and upper-case digits.
  const std::string damaged[] = {"", "not an id", "0123456789abcdef0123456789abcdef\n",
                                 "0123456789ABCDEF0123456789ABCDEF"};
  for (const auto& content : damaged) {
    TempFolder temp;
    testing::WriteText(temp / SystemInfo::kDeviceIdFileName, content);
    const std::string id = SystemInfo(temp.path()).deviceUniqueIdentifier();
    EXPECT_TRUE(LooksLikeDeviceId(id)) << content;
    EXPECT_EQ(SystemInfo(temp.path()).deviceUniqueIdentifier(), id) << content;
  }
}

TEST(SystemInfoTest, AnIdThatCannotBeStoredIsLoggedAndHoldsForTheRun) {
  TempFolder temp;
  EngineLog::ClearRecent();
  // The folder is never created, so both the read and the write of the id fail.
  const SystemInfo info(temp / "missing-folder");
  const std::string id = info.deviceUniqueIdentifier();
  EXPECT_TRUE(LooksLikeDeviceId(id));
  // The same object is asked again, because only its cache holds the id; another instance would
  // make a different one.
  EXPECT_EQ(info.deviceUniqueIdentifier(), id);
  EXPECT_TRUE(LoggedErrorContaining("device id"));
}

TEST(SystemInfoTest, ProcessMemoryCountsTouchedPagesAndItsPrivatePartStaysWithin) {
  const ProcessMemory before = ReadProcessMemory();
  ASSERT_GT(before.reservedBytes, 0);
  EXPECT_GT(before.usedBytes, 0);
  EXPECT_LE(before.usedBytes, before.reservedBytes);
  // 64 MB written page by page become resident and private.
  std::vector<char> block(64 << 20);
  for (size_t i = 0; i < block.size(); i += 4096) block[i] = static_cast<char>(i);
  const ProcessMemory after = ReadProcessMemory();
  // The bound is 16 MB below the block's size, which leaves room for other pages the process may
  // release between the two readings.
  EXPECT_GE(after.usedBytes - before.usedBytes, int64_t{48} << 20);
  EXPECT_LE(after.usedBytes, after.reservedBytes);
  EXPECT_EQ(block[4096], static_cast<char>(4096));  // the block is live until after the reading
}

TEST(SystemInfoTest, MemorySizeDefaultsToTheMachinesMemory) {
  TempFolder temp;
  const SystemInfo info(temp.path());
  EXPECT_GT(info.systemMemorySize(), 0);
  EXPECT_EQ(info.systemMemorySize(), ReadSystemMemoryMegabytes());
}

}  // namespace
}  // namespace engine
