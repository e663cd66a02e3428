/*
 * Pins the Base64 text envelope of the DES cipher from two sides. Parameterised cases compare it
 * with the openssl command line in both directions, which keeps the expected values independent of
 * the code under test; fixed cases cover padding, key length, damaged input and bytes that are not
 * UTF-8. OpensslDes passes its input through a file in the caller's temporary folder, so that
 * folder must outlive the call.
 */
#include "client/core/ciphers/des_helper.h"

#include <gtest/gtest.h>

#include "client/core/crypto/base64.h"
#include "client/core/crypto/crypto_test_util.h"
#include "client/core/crypto/openssl_support.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"

namespace TemplatePlugins::Utility {
namespace {

using Crypto::testing::TempDir;
using Crypto::testing::WriteBytes;
using Crypto::testing::Bytes;
using Crypto::testing::HexOf;
using Crypto::testing::Shell;

constexpr const char* kKey = "hxTest01";

std::string OpensslDes(const TempDir& dir, const std::string& flags, const std::vector<uint8_t>& input) {
  WriteBytes(dir / "in", input);
  // The tool takes key and IV in hex, and both get the same bytes because the cipher under test
  // uses its key as the IV.
  std::string keyHex = HexOf(Bytes(kKey));
  // OpenSSL 3 keeps single DES in the legacy provider. Naming a provider stops the default one
  // from loading by itself, so both are named; -A keeps the Base64 on one line.
  return Shell("openssl enc -des-cbc " + flags + " -K " + keyHex + " -iv " + keyHex +
               " -base64 -A -provider legacy -provider default -in '" + (dir / "in") + "'");
}

// The text envelope must agree with the openssl command line both ways.
class DesEnvelopeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DesEnvelopeTest, MatchesOpensslBothWays) {
  TempDir dir;
  const std::string& text = GetParam();
  const std::string ours = DESHelper::EncodeString(text, kKey);
  EXPECT_EQ(ours, OpensslDes(dir, "-e", Bytes(text)));
  // PKCS#7 adds at least one byte: a text of 8 bytes gives (8 / 8 + 1) * 8 = 16 cipher bytes, and
  // those give (16 + 2) / 3 * 4 = 24 Base64 characters.
  const size_t cipherSize = (text.size() / 8 + 1) * 8;
  EXPECT_EQ(ours.size(), (cipherSize + 2) / 3 * 4);

  // openssl deciphers ours (its -base64 -A reads the text from the input file).
  const std::string theirsPlain = OpensslDes(dir, "-d", Bytes(ours));
  EXPECT_EQ(theirsPlain, text);
  EXPECT_EQ(DESHelper::DecodeString(ours, kKey), text);
  EXPECT_EQ(DESHelper::DecodeBytes(ours, kKey), Bytes(text));
  EXPECT_EQ(DESHelper::EncodeBytes(Bytes(text), kKey), ours);
  EXPECT_EQ(OstavEngineHelperFunc::EncryptDES(text, kKey), ours);
}

// The texts include an empty one, one exact block, multi-byte characters, and 1003 bytes that end
// inside a block.
INSTANTIATE_TEST_SUITE_P(Texts, DesEnvelopeTest,
                         ::testing::Values(std::string(), "8bytes!!", "method=errlog&msg=hello world",
                                           "钓鱼 — 渔获 🎣 é", std::string(1000, 'x') + "尾"));

TEST(DesHelperTest, EmptyTextIsOneBlockOfPadding) {
  const std::string s = DESHelper::EncodeString("", kKey);
  // The 8 padding bytes give (8 + 2) / 3 * 4 = 12 characters.
  EXPECT_EQ(s.size(), 12u);
  EXPECT_EQ(DESHelper::DecodeString(s, kKey), "");
}

TEST(DesHelperTest, DecodeSkipsWhiteSpaceInBase64) {
  std::string s = DESHelper::EncodeString("a longer text of several blocks", kKey);
  // The cut after 5 characters falls inside a Base64 group of four, the one after 12 between two
  // groups.
  std::string spaced = " " + s.substr(0, 5) + "\r\n" + s.substr(5, 7) + "\t " + s.substr(12) + "\n";
  EXPECT_EQ(DESHelper::DecodeString(spaced, kKey), "a longer text of several blocks");
}

TEST(DesHelperTest, InvalidUtf8PlaintextBecomesReplacementCharacter) {
  // 0xFF never occurs in UTF-8, and 0xE9 opens a three-byte sequence that "!" does not continue,
  // so each becomes its own U+FFFD and the "!" survives.
  std::string s = DESHelper::EncodeBytes({'o', 'k', 0xFF, 0xE9, '!'}, kKey);
  EXPECT_EQ(DESHelper::DecodeString(s, kKey), "ok\xEF\xBF\xBD\xEF\xBF\xBD!");
}

TEST(DesHelperTest, KeyMustBeEightAsciiCharacters) {
  for (const std::string key : {"", "1234567", "123456789", "1234567钓"}) {
    // "1234567钓" has 8 characters (the last one turns into "?") and is accepted, as an ASCII
    // encoder would take it; the others are refused without the key in the message.
    if (key == "1234567钓") {
      // This key is 10 bytes long in UTF-8, so the length must be counted after the conversion to
      // ASCII.
      EXPECT_EQ(DESHelper::EncodeString("x", key), DESHelper::EncodeString("x", "1234567?"));
      continue;
    }
    try {
      DESHelper::EncodeString("x", key);
      ADD_FAILURE() << "accepted key of " << key.size() << " bytes";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "the DES key must be 8 ASCII characters");
    }
    // The text is valid Base64 of one whole block, so only the key can cause this exception type.
    EXPECT_THROW(DESHelper::DecodeString("AAAAAAAAAAA=", key), std::invalid_argument);
  }
}

TEST(DesHelperTest, BadCiphertextIsAnError) {
  struct Case {
    std::string input;
    bool base64Error;
  };
  // A wrong key can still yield valid padding by chance, about once in 256 tries, so text and keys
  // are fixed to make the failure repeatable.
  const std::string wrongKeyCipher = DESHelper::EncodeString("some text to hide", "otherKey");
  // The first four inputs fail in the Base64 step: a short group, foreign characters, a padding
  // sign too early, and data after the padding.
  for (const Case& c : std::vector<Case>{{"abc", true},
                                          {"@@@@", true},
                                          {"ab=c", true},
                                          {"YQ==YQ==", true},
                                          {"AAAA", false},           // 3 bytes: not a whole block
                                          {"AAAAAAAAAAA=", false},   // one block, bad padding
                                          {wrongKeyCipher, false}}) {  // fixed text whose padding fails
    SCOPED_TRACE(c.input);
    if (c.base64Error) {
      EXPECT_THROW(DESHelper::DecodeString(c.input, kKey), std::invalid_argument);
    } else {
      EXPECT_THROW(DESHelper::DecodeBytes(c.input, kKey), Crypto::CryptoError);
    }
  }
}

TEST(Base64Test, Rfc4648Vectors) {
  // The lengths cover all three remainders modulo 3, hence none, one and two padding signs.
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Crypto::Base64::Encode(Bytes(plain)), encoded);
    EXPECT_EQ(Crypto::Base64::Decode(encoded), Bytes(plain));
  }
}

}  // namespace
}  // namespace TemplatePlugins::Utility
