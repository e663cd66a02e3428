/*
 * Computes MD5 and SHA-256 digests through one incremental object that wraps an OpenSSL context.
 * The order is fixed: construction starts the computation, any number of updates feed it, and a
 * single final call ends it. The in-memory helpers do this in one step, while the file form feeds
 * the same object one buffer at a time, so memory use does not grow with the file.
 */
#include "client/core/crypto/digest.h"

#include <memory>

#include "client/core/crypto/file_io.h"
#include "engine/text/hex.h"

namespace TemplatePlugins::Utility::Crypto {

StreamingDigest::StreamingDigest(const char* algorithm)
    : md_(OpenSsl::FetchDigest(algorithm)), ctx_(OpenSsl::NewDigestCtx()) {
  if (EVP_DigestInit_ex2(ctx_.get(), md_.get(), nullptr) != 1) OpenSsl::Fail("digest init failed");
}

void StreamingDigest::Update(std::span<const uint8_t> bytes) {
  if (EVP_DigestUpdate(ctx_.get(), bytes.data(), bytes.size()) != 1) OpenSsl::Fail("digest update failed");
}

void StreamingDigest::Final(std::span<uint8_t> out) {
  // OpenSSL is not told how large out is and writes the full digest, so a 16-byte span given to
  // SHA-256 would be overrun without this check.
  if (out.size() != static_cast<size_t>(EVP_MD_get_size(md_.get()))) throw CryptoError("digest output size mismatch");
  unsigned int len = 0;
  if (EVP_DigestFinal_ex(ctx_.get(), out.data(), &len) != 1) OpenSsl::Fail("digest final failed");
}

Md5Value Digest::Md5(std::span<const uint8_t> bytes) {
  StreamingDigest d("MD5");
  d.Update(bytes);
  Md5Value out;
  d.Final(out);
  return out;
}

Md5Value Digest::Md5(std::string_view text) {
  return Md5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Sha256Value Digest::Sha256(std::span<const uint8_t> bytes) {
  StreamingDigest d("SHA256");
  d.Update(bytes);
  Sha256Value out;
  d.Final(out);
  return out;
}

Digest::FileMd5 Digest::Md5OfFile(const std::filesystem::path& path) {
  InputFile file(path);
  StreamingDigest d("MD5");
  // Heap buffer without value-initialisation: 1 MiB of zeroing per call would be measurable.
  auto buffer = std::make_unique_for_overwrite<uint8_t[]>(kFileBufferSize);
  std::span<uint8_t> view(buffer.get(), kFileBufferSize);
  int64_t length = 0;
  while (size_t n = file.Read(view)) {
    // Only the part just filled is hashed; the rest of the buffer is uninitialised or left from an
    // earlier read.
    d.Update(view.first(n));
    // Counting the bytes hashed keeps the length in step with the digest even if the file changes
    // size during the read.
    length += static_cast<int64_t>(n);
  }
  Md5Value value;
  d.Final(value);
  return {engine::hex::Encode(value), length};
}

}  // namespace TemplatePlugins::Utility::Crypto
