// libFuzzer target for the encrypted file reader. The first byte chooses how the rest becomes a file:
// 0 as it stands (salt, IV, ciphertext), otherwise as a plaintext enciphered with the real key and
// PKCS#7 padding, so the reader's checks on the fields are reached. Every file must be read or refused
// with the reader's errors; a file that is read must be exactly its layout: fields, data, digest.

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "client/core/crypto/aes_file_cipher.h"
#include "client/core/crypto/des_help_exception.h"
#include "client/core/crypto/openssl_support.h"

namespace {

namespace Crypto = TemplatePlugins::Utility::Crypto;
using Crypto::AesFileCipher;

constexpr const char* kPassword = "fuzz-password";
constexpr uint64_t kTag = 0x0123456789ABCDEFull;

std::vector<uint8_t> Encipher(const uint8_t* plain, size_t size) {
  std::vector<uint8_t> file(AesFileCipher::kHeaderSize, 0x5A);  // fixed salt and IV
  const auto key = AesFileCipher::DeriveKey(kPassword, std::span<const uint8_t, 16>(file.data(), 16));
  auto cipher = Crypto::OpenSsl::FetchCipher("AES-256-CBC");
  auto ctx = Crypto::OpenSsl::NewCipherCtx();
  EVP_EncryptInit_ex2(ctx.get(), cipher.get(), key.data(), file.data() + 16, nullptr);
  std::vector<uint8_t> out(size + 32);
  int n = 0, m = 0;
  EVP_EncryptUpdate(ctx.get(), out.data(), &n, plain, static_cast<int>(size));
  EVP_EncryptFinal_ex(ctx.get(), out.data() + n, &m);
  file.insert(file.end(), out.begin(), out.begin() + n + m);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1 << 20) return 0;
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("hx-aes-fuzz-" + std::to_string(::getpid()) + ".enc");
  const bool raw = data[0] == 0;
  const std::vector<uint8_t> file = raw ? std::vector<uint8_t>(data + 1, data + size) : Encipher(data + 1, size - 1);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  int64_t announced = -1;
  size_t delivered = 0;
  bool read = false;
  try {
    AesFileCipher::Decrypt(path, kPassword, Crypto::FileCipherFormat{kTag},
                           [&](int64_t length) { announced = length; },
                           [&](std::span<const uint8_t> chunk) { delivered += chunk.size(); });
    read = true;
  } catch (const TemplatePlugins::Utility::DESHelpException&) {
  } catch (const Crypto::CryptoError&) {
  } catch (const std::runtime_error&) {
  }
  std::filesystem::remove(path);
  if (read) {
    if (announced < 0 || static_cast<size_t>(announced) != delivered) __builtin_trap();
    // The plaintext was exactly the layout: 16 bytes of fields, the data, 32 of digest.
    if (!raw && size - 1 != AesFileCipher::kFieldsSize + delivered + 32) __builtin_trap();
  }
  return 0;
}
