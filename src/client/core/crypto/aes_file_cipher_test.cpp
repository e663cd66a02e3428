/*
 * Tests the encrypted file format from both sides: files built with command-line tools are read by
 * our code, and our files are read by openssl. Most checks go through DESHelper, while
 * AesFileCipher is called directly for the key. Damaged files come from two sources, either a good
 * file cut or altered, or a container built around a chosen plaintext by Layout and
 * WriteContainer. Each of them must end in the kind of error its case names. The shared password
 * and tag make the files of the different helpers interchangeable.
 */
#include "client/core/crypto/aes_file_cipher.h"

#include <gtest/gtest.h>

#include "client/core/crypto/crypto_test_util.h"
#include "client/core/ciphers/des_helper.h"
#include "client/core/crypto/openssl_support.h"

namespace TemplatePlugins::Utility {
namespace {

namespace fs = std::filesystem;
using Crypto::testing::TempDir;
using Crypto::testing::WriteBytes;
using Crypto::testing::ReadBytes;
using Crypto::testing::Bytes;
using Crypto::testing::RandomBytes;
using Crypto::testing::HexOf;
using Crypto::testing::Shell;
using Crypto::AesFileCipher;

constexpr const char* kPassword = "qwerty";
constexpr uint64_t kTag = 0xF00DFACE12345678ull;
const FileCipherFormat kFormat{kTag};

constexpr const char* kSaltHex = "000102030405060708090a0b0c0d0e0f";
constexpr const char* kIvHex = "f0e1d2c3b4a5968778695a4b3c2d1e0f";

// Takes two digits per byte; a single digit left at the end is ignored.
std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::vector<uint8_t> Le64(uint64_t v) {
  std::vector<uint8_t> out(8);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
  return out;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) { to.insert(to.end(), more.begin(), more.end()); }

std::vector<uint8_t> Sha256(const std::vector<uint8_t>& data) {
  auto d = Crypto::Digest::Sha256(data);
  return {d.begin(), d.end()};
}

// The plaintext layout: length, tag, data, digest of the data.
std::vector<uint8_t> Layout(int64_t length, uint64_t tag, const std::vector<uint8_t>& data,
                            const std::vector<uint8_t>& digest) {
  // Length and digest are passed apart from the data, so that a case can make them disagree with
  // it.
  std::vector<uint8_t> plain = Le64(static_cast<uint64_t>(length));
  Append(plain, Le64(tag));
  Append(plain, data);
  Append(plain, digest);
  return plain;
}

// Writes an arbitrary plaintext in the container (salt, IV, AES-256-CBC) with the real key,
// so the reader's checks on the fields can be reached. Without padding the plaintext must fill whole
// blocks and brings its own (possibly broken) padding.
void WriteContainer(const std::string& path, const std::vector<uint8_t>& plain, bool pad = true) {
  const std::vector<uint8_t> salt = FromHex(kSaltHex), iv = FromHex(kIvHex);
  auto key = AesFileCipher::DeriveKey(kPassword, std::span<const uint8_t, 16>(salt.data(), 16));
  auto cipher = Crypto::OpenSsl::FetchCipher("AES-256-CBC");
  auto ctx = Crypto::OpenSsl::NewCipherCtx();
  // A failed ASSERT leaves only this function, not the calling test, which then goes on with
  // whatever file is at the path.
  ASSERT_EQ(EVP_EncryptInit_ex2(ctx.get(), cipher.get(), key.data(), iv.data(), nullptr), 1);
  // Without padding, the final call below fails unless the plaintext is a multiple of 16 bytes, so
  // a miscounted case is reported here.
  if (!pad) EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  std::vector<uint8_t> out = salt;
  Append(out, iv);
  // The extra 16 bytes leave room for a whole block of padding.
  std::vector<uint8_t> buf(plain.size() + 16);
  int n = 0, m = 0;
  ASSERT_EQ(EVP_EncryptUpdate(ctx.get(), buf.data(), &n, plain.data(), static_cast<int>(plain.size())), 1);
  ASSERT_EQ(EVP_EncryptFinal_ex(ctx.get(), buf.data() + n, &m), 1);
  buf.resize(static_cast<size_t>(n + m));
  Append(out, buf);
  WriteBytes(path, out);
}

// Files made entirely by the command line: key by a loop of `openssl dgst` (made once at build time by
// testdata/make_openssl_key.sh from kPassword and kSaltHex), layout by python3, cipher by `openssl enc`.
class OpensslMadeFileTest : public ::testing::Test {
 protected:
  // Runs once for the suite. The first 64 characters are the 32 key bytes in hex, and the cut
  // drops a line end after them. The salt file is copied because the shell command in MakeFile
  // puts it at the front of each container.
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>();
    const std::string keyDir = HX_OPENSSL_KEY_DIR;
    const auto keyText = ReadBytes(keyDir + "/key.hex");
    keyHex_ = std::string(keyText.begin(), keyText.end()).substr(0, 64);
    std::filesystem::copy_file(keyDir + "/salt", *dir_ / "salt");
  }
  static void TearDownTestSuite() { dir_.reset(); }

  // Each call overwrites data, plain and file.enc, so a returned file must be used before the next
  // call. The struct format '<qQ' packs a signed and an unsigned 64-bit little-endian number
  // without gaps. The subshell then joins salt, IV and ciphertext in the order of the format;
  // given a raw key by -K, openssl writes no header of its own.
  static std::string MakeFile(const std::vector<uint8_t>& data, uint64_t tag) {
    const std::string d = dir_->path().string();
    WriteBytes(*dir_ / "data", data);
    Shell("cd '" + d + "' && python3 -c \"import struct,hashlib,sys; d=open('data','rb').read(); "
          "sys.stdout.buffer.write(struct.pack('<qQ',len(d)," + std::to_string(tag) +
          ")+d+hashlib.sha256(d).digest())\" > plain && (cat salt; printf '%s' " + kIvHex +
          " | xxd -r -p; openssl enc -aes-256-cbc -K " + keyHex_ + " -iv " + kIvHex + " -in plain) > file.enc");
    return *dir_ / "file.enc";
  }

  // Static because the suite's set-up and MakeFile run without a fixture object.
  static inline std::unique_ptr<TempDir> dir_;
  static inline std::string keyHex_;
};

// Compares with a key that was not made by DeriveKey, so a change to the round count or to the
// order of password and salt fails here even if our own round trips still pass.
TEST_F(OpensslMadeFileTest, KeyDerivationMatchesShellLoop) {
  const auto salt = FromHex(kSaltHex);
  auto key = AesFileCipher::DeriveKey(kPassword, std::span<const uint8_t, 16>(salt.data(), 16));
  EXPECT_EQ(HexOf({key.begin(), key.end()}), keyHex_);
}

TEST_F(OpensslMadeFileTest, DecryptsDataOfChunkBoundarySizes) {
  // 0: empty result; exactly one chunk; chunks plus a remainder.
  for (size_t size : {size_t{0}, size_t{DESHelper::BUFFER_SIZE}, size_t{2 * DESHelper::BUFFER_SIZE + 77}}) {
    SCOPED_TRACE(size);
    const auto data = RandomBytes(size, static_cast<uint32_t>(size) + 1);
    const std::string file = MakeFile(data, kTag);
    EXPECT_EQ(DESHelper::DecryptFile2Stream(file, kPassword, kFormat), data);
  }
}

TEST_F(OpensslMadeFileTest, OurFileDecryptsWithOpenssl) {
  TempDir dir;
  const auto data = RandomBytes(5000, 9);
  WriteBytes(dir / "plain", data);
  DESHelper::EncryptFile(dir / "plain", dir / "enc", kPassword, kFormat);
  const auto enc = ReadBytes(dir / "enc");
  ASSERT_GE(enc.size(), 32u);
  const std::vector<uint8_t> salt(enc.begin(), enc.begin() + 16), iv(enc.begin() + 16, enc.begin() + 32);
  auto key = AesFileCipher::DeriveKey(kPassword, std::span<const uint8_t, 16>(salt.data(), 16));
  // tail -c +33 starts at the 33rd byte, just past the 32 bytes of salt and IV. openssl strips the
  // padding, so what remains is the bare layout: 16 + 5000 + 32 = 5048 bytes out of 5056
  // deciphered.
  Shell("tail -c +33 '" + (dir / "enc") + "' | openssl enc -d -aes-256-cbc -K " + HexOf({key.begin(), key.end()}) +
        " -iv " + HexOf(iv) + " > '" + (dir / "layout") + "'");
  EXPECT_EQ(ReadBytes(dir / "layout"), Layout(5000, kTag, data, Sha256(data)));
}

// GoogleTest builds a new fixture for each test, so no test sees the files of another.
class FileCipherTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(FileCipherTest, RoundTripUsesFreshSaltAndIv) {
  const auto data = RandomBytes(3 * DESHelper::BUFFER_SIZE + 5, 3);
  WriteBytes(dir_ / "plain", data);
  DESHelper::EncryptFile(dir_ / "plain", dir_ / "a", kPassword, kFormat);
  DESHelper::EncryptFile(dir_ / "plain", dir_ / "b", kPassword, kFormat);
  const auto a = ReadBytes(dir_ / "a"), b = ReadBytes(dir_ / "b");
  // The first 32 bytes are salt and IV; equal ones would mean that the same password gave the same
  // key stream start for both files.
  EXPECT_NE(std::vector<uint8_t>(a.begin(), a.begin() + 32), std::vector<uint8_t>(b.begin(), b.begin() + 32));
  EXPECT_EQ(DESHelper::DecryptFile2Stream(dir_ / "a", kPassword, kFormat), data);
  DESHelper::DecryptFile2File(dir_ / "b", dir_ / "out", kPassword, kFormat);
  EXPECT_EQ(ReadBytes(dir_ / "out"), data);
}

TEST_F(FileCipherTest, DecryptOntoLongerFileLeavesExactlyTheData) {
  WriteBytes(dir_ / "plain", Bytes("short"));
  DESHelper::EncryptFile(dir_ / "plain", dir_ / "enc", kPassword, kFormat);
  // The old content is far longer than the five bytes to come, so writing over it without cutting
  // the rest would leave a tail of 'o'.
  WriteBytes(dir_ / "out", std::vector<uint8_t>(10000, 'o'));
  DESHelper::DecryptFile2File(dir_ / "enc", dir_ / "out", kPassword, kFormat);
  EXPECT_EQ(ReadBytes(dir_ / "out"), Bytes("short"));
}

TEST_F(FileCipherTest, DamagedInputLeavesOutputUntouchedAndNoTemporaryFile) {
  WriteBytes(dir_ / "plain", Bytes("payload"));
  // The password is right and only the tag differs by one, so the failure comes from the tag
  // check, before any data is delivered.
  DESHelper::EncryptFile(dir_ / "plain", dir_ / "enc", kPassword, FileCipherFormat{kTag + 1});
  WriteBytes(dir_ / "out", Bytes("old content"));
  EXPECT_THROW(DESHelper::DecryptFile2File(dir_ / "enc", dir_ / "out", kPassword, kFormat), DESHelpException);
  EXPECT_EQ(ReadBytes(dir_ / "out"), Bytes("old content"));
  // The three entries are plain, enc and out; a fourth would be a temporary file left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 3);
}

TEST_F(FileCipherTest, FolderRoundTripSkipsSubFoldersAndJoinsPaths) {
  fs::create_directories(dir_.path() / "in" / "sub");
  WriteBytes(dir_ / "in/one.bytes", Bytes("first"));
  // At 200000 bytes this file needs two chunks, 131072 and 68928, while the other fits in one.
  WriteBytes(dir_ / "in/two.bytes", RandomBytes(200000, 2));
  WriteBytes(dir_ / "in/sub/deep.bytes", Bytes("not listed"));
  // Output folders without a trailing separator still receive the files.
  DESHelper::EncryptFiles(dir_ / "in", dir_ / "enc", kPassword, kFormat);
  // Neither new nor new/out exists yet, so this also covers creating nested output folders.
  DESHelper::DecryptFiles(dir_ / "enc", dir_ / "new/out", kPassword, kFormat);
  EXPECT_EQ(ReadBytes(dir_ / "new/out/one.bytes"), Bytes("first"));
  EXPECT_EQ(ReadBytes(dir_ / "new/out/two.bytes"), RandomBytes(200000, 2));
  EXPECT_FALSE(fs::exists(dir_ / "enc/sub"));
  EXPECT_FALSE(fs::exists(dir_ / "new/out/deep.bytes"));
}

TEST_F(FileCipherTest, FolderInPlaceTouchesEachFileOnce) {
  fs::create_directories(dir_.path() / "in");
  for (int i = 0; i < 20; ++i) WriteBytes(dir_ / ("in/f" + std::to_string(i)), Bytes("data " + std::to_string(i)));
  // Input and output folder are the same. If the listing picked up files it had just written, some
  // would be enciphered twice and a single decryption would not bring the text back.
  DESHelper::EncryptFiles(dir_ / "in", dir_ / "in", kPassword, kFormat);
  DESHelper::DecryptFiles(dir_ / "in", dir_ / "in", kPassword, kFormat);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ReadBytes(dir_ / ("in/f" + std::to_string(i))), Bytes("data " + std::to_string(i)));
  // Twenty entries mean that no file was lost and no temporary one remains.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path() / "in"), fs::directory_iterator()), 20);
}

TEST_F(FileCipherTest, DecryptFilesStopsAtFirstBadFile) {
  fs::create_directories(dir_.path() / "enc");
  // The text has 51 bytes, which leaves 19 after the 32-byte header: not a whole number of blocks,
  // so it is refused before any deciphering.
  WriteBytes(dir_ / "enc/bad", Bytes("not encrypted at all, and long enough for a header!"));
  EXPECT_THROW(DESHelper::DecryptFiles(dir_ / "enc", dir_ / "out", kPassword, kFormat), std::runtime_error);
  // The output folder is there although the first file failed, but nothing stands under that
  // file's name.
  EXPECT_TRUE(fs::is_directory(dir_ / "out"));
  EXPECT_FALSE(fs::exists(dir_ / "out/bad"));
}

// Corrupted and SizeMismatch are the two DESHelpException texts, Cipher is a CryptoError, and
// Other is a std::runtime_error caught by neither of those handlers.
enum class Expect { Corrupted, SizeMismatch, Cipher, Other };

struct BadCase {
  std::string name;
  std::function<void(const std::string& path)> make;
  Expect expect;
};

// Every damaged or hostile input ends in a clean error with the expected text.
TEST_F(FileCipherTest, BadInputGivesTheErrorTextsAndNoCrash) {
  // 300048 plaintext bytes are exactly 18753 blocks, so the padding takes a block of its own.
  // Cutting 32 bytes from the file therefore removes the padding block and half of the digest,
  // while the data stays whole.
  const auto data = RandomBytes(300000, 5);  // 16 + L + 32 is a whole number of blocks
  WriteBytes(dir_ / "plain", data);
  DESHelper::EncryptFile(dir_ / "plain", dir_ / "good", kPassword, kFormat);
  const auto good = ReadBytes(dir_ / "good");
  auto truncated = [&good](size_t size) {
    return [&good, size](const std::string& p) { WriteBytes(p, {good.begin(), good.begin() + static_cast<long>(size)}); };
  };
  // Captures by value, since the arguments are gone by the time the returned function runs.
  auto layout = [](int64_t length, uint64_t tag, std::vector<uint8_t> d, std::vector<uint8_t> digest) {
    return [=](const std::string& p) { WriteContainer(p, Layout(length, tag, d, digest)); };
  };
  const auto small = Bytes("small data");
  // The layout is 16 + 16 + 32 = 64 bytes, so the digest is complete before the padding block is
  // looked at. Only the extra one-byte read at the end of Decrypt reaches it, and these cases fail
  // if that read is removed.
  const auto block = Bytes("sixteen bytes!!!");  // its layout fills whole blocks: the last block is all padding
  // The layout of `d` followed by `tail`, enciphered as it stands (no padding added).
  auto unpadded = [](std::vector<uint8_t> d, std::vector<uint8_t> tail) {
    return [=](const std::string& p) {
      auto plain = Layout(static_cast<int64_t>(d.size()), kTag, d, Sha256(d));
      Append(plain, tail);
      WriteContainer(p, plain, false);
    };
  };
  // In CBC a flipped ciphertext bit garbles its own block and flips one bit in the next. Byte 32 +
  // 1600 starts block 100, well inside the data, so fields and padding stay sound and the digest
  // has to catch it.
  auto flipped = [&good](size_t at) {
    return [&good, at](const std::string& p) {
      auto copy = good;
      copy[at] ^= 0x01;
      WriteBytes(p, copy);
    };
  };

  // Worked sizes: 6400 cipher bytes leave at most 6383 after the fields, too few for 300000, hence
  // the size mismatch. The small layout has 10 data bytes and is 58 long, so unpadded tails of 38,
  // 22 and 6 bytes fill whole blocks. The first ends in a valid block of sixteens and the second
  // in a valid 2, 2, so their padding passes and the bytes left after the digest give the error.
  // The third ends in 7 but lacks seven sevens; 0x11 exceeds the block size and 0 is no padding
  // length.
  const std::vector<BadCase> cases = {
      {"empty file", truncated(0), Expect::Other},
      {"inside the salt", truncated(20), Expect::Other},
      {"header only", truncated(32), Expect::Cipher},
      {"inside a block", truncated(32 + 16 * 40 + 7), Expect::Cipher},
      {"block boundary inside the data", truncated(32 + 16 * 400), Expect::SizeMismatch},
      {"digest cut off", truncated(good.size() - 32), Expect::Corrupted},
      {"wrong tag", layout(static_cast<int64_t>(small.size()), kTag ^ 1, small, Sha256(small)), Expect::Corrupted},
      {"absurd length", layout(int64_t{1} << 62, kTag, small, Sha256(small)), Expect::SizeMismatch},
      {"negative length", layout(-1, kTag, small, Sha256(small)), Expect::SizeMismatch},
      // Room for the data by the file size, none for the digest.
      {"length one past the data", layout(static_cast<int64_t>(small.size()) + 1, kTag, small, {}), Expect::Corrupted},
      {"data without digest", layout(static_cast<int64_t>(small.size()), kTag, small, {}), Expect::Corrupted},
      {"wrong digest", layout(static_cast<int64_t>(small.size()), kTag, small, Sha256(Bytes("other"))), Expect::Corrupted},
      {"ciphertext byte flipped", flipped(32 + 16 * 100), Expect::Corrupted},
      // The file must end where its layout says: nothing after the digest, and sound padding.
      {"a block after the digest", unpadded(small, {6, 6, 6, 6, 6, 6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                             16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16}),
       Expect::Corrupted},
      {"bytes after the digest", unpadded(small, {0xAA, 0xBB, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02,
                                           0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02}),
       Expect::Corrupted},
      {"broken padding", unpadded(small, {5, 5, 5, 5, 5, 7}), Expect::Cipher},
      {"broken final padding block", unpadded(block, std::vector<uint8_t>(16, 0x11)), Expect::Cipher},
      {"final padding block of zeros", unpadded(block, std::vector<uint8_t>(16, 0)), Expect::Cipher},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ / "bad";
    c.make(path);
    // The general handler stands last so that it does not take a CryptoError for Other.
    // ADD_FAILURE does not stop the test, so the remaining cases still run.
    try {
      DESHelper::DecryptFile2Stream(path, kPassword, kFormat);
      ADD_FAILURE() << "accepted";
    } catch (const DESHelpException& e) {
      EXPECT_STREQ(e.what(), c.expect == Expect::Corrupted ? "文件被破坏" : "文件大小不匹配");
      // The text comparison alone treats everything but Corrupted as a size mismatch; this line
      // rejects a DESHelpException where Cipher or Other was expected.
      EXPECT_TRUE(c.expect == Expect::Corrupted || c.expect == Expect::SizeMismatch) << e.what();
    } catch (const Crypto::CryptoError& e) {
      EXPECT_EQ(c.expect, Expect::Cipher) << e.what();
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(c.expect, Expect::Other) << e.what();
    }
  }
}

TEST_F(FileCipherTest, WrongPasswordAndMissingFile) {
  WriteBytes(dir_ / "plain", RandomBytes(1000, 1));
  DESHelper::EncryptFile(dir_ / "plain", dir_ / "enc", kPassword, kFormat);
  try {
    // The wrong key spoils the first block, so the tag check fails before the padding is reached,
    // and the text is the same as for a damaged file.
    DESHelper::DecryptFile2Stream(dir_ / "enc", "qwertz", kFormat);
    ADD_FAILURE() << "wrong password accepted";
  } catch (const DESHelpException& e) {
    EXPECT_STREQ(e.what(), "文件被破坏");
  }
  try {
    DESHelper::DecryptFile2Stream(dir_ / "missing", kPassword, kFormat);
    ADD_FAILURE() << "missing file accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Could not find file '" + (dir_ / "missing") + "'");
  }
  EXPECT_THROW(DESHelper::EncryptFile(dir_ / "missing", dir_ / "x", kPassword, kFormat), std::runtime_error);
  // Encrypt opens its input before it creates the output, so a missing input leaves nothing
  // behind.
  EXPECT_FALSE(fs::exists(dir_ / "x"));
}

}  // namespace
}  // namespace TemplatePlugins::Utility
