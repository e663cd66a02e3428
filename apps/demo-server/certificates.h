#pragma once
// The demo's own certificate authority and the certificate its servers present. Made at the first run
// into the work folder and reused afterwards, so a client that trusts the CA file once keeps trusting it.

#include <filesystem>
#include <string>
#include <vector>

namespace demo {

struct CertificatePaths {
  std::filesystem::path caCertificate;      // what clients trust
  std::filesystem::path serverCertificate;  // chain of the server certificate (server, then CA)
  std::filesystem::path serverKey;
};

class Certificates {
 public:
  // Makes the CA when `folder` holds none, and the server certificate when there is none, when it was
  // made for other host names or when it expires within a day. The server certificate names every host
  // of `hosts` and the address 127.0.0.1. Keys are written owner-only. Throws std::runtime_error.
  static CertificatePaths Ensure(const std::filesystem::path& folder, const std::vector<std::string>& hosts);
};

}  // namespace demo
