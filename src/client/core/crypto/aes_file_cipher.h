#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

#include "client/core/crypto/digest.h"

namespace TemplatePlugins::Utility::Crypto {

// What a build fixes about the encrypted file format: the tag every plaintext carries.
struct FileCipherFormat {
  uint64_t tag = 0;
};

// The encrypted file format: salt (16) | IV (16) | AES-256-CBC/PKCS#7 of
// [length L: int64 LE | tag: uint64 LE | L data bytes | SHA-256 of the data], the key being
// 1000 rounds of SHA-256 over password + salt. Files are streamed, never read whole.
class AesFileCipher {
 public:
  static constexpr size_t kSaltSize = 16;
  static constexpr size_t kIvSize = 16;
  static constexpr size_t kHeaderSize = kSaltSize + kIvSize;
  static constexpr size_t kFieldsSize = 16;  // length and tag
  static constexpr int kKeyRounds = 1000;
  static constexpr size_t kChunkSize = 131072;

  // Called once with L (already checked against the file size) before any data.
  using LengthHandler = std::function<void(int64_t length)>;
  // Receives the data in order, in chunks of at most kChunkSize bytes. The data is verified
  // only at the end: a caller must discard what it received when Decrypt throws.
  using DataHandler = std::function<void(std::span<const uint8_t> chunk)>;

  // Throws DESHelpException "文件被破坏" (wrong tag, missing or wrong digest, bytes after the digest) or
  // "文件大小不匹配" (data shorter than L), std::runtime_error for a missing, unreadable or too short file, and
  // CryptoError when the ciphertext cannot be deciphered (its final padding included).
  static void Decrypt(const std::filesystem::path& inFile, std::string_view password, const FileCipherFormat& format,
                      const LengthHandler& onLength, const DataHandler& onData);

  // Writes inFile's content in the format with a fresh random salt and IV; outFile appears
  // only complete (temporary file beside it, renamed into place).
  static void Encrypt(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                      std::string_view password, const FileCipherFormat& format);

  static Sha256Value DeriveKey(std::string_view password, std::span<const uint8_t, kSaltSize> salt);
};

}  // namespace TemplatePlugins::Utility::Crypto
