#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "client/core/crypto/openssl_support.h"

namespace TemplatePlugins::Utility::Crypto {

using Md5Value = std::array<uint8_t, 16>;
using Sha256Value = std::array<uint8_t, 32>;

// An incremental digest of one algorithm ("MD5", "SHA256"); one object per computation.
class StreamingDigest {
 public:
  explicit StreamingDigest(const char* algorithm);
  void Update(std::span<const uint8_t> bytes);
  // Writes the digest into out (its size must be the algorithm's) and ends the computation.
  void Final(std::span<uint8_t> out);

 private:
  MdPtr md_;
  MdCtxPtr ctx_;
};

class Digest {
 public:
  // Read size of the file digest: large enough that the system call cost vanishes.
  static constexpr size_t kFileBufferSize = size_t{1} << 20;

  static Md5Value Md5(std::span<const uint8_t> bytes);
  static Md5Value Md5(std::string_view text);  // of the UTF-8 bytes
  static Sha256Value Sha256(std::span<const uint8_t> bytes);

  struct FileMd5 {
    std::string md5;  // 32 lower-case hex digits
    int64_t length = 0;
  };
  // Streams the file; throws std::runtime_error when it is missing or unreadable.
  static FileMd5 Md5OfFile(const std::filesystem::path& path);
};

}  // namespace TemplatePlugins::Utility::Crypto
