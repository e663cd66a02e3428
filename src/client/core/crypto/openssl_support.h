#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <openssl/evp.h>

namespace TemplatePlugins::Utility::Crypto {

// RAII owners for the OpenSSL objects the ciphers and digests build per call.
struct CipherCtxFree { void operator()(EVP_CIPHER_CTX* p) const noexcept { EVP_CIPHER_CTX_free(p); } };
struct CipherFree { void operator()(EVP_CIPHER* p) const noexcept { EVP_CIPHER_free(p); } };
struct MdCtxFree { void operator()(EVP_MD_CTX* p) const noexcept { EVP_MD_CTX_free(p); } };
struct MdFree { void operator()(EVP_MD* p) const noexcept { EVP_MD_free(p); } };

using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;
using CipherPtr = std::unique_ptr<EVP_CIPHER, CipherFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using MdPtr = std::unique_ptr<EVP_MD, MdFree>;

// Error of the OpenSSL layer; the text carries OpenSSL's own reason when it gave one.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OpenSsl {
 public:
  // Loads the "legacy" provider (single DES lives there) next to "default", once per process.
  // Loading any provider by hand stops OpenSSL from loading "default" on its own, hence both.
  // Provider loading is process-wide library state that cannot be undone safely while other
  // threads may hold ciphers, so it is deliberately not part of any reset.
  static void EnsureProviders();

  // Fetched algorithm objects (after EnsureProviders); throw CryptoError when unavailable.
  static CipherPtr FetchCipher(const char* name);
  static MdPtr FetchDigest(const char* name);
  static CipherCtxPtr NewCipherCtx();
  static MdCtxPtr NewDigestCtx();

  // Throws CryptoError "<what>" plus the oldest queued OpenSSL reason; clears the error queue.
  [[noreturn]] static void Fail(const std::string& what);
};

}  // namespace TemplatePlugins::Utility::Crypto
