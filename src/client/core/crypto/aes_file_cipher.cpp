/*
 * Encrypts and decrypts password-protected files as a stream, holding about one chunk in memory at
 * a time. Both directions derive the key from the password and the salt in the clear header, then
 * pass the length, tag, data and digest through one CBC context in that order. Decrypt pulls
 * plaintext through AesCbcReader, checking the fields before it hands out data, and the digest and
 * padding after it. Encrypt pushes the same sequence through AesCbcWriter, whose Finish must come
 * before the output is committed.
 */
#include "client/core/crypto/aes_file_cipher.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "client/core/crypto/des_help_exception.h"
#include "client/core/crypto/file_io.h"
#include "client/core/crypto/openssl_support.h"

namespace TemplatePlugins::Utility::Crypto {

namespace {

constexpr const char* kCorrupted = "文件被破坏";
constexpr const char* kSizeMismatch = "文件大小不匹配";
constexpr size_t kBlock = 16;
constexpr size_t kDigestSize = 32;

// Overwrites key material when it goes out of scope.
template <size_t N>
struct WipedBytes {
  std::array<uint8_t, N> bytes{};
  // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is about to
  // die.
  ~WipedBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Shifting fixes the byte order whatever the host's own: 0x0102 is stored as 02 01 followed by six
// zero bytes.
void PutLe64(uint8_t* out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Starts at the highest byte, in[7], so each shift moves the earlier bytes up and in[0] ends
// lowest.
uint64_t GetLe64(const uint8_t* in) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | in[i];
  return v;
}

// Padding stays at OpenSSL's default, PKCS#7, which the size checks in Decrypt count on. The
// context keeps its own reference to the fetched cipher, so the local handle may go at return.
CipherCtxPtr NewAesContext(const Sha256Value& key, std::span<const uint8_t> iv, bool encrypt) {
  CipherPtr cipher = OpenSsl::FetchCipher("AES-256-CBC");
  CipherCtxPtr ctx = OpenSsl::NewCipherCtx();
  if (EVP_CipherInit_ex2(ctx.get(), cipher.get(), key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
    OpenSsl::Fail("AES init failed");
  return ctx;
}

// The plaintext of the ciphertext that follows the header, read like a stream: deciphered one
// file chunk at a time; the padding is checked when the file ends.
class AesCbcReader {
 public:
  // The file must already stand just past the header. The output buffer has one block more than
  // the input, since an update can also release a block held back from the previous one.
  AesCbcReader(InputFile& file, CipherCtxPtr ctx)
      : file_(file), ctx_(std::move(ctx)), in_(AesFileCipher::kChunkSize), out_(AesFileCipher::kChunkSize + kBlock) {}

  // Fills dst unless the plaintext ends first; returns the count delivered.
  size_t ReadFull(std::span<uint8_t> dst) {
    size_t total = 0;
    while (total < dst.size()) {
      // A refill may deliver nothing without being the end: OpenSSL holds back the last full block
      // while decrypting with padding, so 16 bytes read first give 0 bytes out. Only finished_
      // ends the loop.
      if (pos_ == len_) {
        if (finished_) break;
        Refill();
        continue;
      }
      size_t n = std::min(dst.size() - total, len_ - pos_);
      std::copy_n(out_.data() + pos_, n, dst.data() + total);
      pos_ += n;
      total += n;
    }
    return total;
  }

 private:
  void Refill() {
    pos_ = len_ = 0;
    int produced = 0;
    size_t n = file_.Read(in_);
    if (n == 0) {
      // At the end of the file the held-back block is released without its 1 to 16 padding bytes;
      // a block that is all padding gives 0 bytes.
      if (EVP_DecryptFinal_ex(ctx_.get(), out_.data(), &produced) != 1)
        OpenSsl::Fail("the encrypted file cannot be deciphered (bad padding: wrong password or damaged file)");
      finished_ = true;
    } else if (EVP_DecryptUpdate(ctx_.get(), out_.data(), &produced, in_.data(), static_cast<int>(n)) != 1) {
      OpenSsl::Fail("the encrypted file cannot be deciphered");
    }
    len_ = static_cast<size_t>(produced);
  }

  // Held by reference, so the file must outlive the reader.
  InputFile& file_;
  CipherCtxPtr ctx_;
  std::vector<uint8_t> in_;
  std::vector<uint8_t> out_;
  size_t pos_ = 0;
  size_t len_ = 0;
  bool finished_ = false;
};

// Streams ciphertext into the output file.
class AesCbcWriter {
 public:
  AesCbcWriter(AtomicOutputFile& out, CipherCtxPtr ctx) : out_(out), ctx_(std::move(ctx)) {}

  // Cutting the input into chunks keeps the buffer small and the length within the int that
  // OpenSSL takes. An update can put out up to a block more than it was given less one byte, hence
  // the extra kBlock.
  void Write(std::span<const uint8_t> plain) {
    while (!plain.empty()) {
      size_t n = std::min(plain.size(), AesFileCipher::kChunkSize);
      buffer_.resize(n + kBlock);
      int produced = 0;
      if (EVP_EncryptUpdate(ctx_.get(), buffer_.data(), &produced, plain.data(), static_cast<int>(n)) != 1)
        OpenSsl::Fail("AES encryption failed");
      out_.Write(std::span<const uint8_t>(buffer_.data(), static_cast<size_t>(produced)));
      plain = plain.subspan(n);
    }
  }

  // Call once, after the last Write. It emits the padded last block, a whole block of padding when
  // the plaintext already fills its blocks; without it the file could not be deciphered to its
  // end.
  void Finish() {
    buffer_.resize(kBlock);
    int produced = 0;
    if (EVP_EncryptFinal_ex(ctx_.get(), buffer_.data(), &produced) != 1) OpenSsl::Fail("AES encryption failed");
    out_.Write(std::span<const uint8_t>(buffer_.data(), static_cast<size_t>(produced)));
  }

 private:
  AtomicOutputFile& out_;
  CipherCtxPtr ctx_;
  std::vector<uint8_t> buffer_;
};

}  // namespace

// Round one hashes password then salt; the loop adds 999 rounds, each over the previous 32-byte
// digest. Writing the result over round is fine because the update has already consumed it.
// Changing the order or the count makes existing files unreadable.
Sha256Value AesFileCipher::DeriveKey(std::string_view password, std::span<const uint8_t, kSaltSize> salt) {
  MdPtr md = OpenSsl::FetchDigest("SHA256");
  MdCtxPtr ctx = OpenSsl::NewDigestCtx();
  Sha256Value round{};
  unsigned int len = 0;
  if (EVP_DigestInit_ex2(ctx.get(), md.get(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), password.data(), password.size()) != 1 ||
      EVP_DigestUpdate(ctx.get(), salt.data(), salt.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), round.data(), &len) != 1)
    OpenSsl::Fail("key derivation failed");
  for (int i = 1; i < kKeyRounds; ++i) {
    if (EVP_DigestInit_ex2(ctx.get(), md.get(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), round.data(), round.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), round.data(), &len) != 1)
      OpenSsl::Fail("key derivation failed");
  }
  return round;
}

void AesFileCipher::Decrypt(const std::filesystem::path& inFile, std::string_view password,
                            const FileCipherFormat& format, const LengthHandler& onLength,
                            const DataHandler& onData) {
  InputFile file(inFile);
  if (file.Size() < static_cast<int64_t>(kHeaderSize))
    throw std::runtime_error("the encrypted file is too short for its header: '" + inFile.string() + "'");
  const int64_t cipherLength = file.Size() - static_cast<int64_t>(kHeaderSize);
  // PKCS#7 adds at least one byte, so even an empty plaintext would take one block: a ciphertext
  // of 0 bytes or of 19 cannot be whole.
  if (cipherLength == 0 || cipherLength % static_cast<int64_t>(kBlock) != 0)
    throw CryptoError("the encrypted file cannot be deciphered (not a whole number of cipher blocks)");

  std::array<uint8_t, kHeaderSize> header{};
  if (file.ReadFull(header) != header.size()) throw std::runtime_error("the encrypted file ended while it was read");
  WipedBytes<32> key;
  key.bytes = DeriveKey(password, std::span<const uint8_t, kSaltSize>(header.data(), kSaltSize));
  AesCbcReader reader(file, NewAesContext(key.bytes, std::span(header).subspan(kSaltSize, kIvSize), false));

  std::array<uint8_t, kFieldsSize> fields{};
  if (reader.ReadFull(fields) != fields.size())
    throw std::runtime_error("the encrypted file is too short for its fields: '" + inFile.string() + "'");
  // A stored value with its top bit set becomes negative here and is refused by the range check
  // below.
  const int64_t length = static_cast<int64_t>(GetLe64(fields.data()));
  // A wrong password normally shows up here, since the first block then deciphers to noise and the
  // tag does not match.
  if (GetLe64(fields.data() + 8) != format.tag) throw DESHelpException(kCorrupted);

  // The plaintext is at least one padding byte shorter than the ciphertext, so a length that
  // cannot fit is refused here, before it sizes any buffer.
  const int64_t maxPlain = cipherLength - 1 - static_cast<int64_t>(kFieldsSize);
  if (length < 0 || length > maxPlain) throw DESHelpException(kSizeMismatch);
  // With 64 cipher bytes maxPlain is 47: a length of 48 is a size mismatch, 16 to 47 leaves no
  // room for the digest, and 0 to 15 goes on.
  if (length > maxPlain - static_cast<int64_t>(kDigestSize)) throw DESHelpException(kCorrupted);
  if (onLength) onLength(length);

  StreamingDigest digest("SHA256");
  // For length 0 the buffer is empty and the loop is skipped, yet the digest of no data is still
  // checked.
  std::vector<uint8_t> chunk(static_cast<size_t>(std::min<int64_t>(length, kChunkSize)));
  int64_t delivered = 0;
  while (delivered < length) {
    size_t want = static_cast<size_t>(std::min<int64_t>(length - delivered, kChunkSize));
    size_t got = reader.ReadFull(std::span(chunk).first(want));
    std::span<const uint8_t> part(chunk.data(), got);
    digest.Update(part);
    onData(part);
    delivered += static_cast<int64_t>(got);
    // A short read means the plaintext has ended, so another pass would get nothing and never
    // finish.
    if (got < want) break;
  }
  if (delivered != length) throw DESHelpException(kSizeMismatch);

  Sha256Value expected{};
  digest.Final(expected);
  Sha256Value stored{};
  // CRYPTO_memcmp takes the same time wherever the bytes differ.
  if (reader.ReadFull(stored) != stored.size() || CRYPTO_memcmp(stored.data(), expected.data(), stored.size()) != 0)
    throw DESHelpException(kCorrupted);
  // The file ends where its layout says: reading on deciphers the final block, which checks the padding
  // (a CryptoError when it is broken), and must give no byte after the digest.
  uint8_t after = 0;
  if (reader.ReadFull(std::span(&after, 1)) != 0) throw DESHelpException(kCorrupted);
}

void AesFileCipher::Encrypt(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                            std::string_view password, const FileCipherFormat& format) {
  InputFile in(inFile);
  const int64_t length = in.Size();

  std::array<uint8_t, kHeaderSize> header{};
  // Salt and IV lie side by side in the header, so one call fills both.
  if (RAND_bytes(header.data(), static_cast<int>(header.size())) != 1) OpenSsl::Fail("no random bytes for salt and IV");
  WipedBytes<32> key;
  key.bytes = DeriveKey(password, std::span<const uint8_t, kSaltSize>(header.data(), kSaltSize));

  // Created only after the input has been opened, so a missing input fails before the output is
  // touched.
  AtomicOutputFile out(outFile);
  out.Write(header);
  AesCbcWriter writer(out, NewAesContext(key.bytes, std::span(header).subspan(kSaltSize, kIvSize), true));

  // The fields go through the writer, not straight to out, so that they are enciphered and form
  // the first CBC block.
  std::array<uint8_t, kFieldsSize> fields{};
  PutLe64(fields.data(), static_cast<uint64_t>(length));
  PutLe64(fields.data() + 8, format.tag);
  writer.Write(fields);

  StreamingDigest digest("SHA256");
  std::vector<uint8_t> chunk(kChunkSize);
  int64_t copied = 0;
  while (size_t n = in.Read(chunk)) {
    std::span<const uint8_t> part(chunk.data(), n);
    digest.Update(part);
    writer.Write(part);
    copied += static_cast<int64_t>(n);
  }
  // The length field was written first; a file that changed meanwhile would give a lying header.
  if (copied != length) throw std::runtime_error("the file changed while it was encrypted: '" + inFile.string() + "'");
  Sha256Value value{};
  digest.Final(value);
  // The digest must follow the data directly, as Decrypt looks for it there. Finish then flushes
  // the last block, and only then may Commit publish the file; an exception earlier skips the
  // commit.
  writer.Write(value);
  writer.Finish();
  out.Commit();
}

}  // namespace TemplatePlugins::Utility::Crypto
