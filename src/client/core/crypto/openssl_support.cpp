#include "client/core/crypto/openssl_support.h"

#include <openssl/err.h>
#include <openssl/provider.h>

namespace TemplatePlugins::Utility::Crypto {

namespace {

// Holds the two provider references for the life of the process. Constructed on first use (a
// thread-safe function-local static); as OpenSSL registers its own exit handler while the
// constructor runs, this destructor runs before OpenSSL's final clean-up.
class LoadedProviders {
 public:
  LoadedProviders() : legacy_(OSSL_PROVIDER_load(nullptr, "legacy")), default_(OSSL_PROVIDER_load(nullptr, "default")) {
    // A missing legacy module is reported when DES is fetched, with OpenSSL's reason.
    ERR_clear_error();
  }
  LoadedProviders(const LoadedProviders&) = delete;
  LoadedProviders& operator=(const LoadedProviders&) = delete;
  ~LoadedProviders() {
    if (default_) OSSL_PROVIDER_unload(default_);
    if (legacy_) OSSL_PROVIDER_unload(legacy_);
  }

 private:
  OSSL_PROVIDER* legacy_;
  OSSL_PROVIDER* default_;
};

}  // namespace

void OpenSsl::EnsureProviders() { static const LoadedProviders providers; }

CipherPtr OpenSsl::FetchCipher(const char* name) {
  EnsureProviders();
  CipherPtr cipher(EVP_CIPHER_fetch(nullptr, name, nullptr));
  if (!cipher) Fail(std::string("cipher not available: ") + name);
  return cipher;
}

MdPtr OpenSsl::FetchDigest(const char* name) {
  EnsureProviders();
  MdPtr md(EVP_MD_fetch(nullptr, name, nullptr));
  if (!md) Fail(std::string("digest not available: ") + name);
  return md;
}

CipherCtxPtr OpenSsl::NewCipherCtx() {
  CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) Fail("cannot create cipher context");
  return ctx;
}

MdCtxPtr OpenSsl::NewDigestCtx() {
  MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx) Fail("cannot create digest context");
  return ctx;
}

void OpenSsl::Fail(const std::string& what) {
  std::string text = what;
  if (unsigned long code = ERR_get_error(); code != 0) {
    char reason[256];
    ERR_error_string_n(code, reason, sizeof reason);
    text += " (";
    text += reason;
    text += ")";
  }
  ERR_clear_error();
  throw CryptoError(text);
}

}  // namespace TemplatePlugins::Utility::Crypto
