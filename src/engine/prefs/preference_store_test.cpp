/*
 * These tests drive the store through real files in a temporary folder made for each test. A
 * second store opened on the same path shows what reached the disk, as opposed to what the first
 * holds in memory. Damaged files are written by hand, and the log's recent messages are counted to
 * tell a silent empty start from a reported one. The last tests cover failing saves and threads
 * that set and save at once.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/app/app_test_util.h"
#include "engine/log/engine_log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Counts what the log still holds, whoever wrote it, so a test that expects an exact number calls
// ClearRecent() first.
size_t LoggedCount(LogType type) {
  size_t count = 0;
  for (const auto& message : EngineLog::Recent()) count += message.type == type ? 1 : 0;
  return count;
}

TEST(PreferenceStoreTest, EachKeyReadsOnlyAsItsOwnTypeOtherwiseTheDefault) {
  TempFolder temp;
  PreferenceStore store(temp / "prefs.json");
  store.SetInt("int", 7);
  store.SetFloat("float", 2.5f);
  store.SetString("string", "text");

  // The defaults passed below (-1, -1.0f, "default") differ from the stored values, so a fallback
  // cannot be mistaken for a hit.
  struct Case {
    const char* key;
    int32_t asInt;
    float asFloat;
    std::string asString;
  };
  const Case cases[] = {
      {"int", 7, -1.0f, "default"},
      {"float", -1, 2.5f, "default"},
      {"string", -1, -1.0f, "text"},
      {"missing", -1, -1.0f, "default"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store.GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
    EXPECT_EQ(store.GetString(c.key, "default"), c.asString) << c.key;
  }
  // With no default given, the declared ones apply.
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetString("missing"), "");

  // Setting a key with another type replaces the type too.
  store.SetString("int", "now text");
  // The old 7 must be gone, not hidden behind the new text.
  EXPECT_EQ(store.GetInt("int", -1), -1);
  EXPECT_EQ(store.GetString("int"), "now text");
}

// Covers the values most easily lost in a text format: the ends of the int range, floats that need
// many digits, the three that JSON numbers cannot express, and characters that need escaping.
TEST(PreferenceStoreTest, SavedValuesComeBackWithTheirTypes) {
  TempFolder temp;
  const fs::path file = temp / "prefs.json";
  {
    PreferenceStore store(file);
    store.SetInt("min", std::numeric_limits<int32_t>::min());
    store.SetInt("max", std::numeric_limits<int32_t>::max());
    store.SetFloat("whole", 2.0f);  // must stay a float, not turn into an int
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("third", 1.0f / 3.0f);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    store.SetFloat("-inf", -std::numeric_limits<float>::infinity());
    store.SetString("unicode", "渔夫 \"quoted\" \\ \n\t\x01");
    // An empty key is valid UTF-8 and is stored like any other.
    store.SetString("", "empty key");
    store.Save();
  }
  const PreferenceStore loaded(file);
  EXPECT_EQ(loaded.GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(loaded.GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(loaded.GetFloat("whole"), 2.0f);
  // Had the file kept only the number, 2.0 could come back as an int; the default shows that it
  // did not.
  EXPECT_EQ(loaded.GetInt("whole", -1), -1);
  EXPECT_EQ(loaded.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(loaded.GetFloat("third"), 1.0f / 3.0f);
  // NaN compares unequal to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(loaded.GetFloat("nan")));
  EXPECT_EQ(loaded.GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(loaded.GetFloat("-inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(loaded.GetString("unicode"), "渔夫 \"quoted\" \\ \n\t\x01");
  EXPECT_EQ(loaded.GetString(""), "empty key");
}

TEST(PreferenceStoreTest, DeletionsReachTheFileOnlyWithSave) {
  TempFolder temp;
  const fs::path file = temp / "prefs.json";
  PreferenceStore store(file);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.Save();

  store.DeleteKey("a");
  // Deleting an absent key is a no-op, not an error.
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("a"));
  // The temporary store reads the file afresh: the key is gone from memory but still in the last
  // save.
  EXPECT_TRUE(PreferenceStore(file).HasKey("a"));
  store.Save();
  EXPECT_FALSE(PreferenceStore(file).HasKey("a"));
  EXPECT_TRUE(PreferenceStore(file).HasKey("b"));

  store.DeleteAll();
  store.Save();
  EXPECT_FALSE(PreferenceStore(file).HasKey("b"));
}

TEST(PreferenceStoreTest, InvalidUtf8IsRefusedBeforeItCanSpoilASave) {
  TempFolder temp;
  PreferenceStore store(temp / "prefs.json");
  store.SetString("key", "old");
  // 0xff never occurs in UTF-8, and the 0xc3 below opens a two-byte sequence that has no second
  // byte. One call tests the check on values, the other the check on keys.
  EXPECT_THROW(store.SetString("key", "\xff\xfe"), std::invalid_argument);
  EXPECT_THROW(store.SetInt("\xc3", 1), std::invalid_argument);
  EXPECT_EQ(store.GetString("key"), "old");
  EXPECT_FALSE(store.HasKey("\xc3"));
  // Nothing refused above entered the map, so serializing it still succeeds.
  EXPECT_NO_THROW(store.Save());
}

TEST(PreferenceStoreTest, AMissingFileIsEmptyAndACorruptOneIsLoggedAndEmpty) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file at all
    bool logged;
  };
  // Entry "a" is well formed and stands before the damage, so its absence shows that a file which
  // fails to parse yields nothing at all, not the part read so far. The depth also shows that
  // nesting cannot exhaust the stack.
  const std::string deep =
      R"({"format":1,"entries":{"a":{"type":"int","value":1},"b":)" + std::string(100000, '[') + "}}";
  const Case cases[] = {
      {"missing", nullptr, false},
      {"nested a hundred thousand levels", deep.c_str(), true},
      {"empty", "", true},
      {"truncated", R"({"format":1,"entries":{"a":{"type":"int","val)", true},
      {"not an object", "[1,2,3]", true},
      {"entries not an object", R"({"format":1,"entries":3})", true},
      {"binary", "\x01\x02\xff", true},
  };
  for (const auto& c : cases) {
    TempFolder temp;
    const fs::path file = temp / "prefs.json";
    if (c.content != nullptr) testing::WriteText(file, c.content);
    // Cleared for each case, so that the count below belongs to this load alone.
    EngineLog::ClearRecent();
    const PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("a")) << c.name;
    EXPECT_EQ(LoggedCount(LogType::Error), c.logged ? 1u : 0u) << c.name;
  }
  // A file past the store's size limit (a sparse one here) is refused before it is read.
  TempFolder temp;
  const fs::path file = temp / "prefs.json";
  testing::WriteText(file, "{}");
  // 4 GiB, against the store's limit of 64 MiB.
  fs::resize_file(file, uint64_t{1} << 32);
  EngineLog::ClearRecent();
  const PreferenceStore store(file);
  EXPECT_EQ(LoggedCount(LogType::Error), 1u);
}

// The two integers lie just outside int32_t, whose range is -2147483648 to 2147483647. 1e300 is a
// finite double but far beyond the largest float, about 3.4e38.
TEST(PreferenceStoreTest, MalformedEntriesAreSkippedAndTheRestKept) {
  TempFolder temp;
  const fs::path file = temp / "prefs.json";
  testing::WriteText(file, R"({"format":1,"entries":{
      "good": {"type":"int","value":5},
      "too big": {"type":"int","value":2147483648},
      "too small": {"type":"int","value":-2147483649},
      "int as text": {"type":"int","value":"5"},
      "float beyond float": {"type":"float","value":1e300},
      "unknown type": {"type":"bool","value":true},
      "no value": {"type":"string"},
      "not an entry": 12,
      "also good": {"type":"string","value":"kept"}}})");
  EngineLog::ClearRecent();
  const PreferenceStore store(file);
  EXPECT_EQ(store.GetInt("good"), 5);
  EXPECT_EQ(store.GetString("also good"), "kept");
  for (const char* key : {"too big", "too small", "int as text", "float beyond float", "unknown type", "no value",
                          "not an entry"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
  }
  // One warning for each of the seven bad entries; the two good ones log nothing.
  EXPECT_EQ(LoggedCount(LogType::Warning), 7u);
}

TEST(PreferenceStoreTest, SaveCreatesItsFolderAndLeavesOnlyTheFile) {
  TempFolder temp;
  const fs::path file = temp / "nested" / "folder" / "prefs.json";
  PreferenceStore store(file);
  store.SetInt("a", 1);
  store.Save();
  // The second save finds the folder and the file already there and has to replace the file.
  store.Save();
  EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);
  // A single directory entry means that neither save left its temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST(PreferenceStoreTest, AFailedSaveThrowsAndLeavesNoTemporaryFile) {
  TempFolder temp;
  // The destination is a folder: the rename fails after the temporary file was written.
  const fs::path file = temp / "prefs.json";
  fs::create_directory(file);
  PreferenceStore store(file);
  store.SetInt("a", 1);
  EXPECT_THROW(store.Save(), std::system_error);
  // The one entry is the folder named prefs.json itself, so the temporary file has been removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);

  // Its folder cannot be made: a file is in the way.
  testing::WriteText(temp / "blocker", "");
  PreferenceStore blocked(temp / "blocker" / "prefs.json");
  // create_directories() throws filesystem_error, which derives from system_error.
  EXPECT_THROW(blocked.Save(), std::system_error);
}

TEST(PreferenceStoreTest, ConcurrentWritersAndSaversLoseNothing) {
  TempFolder temp;
  const fs::path file = temp / "prefs.json";
  PreferenceStore store(file);
  constexpr int kThreads = 4;
  constexpr int kKeys = 200;
  {
    // jthread joins in its destructor, so the end of this block waits for all the writers before
    // the final save.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&store, t] {
        for (int i = 0; i < kKeys; ++i) {
          // The thread number makes the keys disjoint, as in "2/17", so no thread overwrites
          // another's value and a missing key can only be a lost update.
          const std::string key = std::to_string(t) + "/" + std::to_string(i);
          store.SetInt(key, i);
          store.SetString(key + "/text", key);
          // Saves at 0, 50, 100 and 150, so 16 in all, run while other threads may be setting
          // keys.
          if (i % 50 == 0) store.Save();
        }
      });
    }
  }
  // Needed because a thread's last save comes at 150, and its later keys may not be on disk yet.
  store.Save();
  const PreferenceStore loaded(file);
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = std::to_string(t) + "/" + std::to_string(i);
      ASSERT_EQ(loaded.GetInt(key, -1), i) << key;
      ASSERT_EQ(loaded.GetString(key + "/text"), key) << key;
    }
  }
}

}  // namespace
}  // namespace engine
