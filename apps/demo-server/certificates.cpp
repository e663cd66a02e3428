/*
 * Keeps a certificate authority and the server certificate it signs as PEM files in one folder,
 * and makes again only what is missing, outdated or close to expiry. Ensure settles the CA first,
 * then compares the stored host list with the wanted one, and either returns the paths or signs a
 * new server certificate with the CA read back from disk. The files are the only state between
 * calls, and the host list is written last. OpenSSL objects are owned by smart pointers, so a
 * throw from Fail releases them.
 */
#include "certificates.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace demo {
namespace {

namespace fs = std::filesystem;

// One deleter for the three OpenSSL types: overload resolution picks the matching free function
// from the pointer's type.
struct Free {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(X509* p) const { X509_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Free>;
using CertPtr = std::unique_ptr<X509, Free>;
using BioPtr = std::unique_ptr<BIO, Free>;

// Takes the oldest entry from OpenSSL's error queue as the reason. A code of 0 means the queue was
// empty, and the message then ends after `what`.
[[noreturn]] void Fail(const std::string& what) {
  const unsigned long code = ERR_get_error();
  char reason[256] = "";
  if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
  throw std::runtime_error("certificates: " + what + (code != 0 ? std::string(": ") + reason : std::string()));
}

KeyPtr NewKey() {
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) Fail("cannot make a key");
  return key;
}

// `value` uses OpenSSL's configuration syntax, where a leading "critical," sets the critical flag.
// Some values are computed from the two certificates: "hash" needs the public key already set in
// `cert`, and "keyid:always" needs the issuer to carry its subject key identifier already.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) Fail("bad extension " + value);
  const int added = X509_add_ext(cert, ext, -1);
  // X509_add_ext stores a copy, so this one is freed in either case, and before Fail can throw.
  X509_EXTENSION_free(ext);
  if (!added) Fail("cannot add extension " + value);
}

// An unsigned certificate for `key` with common name `name`, issued by `issuer` (absent for the
// self-signed CA).
CertPtr NewCertificate(EVP_PKEY* key, const std::string& name, X509* issuer, long days, long serial) {
  CertPtr cert(X509_new());
  if (!cert) Fail("cannot make a certificate");
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Starting an hour in the past lets a client whose clock runs slightly behind accept the
  // certificate at once.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  // The offset is in seconds: 825 days give 71,280,000.
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* subject = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("hx demo"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1,
                             -1, 0);
  // Without an issuer the certificate names itself. The name is copied here, so the subject must
  // be complete by now.
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : subject);
  return cert;
}

// The signature covers the whole content, extensions included, so this must come after the last
// AddExtension.
void Sign(X509* cert, EVP_PKEY* issuerKey) {
  if (X509_sign(cert, issuerKey, EVP_sha256()) <= 0) Fail("cannot sign");
}

// Writes a neighbouring ".tmp" file and renames it over the target, so a failed write leaves the
// earlier file as it was.
void WriteText(const fs::path& file, const std::string& text, bool secret) {
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("certificates: cannot write " + temporary.string());
    // Restricted while the file is still empty, so the key text never lies in it under wider
    // permissions. The rename keeps them.
    if (secret) fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write);
    out << text;
    // Flushing brings out a write error, such as a full disk, before the rename replaces the old
    // file.
    if (!out.flush()) throw std::runtime_error("certificates: cannot write " + temporary.string());
  }
  fs::rename(temporary, file);
}

std::string Pem(X509* cert) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio || !PEM_write_bio_X509(bio.get(), cert)) Fail("cannot encode a certificate");
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &data);
  // `data` points into the BIO's own buffer and has no terminator, so the text is copied by length
  // before the BIO is freed.
  return std::string(data, static_cast<size_t>(n));
}

std::string Pem(EVP_PKEY* key) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  // No cipher and no passphrase: the key is stored unencrypted, and ReadKey can load it without
  // asking.
  if (!bio || !PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)) {
    Fail("cannot encode a key");
  }
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(n));
}

BioPtr OpenFile(const fs::path& file) {
  BioPtr bio(BIO_new_file(file.c_str(), "r"));
  if (!bio) Fail("cannot read " + file.string());
  return bio;
}
CertPtr ReadCertificate(const fs::path& file) {
  // The temporary BIO lives until the end of this full expression, long enough for the read. Only
  // the first certificate is taken, which in the server's chain file is the server's own.
  CertPtr cert(PEM_read_bio_X509(OpenFile(file).get(), nullptr, nullptr, nullptr));
  if (!cert) Fail("cannot read the certificate " + file.string());
  return cert;
}
KeyPtr ReadKey(const fs::path& file) {
  KeyPtr key(PEM_read_bio_PrivateKey(OpenFile(file).get(), nullptr, nullptr, nullptr));
  if (!key) Fail("cannot read the key " + file.string());
  return key;
}

// Sorted, without duplicates, one name per line: {"b", "a", "b"} gives "a\nb\n". Equal host sets
// thus give equal texts, whatever their order.
std::string HostList(const std::vector<std::string>& hosts) {
  std::vector<std::string> sorted = hosts;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::string text;
  for (const auto& h : sorted) text += h + "\n";
  return text;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// X509_cmp_time returns 0 on an error, which counts as not valid here, as does an expiry at or
// before this time tomorrow.
bool ValidForADay(X509* cert) {
  time_t tomorrow = std::time(nullptr) + 24 * 3600;
  return X509_cmp_time(X509_get0_notAfter(cert), &tomorrow) > 0;
}

}  // namespace

CertificatePaths Certificates::Ensure(const fs::path& folder, const std::vector<std::string>& hosts) {
  // The first host becomes the common name below, so an empty list is refused before anything is
  // created.
  if (hosts.empty()) throw std::runtime_error("certificates: no host names to certify");
  fs::create_directories(folder);
  const CertificatePaths paths{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
  const fs::path caKeyFile = folder / "ca.key";
  const fs::path hostsFile = folder / "server.hosts";

  // The existence checks come first because ReadCertificate throws on a file it cannot open.
  const bool caUsable = fs::exists(paths.caCertificate) && fs::exists(caKeyFile) &&
                        ValidForADay(ReadCertificate(paths.caCertificate).get());
  if (!caUsable) {
    KeyPtr caKey = NewKey();
    CertPtr ca = NewCertificate(caKey.get(), "hx demo CA", nullptr, 3650, 1);
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // The server certificate's authority key identifier is taken from this one.
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    Sign(ca.get(), caKey.get());
    WriteText(caKeyFile, Pem(caKey.get()), true);
    WriteText(paths.caCertificate, Pem(ca.get()), false);
    fs::remove(hostsFile);  // a new CA needs a new server certificate
  }

  const std::string wanted = HostList(hosts);
  const bool current = fs::exists(paths.serverCertificate) && fs::exists(paths.serverKey) && fs::exists(hostsFile) &&
                       ReadAll(hostsFile) == wanted && ValidForADay(ReadCertificate(paths.serverCertificate).get());
  if (current) return paths;

  // Read back from the files, so a CA made just now and one from an earlier run take the same
  // path.
  CertPtr ca = ReadCertificate(paths.caCertificate);
  KeyPtr caKey = ReadKey(caKeyFile);
  KeyPtr key = NewKey();
  // A random serial for every certificate this CA signs, so clients never see two with one serial.
  uint32_t random = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&random), sizeof random) != 1) Fail("no random serial");
  // The mask leaves 0 to 2147483647; adding 2 keeps the result positive and clear of the CA's own
  // serial 1.
  const long serial = 2 + static_cast<long>(random & 0x7FFFFFFF);
  CertPtr cert = NewCertificate(key.get(), hosts.front(), ca.get(), 825, serial);
  std::string names;
  std::istringstream lines(wanted);
  for (std::string host; std::getline(lines, host);) names += "DNS:" + host + ",";
  names += "IP:127.0.0.1";
  AddExtension(cert.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
  AddExtension(cert.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(cert.get(), ca.get(), NID_subject_alt_name, names);
  AddExtension(cert.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
  Sign(cert.get(), caKey.get());
  WriteText(paths.serverKey, Pem(key.get()), true);
  // The server's certificate goes first, as TLS expects of a chain and as ReadCertificate relies
  // on.
  WriteText(paths.serverCertificate, Pem(cert.get()) + Pem(ca.get()), false);
  // Recorded last: if an earlier write throws after the hosts changed, the stored list still
  // differs and the next call makes the certificate again.
  WriteText(hostsFile, wanted, false);
  return paths;
}

}  // namespace demo
