/*
 * Feeds single list lines to the parser and compares what comes back. A wrong number of fields
 * must return false, while a bad length in a line of the right shape must throw, so the two
 * outcomes are tested apart. A last test passes in a version string that is already filled.
 */
#include "client/core/files/file_list_line.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

struct Parsed {
  bool ok = false;
  std::string file, md5, versionCode;
  int64_t length = 0;
};

Parsed Parse(const std::string& line) {
  Parsed p;
  p.ok = CommonVariableFileList::GetFileMD5(line, p.file, p.md5, p.length, p.versionCode);
  return p;
}

TEST(FileListLineTest, Table) {
  const std::string md5 = "0123456789abcdef0123456789abcdef";
  struct Case {
    std::string line;
    bool ok;
    std::string file, md5;
    int64_t length;
    std::string versionCode;
  };
  // 8589934592 is 2^33, more than 32 bits hold; 1099511627776 is 2^40, exactly kMaxListedLength,
  // and still accepted. The last row splits into five fields, one too many.
  const Case cases[] = {
      {"LoadResources/a.ast=" + md5 + "=1024", true, "LoadResources/a.ast", md5, 1024, ""},
      {"a.ast=" + md5 + "=1024=1.25.3", true, "a.ast", md5, 1024, "1.25.3"},
      {"  a b.ast \t=  " + md5 + " = 77 = 12 \r", true, "a b.ast", md5, 77, "12"},
      {"a.ast=" + md5 + "=0\r\n", true, "a.ast", md5, 0, ""},
      {"big.bin=" + md5 + "=8589934592", true, "big.bin", md5, 8589934592LL, ""},
      {"huge.bin=" + md5 + "=1099511627776", true, "huge.bin", md5, kMaxListedLength, ""},
      {"a.ast=" + md5, false, "", "", 0, ""},
      {"a.ast", false, "", "", 0, ""},
      {"", false, "", "", 0, ""},
      {"a=b=1=v=extra", false, "", "", 0, ""},
  };
  for (const auto& c : cases) {
    Parsed p = Parse(c.line);
    EXPECT_EQ(p.ok, c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(p.file, c.file) << c.line;
    EXPECT_EQ(p.md5, c.md5) << c.line;
    EXPECT_EQ(p.length, c.length) << c.line;
    EXPECT_EQ(p.versionCode, c.versionCode) << c.line;
  }
}

TEST(FileListLineTest, BadLengthRaisesAndLeavesOutputsAlone) {
  // Each line has three fields, so it gets as far as the length, even "a=m=" where that is empty.
  // 1099511627777 is one above the limit.
  for (const char* line : {"a=m=12x", "a=m=", "a=m=1.5", "a=m=99999999999999999999", "a=m=-1",
                           "a=m=-9223372036854775808", "a=m=1099511627777"}) {
    std::string file = "keep", md5 = "keep", version = "keep";
    int64_t length = 42;
    EXPECT_THROW(CommonVariableFileList::GetFileMD5(line, file, md5, length, version), std::invalid_argument) << line;
    EXPECT_EQ(file, "keep");
    EXPECT_EQ(length, 42);
  }
}

TEST(FileListLineTest, FourFieldsAfterThreeClearsVersionCode) {
  std::string file, md5, version = "old";
  int64_t length = 0;
  // A caller may reuse its strings from line to line; a three-field line must overwrite the old
  // version, not keep it.
  ASSERT_TRUE(CommonVariableFileList::GetFileMD5("a=m=1", file, md5, length, version));
  EXPECT_EQ(version, "");
}

}  // namespace
