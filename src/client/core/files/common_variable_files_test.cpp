/*
 * Runs the file helpers against real files and checks what is left on disk, since several of the
 * calls return nothing. Data() is the folder they may change, and world().root() supplies places
 * outside it where writes and deletions must have no effect. Failures are provoked for real, with
 * a lowered file-size limit, planted links and oversized files, and Logged tells which step
 * reported them. FilesUnder lists a whole tree, so leftovers such as temporary files show up too.
 */
#include "client/core/files/common_variable_files.h"

#include <csignal>
#include <sstream>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "client/testing/client_test_env.h"
#include "engine/web/tls_settings.h"

namespace {

namespace fs = std::filesystem;
using hx::testing::Logged;
using hx::testing::ReadText;
using hx::testing::WriteText;

ByteBuffer Buffer(const std::string& text) { return std::make_shared<std::vector<uint8_t>>(text.begin(), text.end()); }

// Lowers the process's file-size limit for one scope, so the next large write fails for real.
class FileSizeLimit {
 public:
  // Meant to live in a small block, since the limit holds for the whole process, the test's own
  // output files included.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error the code
    // under test can handle.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = saved_;
    // Only the soft limit is lowered: a process without privileges could not raise the hard limit
    // again afterwards.
    lower.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    // Put back after the limit, so no write can meet the lowered limit with the default action in
    // force.
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

class CommonVariableFilesTest : public hx::testing::ShellTest {
 protected:
  // Sorted because directory iteration has no fixed order, and relative to root so that expected
  // lists stay short. Folders are not listed and need their own checks.
  std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (e.is_regular_file()) names.push_back(fs::relative(e.path(), root).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CommonVariableFilesTest, CreateFileReplacesContentAndMakesFolders) {
  const std::string file = (Data() / "a/b/c.bin").string();
  EXPECT_TRUE(CommonVariable::CreateFile(file, Buffer("first content")));
  // Shorter than the first content, so a tail left over from overwriting in place would show.
  EXPECT_TRUE(CommonVariable::CreateFile(file, Buffer("2nd")));
  EXPECT_EQ(ReadText(file), "2nd");
  EXPECT_EQ(FilesUnder(Data() / "a"), std::vector<std::string>{"b/c.bin"});  // no temporary left behind

  EXPECT_FALSE(CommonVariable::CreateFile(file, Buffer("")));
  EXPECT_FALSE(CommonVariable::CreateFile(file, ByteBuffer()));
  EXPECT_FALSE(CommonVariable::CreateFile("", Buffer("x")));
  // The refused calls must not have emptied or removed the existing file.
  EXPECT_EQ(ReadText(file), "2nd");
}

TEST_F(CommonVariableFilesTest, FailedWriteLeavesTheOldFileIntact) {
  const std::string file = (Data() / "table.bin").string();
  ASSERT_TRUE(CommonVariable::CreateFile(file, Buffer("old content that must survive")));
  // Declared outside the block so that the checks run once the limit is lifted.
  bool created;
  {
    FileSizeLimit limit(4096);
    // 65536 bytes against a limit of 4096, so the write fails and not the opening of the file.
    created = CommonVariable::CreateFile(file, Buffer(std::string(64 * 1024, 'n')));
  }
  EXPECT_FALSE(created);
  EXPECT_EQ(ReadText(file), "old content that must survive");
  // "filename1" is logged by the write step, which shows that the path itself was accepted.
  EXPECT_TRUE(Logged("exception   in creat file .....filename1 ===" + file + "  , info = "));
  EXPECT_EQ(FilesUnder(Data()), std::vector<std::string>{"table.bin"});
}

TEST_F(CommonVariableFilesTest, WritesOutsideTheDataFolderAreRefused) {
  const fs::path outside = world().root() / "outside.txt";
  EXPECT_FALSE(CommonVariable::CreateFile(outside.string(), Buffer("x")));
  // "filename2" comes from the path step, so the refusal happened before any writing.
  EXPECT_TRUE(Logged("filename2 ===" + outside.string()));
  EXPECT_FALSE(CommonVariable::CreateFile(Data().string() + "../outside.txt", Buffer("x")));
  EXPECT_FALSE(CommonVariable::AddLineText(outside.string(), "x"));
  CommonVariable::Create(outside.string(), Buffer("xyz"), 0, 3);
  EXPECT_FALSE(fs::exists(outside));

  WriteText(outside, "keep");
  CommonVariable::DelFiles(world().root().string(), "*");
  CommonVariable::DelFolderAllFiles(world().root().string(), "*");
  // An empty `contains` and "*" match every file, so only the refusal of the folder keeps
  // outside.txt alive.
  CommonVariable::DelFolderAllFilesCondition(world().root().string(), "", "*");
  EXPECT_EQ(ReadText(outside), "keep");
  // These two calls throw on a refused path, where the deletions above log it and return.
  EXPECT_THROW(CommonVariable::CreateDirectory("/tmp/hx-not-allowed"), hx::UnsafePathError);
  EXPECT_THROW(CommonVariable::CopyFolder(Data().string(), world().root().string() + "/copy", "*"), hx::UnsafePathError);
}

TEST_F(CommonVariableFilesTest, PlantedLinksLeadNoWriteOutOfTheDataFolder) {
  const fs::path outside = world().root() / "outside";
  fs::create_directories(outside);
  WriteText(outside / "victim.txt", "keep");
  fs::create_symlink(outside / "victim.txt", Data() / "to-file.list");
  // Opening this with O_CREAT and following the link would create the target, although an
  // existence check through the link finds nothing.
  fs::create_symlink(outside / "created.txt", Data() / "dangling.list");  // nothing there yet
  // Here the link is a parent folder, which O_NOFOLLOW alone would not stop, as it looks at the
  // last path component only.
  fs::create_directory_symlink(outside, Data() / "to-folder");
  for (const char* name : {"to-file.list", "dangling.list", "to-folder/new.list"}) {
    SCOPED_TRACE(name);
    const std::string file = (Data() / name).string();
    EXPECT_FALSE(CommonVariable::AddLineText(file, "a=m=1"));
    EXPECT_FALSE(CommonVariable::CreateFile(file, Buffer("x")));
    // Create reports nothing, so its result shows only in the checks of the outside folder below.
    CommonVariable::Create(file, Buffer("xyz"), 0, 3);
  }
  EXPECT_EQ(ReadText(outside / "victim.txt"), "keep");
  EXPECT_EQ(FilesUnder(outside), std::vector<std::string>{"victim.txt"});
}

TEST_F(CommonVariableFilesTest, FilesReadWholeAreRefusedPastTheirLimit) {
  const fs::path file = Data() / "list.txt";
  WriteText(file, std::string(100, 'x'));
  // The limit is inclusive: 100 bytes pass at 100 and fail at 99.
  EXPECT_EQ(CommonVariable::GetStringByFileAtMost(file.string(), false, 100).size(), 100u);
  EXPECT_EQ(CommonVariable::GetStringByFileAtMost(file.string(), false, 99), "");
  EXPECT_EQ(CommonVariable::GetNormalBufferAtMost(file.string(), false, false, 99), nullptr);
  EXPECT_TRUE(Logged("GetNormalBuffer is error : file '" + file.string() + "' holds more than 99 bytes"));
  // The general limit is the one for bodies taken into memory.
  fs::resize_file(file, engine::Web::Settings().memoryBodyLimit + 1);
  // One byte over the general limit; resizing reaches that length without writing the content.
  EXPECT_EQ(CommonVariable::GetNormalBuffer(file.string(), false, false), nullptr);
}

TEST_F(CommonVariableFilesTest, CreateWritesTheSliceAndAddLineTextAppends) {
  const std::string file = (Data() / "pack/part.bin").string();
  // Four bytes from position 3 are '3' to '6'. The "pack" folder does not exist yet and is made by
  // the call.
  CommonVariable::Create(file, Buffer("0123456789"), 3, 4);
  EXPECT_EQ(ReadText(file), "3456");
  // 2 + 5 is 7, past the 4 bytes held, and the slice is refused whole, not shortened.
  CommonVariable::Create(file, Buffer("0123"), 2, 5);  // outside the buffer: nothing
  EXPECT_EQ(ReadText(file), "3456");

  const std::string list = (Data() / "downloaded.list").string();
  EXPECT_TRUE(CommonVariable::AddLineText(list, "a=m=1"));
  EXPECT_TRUE(CommonVariable::AddLineText(list, "表=m=2"));
  EXPECT_EQ(ReadText(list), "a=m=1\r\n表=m=2\r\n");
}

TEST_F(CommonVariableFilesTest, DelFolderAllFilesKeepsLogAndFolders) {
  for (const char* f : {"version.config", "Log/today.log", "LoadResources/a.ast", "LoadResources/Log/x.ast",
                        "LoadResources/table/t.csv", "deep/er/still.txt"}) {
    WriteText(Data() / f, "x");
  }
  CommonVariable::DelFolderAllFiles(Data().string(), "*");
  // A Log folder protects its files at any depth, not just directly below the data folder.
  EXPECT_EQ(FilesUnder(Data()), (std::vector<std::string>{"LoadResources/Log/x.ast", "Log/today.log"}));
  EXPECT_TRUE(fs::is_directory(Data() / "deep/er"));
  EXPECT_TRUE(fs::is_directory(Data() / "LoadResources/table"));
  // A missing folder must neither throw nor fail the test.
  CommonVariable::DelFolderAllFiles((Data() / "missing").string(), "*");
}

TEST_F(CommonVariableFilesTest, DeletionByPatternAndCondition) {
  for (const char* f : {"a.ast", "b.ast", "keep.ast", "c.txt", "sub/d.ast", "sub/x/e.ast", "sub/x/f.txt"}) {
    WriteText(Data() / f, "x");
  }
  // The files in "sub" match the pattern too but stay, because DelFiles does not descend.
  CommonVariable::DelFiles(Data().string(), "*.ast", std::vector<std::string>{"keep.ast"});
  EXPECT_EQ(FilesUnder(Data()), (std::vector<std::string>{"c.txt", "keep.ast", "sub/d.ast", "sub/x/e.ast", "sub/x/f.txt"}));
  // Both conditions must hold: sub/d.ast lacks "/x/" in its path and sub/x/f.txt fails the
  // pattern.
  CommonVariable::DelFolderAllFilesCondition(Data().string(), "/x/", "*.ast");
  EXPECT_EQ(FilesUnder(Data()), (std::vector<std::string>{"c.txt", "keep.ast", "sub/d.ast", "sub/x/f.txt"}));
}

TEST_F(CommonVariableFilesTest, CopyFolderCopiesMatchingFilesAndEverySubFolder) {
  const fs::path source = app().streamingAssetsPath();
  for (const char* f : {"a.ast", "b.txt", "sub/c.ast", "sub/d.txt", "sub/x/e.txt"}) WriteText(source / f, f);
  WriteText(Data() / "copy/a.ast", "old");
  CommonVariable::CopyFolder(source.string(), (Data() / "copy").string(), "*.ast");
  EXPECT_EQ(FilesUnder(Data() / "copy"), (std::vector<std::string>{"a.ast", "sub/c.ast"}));
  EXPECT_EQ(ReadText(Data() / "copy/a.ast"), "a.ast");
  // Its only file, e.txt, does not match, yet the folder is still created.
  EXPECT_TRUE(fs::is_directory(Data() / "copy/sub/x"));
  EXPECT_THROW(CommonVariable::CopyFolder((source / "none").string(), (Data() / "copy").string(), "*"),
               std::runtime_error);
}

TEST_F(CommonVariableFilesTest, ReadingHelpers) {
  const fs::path file = Data() / "t.et";
  // The byte 0xFF cannot occur in UTF-8 and becomes EF BF BD, while the valid two-byte letter
  // before it passes unchanged.
  WriteText(file, "caf\xc3\xa9 \xff!");
  EXPECT_EQ(CommonVariable::GetStringByFile(file.string(), false), "caf\xc3\xa9 \xef\xbf\xbd!");
  EXPECT_EQ(CommonVariable::GetNormalBuffer((Data() / "none").string(), false, false), nullptr);
  EXPECT_EQ(CommonVariable::GetStringByFile((Data() / "none").string(), false), "");
  EXPECT_EQ(CommonVariable::GetStringByBuffer(nullptr), "");

  // Scrambled on disk; read back plain on a phone.
  auto plain = Buffer("id,name\n1,fish\n");
  // A copy, because scrambling works in place and `plain` is needed for the comparison.
  auto scrambled = std::make_shared<std::vector<uint8_t>>(*plain);
  CommonVariable::SetDataPwd(scrambled, 0, static_cast<int32_t>(scrambled->size()), true);
  ASSERT_TRUE(CommonVariable::CreateFile(file.string(), scrambled));
  // Applying the scrambler a second time restores the bytes; makeAssets turns it on whatever the
  // platform.
  EXPECT_EQ(*CommonVariable::GetNormalBuffer(file.string(), true, true), *plain);
  // GetStringByFile passes makeAssets as false, so from here the platform alone has to turn
  // unscrambling on.
  app().set_platform(engine::RuntimePlatform::Android);
  EXPECT_EQ(CommonVariable::GetStringByFile(file.string(), true), "id,name\n1,fish\n");

  // The length 12 counts the zero (5 + 1 + 6); without it the string would end at "first".
  std::istringstream reader(std::string("first\0second", 12));
  EXPECT_EQ(CommonVariable::ReadString(reader), "first");
  // The second read starts after the zero, takes "second" and meets the end without finding a
  // terminator.
  EXPECT_THROW(CommonVariable::ReadString(reader), std::runtime_error);
}

TEST_F(CommonVariableFilesTest, GetBufferReadsTheTableFolder) {
  WriteText(Data() / "LoadResources/table/fish.txt", "rows");
  // The bare name is enough, as GetBuffer adds the table folder and the extension.
  auto buffer = CommonVariable::GetBuffer("fish");
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(std::string(buffer->begin(), buffer->end()), "rows");
}

TEST_F(CommonVariableFilesTest, Digests) {
  const fs::path file = Data() / "abc.bin";
  WriteText(file, "abc");
  std::string md5;
  // A value no file can have, so the 3 below must come from the call.
  int64_t length = -1;
  ASSERT_TRUE(CommonVariable::GetMD5HashFromFile(file.string(), md5, length));
  EXPECT_EQ(md5, "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(length, 3);
  EXPECT_FALSE(CommonVariable::GetMD5HashFromFile((Data() / "none").string(), md5, length));
  // A folder passes the existence test and fails while being digested, so this call logs and the
  // one for a missing file does not.
  EXPECT_FALSE(CommonVariable::GetMD5HashFromFile(Data().string(), md5, length));  // a folder: logged failure
  EXPECT_TRUE(Logged("GetMD5HashFromFile() fail,error:"));

  EXPECT_EQ(CommonVariable::GetMD5FromBytes({}), "d41d8cd98f00b204e9800998ecf8427e");
  std::istringstream stream("abc");
  // Moves the stream off its start; the digest must still cover all three bytes.
  stream.get();
  EXPECT_EQ(CommonVariable::GetMD5FromFileStream(&stream), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(CommonVariable::GetMD5FromFileStream(nullptr), "");
}

TEST_F(CommonVariableFilesTest, StackTraceHasTheHeaderAndFrames) {
  std::string trace = CommonVariable::GetStackTrace();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(trace.rfind("堆栈信息\r\n", 0), 0u);
  EXPECT_NE(trace.find("\r\n FileName : "), std::string::npos);
  EXPECT_NE(trace.find(" FileLineNumber : "), std::string::npos);
}

}  // namespace
