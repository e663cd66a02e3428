#include "client/core/ciphers/des_helper.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>

#include <openssl/crypto.h>

#include "client/core/crypto/base64.h"
#include "client/core/crypto/file_io.h"
#include "client/core/crypto/openssl_support.h"
#include "client/core/crypto/utf_text.h"

namespace TemplatePlugins::Utility {

namespace {

namespace fs = std::filesystem;
using Crypto::OpenSsl;

constexpr size_t kDesBlock = 8;
static_assert(DESHelper::BUFFER_SIZE == Crypto::AesFileCipher::kChunkSize);

// The 8 key bytes, used as key and IV; wiped when done. The key itself never enters a message.
class DesKey {
 public:
  explicit DesKey(const std::string& text) {
    std::string ascii = Crypto::UtfText::ToAscii(text);
    bool ok = ascii.size() == bytes_.size();
    if (ok) std::copy(ascii.begin(), ascii.end(), bytes_.begin());
    OPENSSL_cleanse(ascii.data(), ascii.size());
    if (!ok) throw std::invalid_argument("the DES key must be 8 ASCII characters");
  }
  DesKey(const DesKey&) = delete;
  DesKey& operator=(const DesKey&) = delete;
  ~DesKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

  const uint8_t* data() const { return bytes_.data(); }

 private:
  std::array<uint8_t, kDesBlock> bytes_{};
};

std::vector<uint8_t> DesCbc(const uint8_t* in, size_t size, const std::string& keyText, bool encrypt) {
  DesKey key(keyText);
  if (size > static_cast<size_t>(std::numeric_limits<int>::max() - static_cast<int>(kDesBlock)))
    throw std::invalid_argument("the DES input is too long");
  Crypto::CipherPtr cipher = OpenSsl::FetchCipher("DES-CBC");
  Crypto::CipherCtxPtr ctx = OpenSsl::NewCipherCtx();
  if (EVP_CipherInit_ex2(ctx.get(), cipher.get(), key.data(), key.data(), encrypt ? 1 : 0, nullptr) != 1)
    OpenSsl::Fail("DES init failed");
  std::vector<uint8_t> out(size + kDesBlock);
  int produced = 0;
  int last = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &produced, in, static_cast<int>(size)) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + produced, &last) != 1)
    OpenSsl::Fail(encrypt ? "DES encryption failed" : "the DES ciphertext is invalid (length or padding)");
  out.resize(static_cast<size_t>(produced + last));
  return out;
}

}  // namespace

std::string DESHelper::EncodeString(const std::string& source, const std::string& _DESKey) {
  auto cipher = DesCbc(reinterpret_cast<const uint8_t*>(source.data()), source.size(), _DESKey, true);
  return Crypto::Base64::Encode(cipher);
}

std::string DESHelper::DecodeString(const std::string& source, const std::string& sKey) {
  return Crypto::UtfText::FromUtf8Lossy(DecodeBytes(source, sKey));
}

std::string DESHelper::EncodeBytes(const std::vector<uint8_t>& source, const std::string& _DESKey) {
  return Crypto::Base64::Encode(DesCbc(source.data(), source.size(), _DESKey, true));
}

std::vector<uint8_t> DESHelper::DecodeBytes(const std::string& source, const std::string& sKey) {
  std::vector<uint8_t> cipher = Crypto::Base64::Decode(source);
  return DesCbc(cipher.data(), cipher.size(), sKey, false);
}

std::vector<uint8_t> DESHelper::DecryptFile2Stream(const std::string& inFile, const std::string& password,
                                                   const FileCipherFormat& format) {
  std::vector<uint8_t> result;
  Crypto::AesFileCipher::Decrypt(
      inFile, password, format, [&result](int64_t length) { result.reserve(static_cast<size_t>(length)); },
      [&result](std::span<const uint8_t> chunk) { result.insert(result.end(), chunk.begin(), chunk.end()); });
  return result;
}

void DESHelper::DecryptFile2File(const std::string& inFile, const std::string& outFile, const std::string& password,
                                 const FileCipherFormat& format) {
  // Streams into a temporary file beside outFile: big files never sit in memory whole, and the
  // old outFile survives a damaged input.
  // It is created only once the input's header checks passed.
  std::optional<Crypto::AtomicOutputFile> out;
  Crypto::AesFileCipher::Decrypt(
      inFile, password, format, [&](int64_t) { out.emplace(outFile); },
      [&out](std::span<const uint8_t> chunk) { out->Write(chunk); });
  out->Commit();
}

namespace {

template <typename PerFile>
void ForEachFile(const std::string& inDirectory, const std::string& outDirectory, PerFile&& perFile) {
  fs::create_directories(outDirectory);
  // Listed before any file is written, so an output folder equal to (or inside) the input
  // folder never feeds its own results back into the loop.
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(inDirectory)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  for (const fs::path& file : files) {
    // Joined as paths: an output folder given without a trailing separator still receives the
    // files instead of names glued onto the folder's own name beside it.
    perFile(file.string(), (fs::path(outDirectory) / file.filename()).string());
  }
}

}  // namespace

void DESHelper::DecryptFiles(const std::string& inDirectory, const std::string& outDirectory,
                             const std::string& password, const FileCipherFormat& format) {
  ForEachFile(inDirectory, outDirectory, [&](const std::string& in, const std::string& out) {
    DecryptFile2File(in, out, password, format);
  });
}

void DESHelper::EncryptFile(const std::string& inFile, const std::string& outFile, const std::string& password,
                            const FileCipherFormat& format) {
  Crypto::AesFileCipher::Encrypt(inFile, outFile, password, format);
}

void DESHelper::EncryptFiles(const std::string& inDirectory, const std::string& outDirectory,
                             const std::string& password, const FileCipherFormat& format) {
  ForEachFile(inDirectory, outDirectory, [&](const std::string& in, const std::string& out) {
    EncryptFile(in, out, password, format);
  });
}

}  // namespace TemplatePlugins::Utility
