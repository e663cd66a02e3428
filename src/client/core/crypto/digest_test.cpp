/*
 * Checks digests against independent results: fixed MD5 values for text helpers and the md5sum
 * tool for files. The text cases cover UTF-8 and UTF-16 input and the different letter cases and
 * return types of the helpers. The file cases aim at the edges of the read buffer and at paths
 * that must be refused. A last test covers the replacement of broken UTF-8.
 */
#include "client/core/crypto/digest.h"

#include <gtest/gtest.h>

#include "client/core/crypto/crypto_test_util.h"
#include "client/core/crypto/utf_text.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"

namespace TemplatePlugins::Utility {
namespace {

using Crypto::testing::TempDir;
using Crypto::testing::WriteBytes;
using Crypto::testing::Bytes;
using Crypto::testing::RandomBytes;
using Crypto::testing::Shell;
using Crypto::Digest;

TEST(OstavEngineHelperFuncDigestTest, Md5FormsAndCases) {
  struct Case {
    std::string text;
    std::string utf8Upper;
    std::string utf16Upper;
  };
  const std::vector<Case> cases = {
      {"", "D41D8CD98F00B204E9800998ECF8427E", "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72", "CE1473CF80C6B3FDA8E3DFC006ADC315"},
      // A character outside the basic plane goes through as a surrogate pair.
      {"钓鱼🎣", "BA1E3A33A81FFFB96732C81964516063", "8A8B96031D0D1C74EBCE81404BD9F5B2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string lower = c.utf8Upper;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(OstavEngineHelperFunc::GetMD5Raw(c.text), c.utf8Upper);
    // The overloads differ in more than their input: text gives the upper-case digits as bytes,
    // while the byte vector in the next check gives a lower-case string.
    EXPECT_EQ(OstavEngineHelperFunc::GetMD5(c.text), Bytes(c.utf8Upper));
    EXPECT_EQ(OstavEngineHelperFunc::GetMD5(Bytes(c.text)), lower);
    EXPECT_EQ(OstavEngineHelperFunc::GetMD5UnicodeRaw(c.text), c.utf16Upper);
    EXPECT_EQ(OstavEngineHelperFunc::GetMD5Unicode(c.text), Bytes(c.utf16Upper));
  }
}

TEST(DigestTest, FileMd5MatchesMd5sumAcrossBufferBoundaries) {
  TempDir dir;
  // The sizes are an empty file, exactly one buffer, and two full buffers with a tail of 123
  // bytes.
  for (size_t size : {size_t{0}, Digest::kFileBufferSize, 2 * Digest::kFileBufferSize + 123}) {
    SCOPED_TRACE(size);
    const std::string path = dir / ("f" + std::to_string(size));
    WriteBytes(path, RandomBytes(size, static_cast<uint32_t>(size)));
    const auto result = Digest::Md5OfFile(path);
    EXPECT_EQ(result.length, static_cast<int64_t>(size));
    // md5sum prints the 32 digits first and then the file name, so only the start is compared.
    EXPECT_EQ(result.md5, Shell("md5sum '" + path + "'").substr(0, 32));
  }
}

TEST(DigestTest, FileMd5OfMissingOrNonRegularFileThrows) {
  TempDir dir;
  EXPECT_THROW(Digest::Md5OfFile(dir / "missing"), std::runtime_error);
  // On Linux a directory can be opened read-only, so this case depends on the regular-file check
  // rather than on open failing.
  EXPECT_THROW(Digest::Md5OfFile(dir.path()), std::runtime_error);
}

TEST(UtfTextTest, IllFormedSequencesAreReplaced) {
  // The number of replacements matters. E9 92 is a valid start of a longer sequence and counts
  // once, but A0 cannot follow ED and C0 can never lead, so in those cases each byte is replaced
  // separately.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "plain"},
      {"\xE9t\xE9", "\xEF\xBF\xBDt\xEF\xBF\xBD"},      // Latin-1 bytes
      {"a\xE9\x92", "a\xEF\xBF\xBD"},                  // truncated 3-byte sequence: one replacement
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},        // overlong
      {"钓🎣", "钓🎣"},
  };
  for (const auto& [in, want] : cases) {
    EXPECT_EQ(Crypto::UtfText::FromUtf8Lossy(Bytes(in)), want) << in;
  }
}

}  // namespace
}  // namespace TemplatePlugins::Utility
