/*
 * Drives the file helpers from Lua against real files in a temporary data folder and checks both
 * what lands on disk and what reaches the script. A script function made by Keep stores each
 * result in the table Read, from which ReadOf fetches it back as text. Fetched reads finish only
 * after the task loop has been pumped until idle, while the editor's reads are complete when the
 * call returns. Refusals are told from errors by counting log lines, so the log is cleared before
 * each count.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "client/core/scheduler/commons_task_hosts.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "client/scripting/utility/lua_utility_test_env.h"

namespace {

namespace fs = std::filesystem;
using hx::testing::ReadText;

// Runs the test in another working folder and goes back at the end.
class WorkingFolder {
 public:
  // The old folder is saved in the initialiser, before the body changes it, and the new one is
  // created first because entering a missing folder throws.
  explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::create_directories(folder);
    fs::current_path(folder);
  }
  ~WorkingFolder() { fs::current_path(previous_); }
  // A copy would restore the folder a second time when destroyed, perhaps in the middle of a test.
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path previous_;
};

class FileHelpersTest : public hx::testing::LuaUtilityTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because the next lines already use its Lua state.
    LuaUtilityTest::SetUp();
    lua().GetTable("_G").Set("Data", Data().string());
    // Keep serves both readers: a byte result carries its content in the field buffer, while a
    // plain string has no such field and is stored itself.
    Run("Read = {}  function Keep(name) return function(v) Read[name] = tostring(v.buffer or v) end end");
  }
  bool TasksIdle() { return CommonsTaskHosts::CoroutineBehaviour()->runningCoroutineCount() == 0; }
  // A function that never ran shows as "nil" and an empty file as "", so the two can be told
  // apart.
  std::string ReadOf(const std::string& name) { return Eval("Read['" + name + "']"); }
};

TEST_F(FileHelpersTest, WritersReplaceWholeFilesInsideTheDataFolderAndRefuseEveryPathThatLeavesIt) {
  Run("LuaUtilityFunction.WriteAllText('鱼 fish', Data .. '/deep/er/note.txt')");
  EXPECT_EQ(ReadText(Data() / "deep/er/note.txt"), "鱼 fish") << "both folders made, UTF-8 without a mark";
  Run("LuaUtilityFunction.WriteAllBytes(bytes.new('\\0\\1\\2\\3'), Data .. '/raw.bin')");
  Run("LuaUtilityFunction.WriteAllBytes('xy', Data .. '/raw.bin')");
  EXPECT_EQ(ReadText(Data() / "raw.bin"), "xy") << "the earlier, longer file is replaced";
  Run("LuaUtilityFunction.WriteAllText(nil, Data .. '/empty.txt')");
  EXPECT_TRUE(fs::exists(Data() / "empty.txt"));
  EXPECT_EQ(fs::file_size(Data() / "empty.txt"), 0u);

  // Normalising removes the "..", which leaves a plain absolute path beside the data folder.
  const fs::path outside = (Data() / "..").lexically_normal() / "outside.txt";
  lua().GetTable("_G").Set("Outside", outside.string());
  // The process id keeps the name apart from files of other runs that share the working folder.
  const std::string relative = "relative-" + std::to_string(::getpid()) + ".txt";
  lua().GetTable("_G").Set("Relative", relative);
  struct Refused {
    const char* call;
  };
  // The cases leave by one "..", by going one folder down and two up, by an absolute path and by a
  // relative one; the last stays inside but has a control character in its name.
  for (const Refused& c : {Refused{"WriteAllText('x', Data .. '/../outside.txt')"},
                           Refused{"WriteAllBytes('x', Data .. '/deep/../../outside.txt')"},
                           Refused{"WriteAllText('x', Outside)"}, Refused{"WriteAllBytes('x', Relative)"},
                           Refused{"WriteAllText('x', Data .. '/bad\\1name.txt')"}}) {
    engine::EngineLog::ClearRecent();
    EXPECT_EQ(ErrorOf(std::string("LuaUtilityFunction.") + c.call), "") << c.call << ": refused, not an error";
    EXPECT_EQ(CountLogged("refused"), 1u) << c.call;
  }
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(relative));

  // This is the registry's own message: nil is turned away while the arguments are matched, before
  // the helper runs.
  EXPECT_EQ(ErrorOf("LuaUtilityFunction.WriteAllBytes(nil, Data .. '/none.bin')"),
            "invalid arguments to method: LuaUtilityFunction.WriteAllBytes");
  // The path itself is allowed here, so the failure comes from the write and reaches the script as
  // an error instead of a logged refusal.
  fs::create_directories(Data() / "taken");
  EXPECT_NE(ErrorOf("LuaUtilityFunction.WriteAllText('x', Data .. '/taken')"), "") << "a folder in the way";
}

TEST_F(FileHelpersTest, ReadersCallTheirFunctionOnlyWithWhatTheFileHolds) {
  hx::testing::WriteText(Data() / "files/shoal.dat", "abc");
  hx::testing::WriteText(Data() / "files/empty.dat", "");
  Run(R"(
    LuaUtilityFunction.LoadFileBytes('Files/Shoal.dat', Keep('bytes'))  -- names are looked up lower-cased
    LuaUtilityFunction.LoadFileBytes('files/empty.dat', Keep('empty'))
    LuaUtilityFunction.LoadFileString('files/shoal.dat', Keep('text'))
    LuaUtilityFunction.LoadFileBytes('files/missing.dat', Keep('missing'))
    LuaUtilityFunction.LoadFileString('files/missing.dat', Keep('missingText'))
    LuaUtilityFunction.LoadFileBytes('files/shoal.dat', nil)
    LuaUtilityFunction.LoadFileBytes('files/shoal.dat', Std.Action_LuaByteDataBuffer(Keep('delegate')))
  )");
  // Clearing here limits the count of two at the end to the refusals of the next two calls.
  engine::EngineLog::ClearRecent();
  Run(R"(
    LuaUtilityFunction.LoadFileBytes('../outside.dat', Keep('up'))
    LuaUtilityFunction.LoadFileString('/etc/hostname', Keep('absolute'))
  )");
  // Results exist only once the coroutines have finished, so no check may come before this.
  ASSERT_TRUE(PumpUntil([&] { return TasksIdle(); }));
  EXPECT_EQ(ReadOf("bytes"), "abc");
  EXPECT_EQ(ReadOf("empty"), "") << "an empty file is a read";
  EXPECT_EQ(ReadOf("text"), "abc");
  EXPECT_EQ(ReadOf("delegate"), "abc");
  for (const char* none : {"missing", "missingText", "up", "absolute"}) EXPECT_EQ(ReadOf(none), "nil") << none;
  EXPECT_EQ(CountLogged("refused resource name"), 2u);
}

TEST_F(FileHelpersTest, AnEditorRunReadsTheTextFileAtOnceByItsByteOrderMark) {
  BaseConfig::dynamicLoad = false;
  // The editor's read starts from the current folder, so the test needs one of its own with an
  // Assets folder in it.
  WorkingFolder folder(world().root() / "editor");
  struct Encoded {
    std::string bytes;
    const char* text;
  };
  // Texts with embedded zeros are given their length, since a plain literal would end at the first
  // zero. Some literals are split because a following letter such as a would be read as part of
  // the hex escape.
  const Encoded cases[] = {
      {"\xEF\xBB\xBF" "abc", "abc"},
      {std::string("\xFF\xFE" "a\0\x7C\x9C", 6), "a鱼"},
      {std::string("\xFE\xFF\0a\x9C\x7C", 6), "a鱼"},
      {std::string("\xFF\xFE\0\0" "a\0\0\0", 8), "a"},
      {"\xE9\xB1\xBC plain", "鱼 plain"},
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
  };
  for (const Encoded& c : cases) {
    hx::testing::WriteText(fs::current_path() / "Assets/Texts/note.txt", c.bytes);
    // Clearing the entry first keeps the previous case's text from passing for this one's.
    Run("Read.text = nil  LuaUtilityFunction.LoadFileString('Texts/note.txt', Keep('text'))");
    EXPECT_EQ(ReadOf("text"), c.text) << "read before the call returns";
  }
  EXPECT_NE(ErrorOf("LuaUtilityFunction.LoadFileString('Texts/missing.txt', Keep('x'))"), "");
  EXPECT_NE(ErrorOf("LuaUtilityFunction.LoadFileString('Texts/note.txt', nil)").find("no function"), std::string::npos);
  engine::EngineLog::ClearRecent();
  // The path leads back to a file that exists, so the refusal is due to the ".." and not to a
  // missing file.
  EXPECT_EQ(ErrorOf("LuaUtilityFunction.LoadFileString('../Assets/Texts/note.txt', Keep('up'))"), "");
  EXPECT_EQ(ReadOf("up"), "nil");
  EXPECT_EQ(CountLogged("refused"), 1u);
}

}  // namespace
