/*
 * Runs Certificates::Ensure three times on one folder and judges the resulting files through
 * OpenSSL's own chain and host verification. The calls build on each other: the first creates
 * everything, the second must reuse it, and the third must replace only the server certificate.
 */
#include "certificates.h"

#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <sstream>

#include "demo_servers_test_util.h"

namespace demo {
namespace {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns null when the file cannot be opened or holds no certificate. The caller owns the result
// and frees it.
X509* ReadFirst(const std::filesystem::path& file) {
  FILE* f = std::fopen(file.c_str(), "r");
  X509* cert = f ? PEM_read_X509(f, nullptr, nullptr, nullptr) : nullptr;
  if (f) std::fclose(f);
  return cert;
}

// Whether the server certificate chains to the CA and names `host` (or the address 127.0.0.1).
bool Verifies(const CertificatePaths& paths, const std::string& host) {
  X509* ca = ReadFirst(paths.caCertificate);
  X509* server = ReadFirst(paths.serverCertificate);
  X509_STORE* store = X509_STORE_new();
  X509_STORE_add_cert(store, ca);
  X509_STORE_CTX* ctx = X509_STORE_CTX_new();
  // No intermediate certificates are passed, so the server certificate must be signed directly by
  // the CA in the store.
  X509_STORE_CTX_init(ctx, store, server, nullptr);
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx);
  // An address is matched against the certificate's IP entries and a name against its DNS entries,
  // so each needs its own setter. Both must be set before the verification runs.
  if (host == "127.0.0.1") {
    X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
  } else {
    X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
  }
  // Just 1 means verified; 0 is a failed check and a negative value an error.
  const bool ok = X509_verify_cert(ctx) == 1;
  X509_STORE_CTX_free(ctx);
  X509_STORE_free(store);
  X509_free(server);
  // The store holds its own reference to the CA, so this releases only the one from ReadFirst.
  X509_free(ca);
  return ok;
}

TEST(CertificatesTest, MadeOnceNamingEveryHostAndRenewedForOtherHostsUnderTheSameCa) {
  const auto folder = testing::FreshFolder("demo-certs");
  const auto first = Certificates::Ensure(folder, {"api.demo.test", "cdn.demo.test"});
  EXPECT_TRUE(Verifies(first, "api.demo.test"));
  EXPECT_TRUE(Verifies(first, "cdn.demo.test"));
  EXPECT_TRUE(Verifies(first, "127.0.0.1"));
  EXPECT_FALSE(Verifies(first, "other.demo.test"));
  EXPECT_EQ(std::filesystem::status(first.serverKey).permissions() & std::filesystem::perms::group_read,
            std::filesystem::perms::none);

  const std::string ca = ReadText(first.caCertificate);
  const std::string server = ReadText(first.serverCertificate);
  Certificates::Ensure(folder, {"cdn.demo.test", "api.demo.test"});  // same hosts, other order
  // Identical bytes prove reuse, since a newly made certificate would carry a new key.
  EXPECT_EQ(ReadText(first.serverCertificate), server);

  const auto renewed = Certificates::Ensure(folder, {"api.demo.test", "other.demo.test"});
  EXPECT_EQ(ReadText(renewed.caCertificate), ca);
  EXPECT_NE(ReadText(renewed.serverCertificate), server);
  EXPECT_TRUE(Verifies(renewed, "other.demo.test"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace demo
