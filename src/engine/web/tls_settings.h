#pragma once
// TLS settings applied to every web handle. Certificates are always verified; these only say which CA
// bundle to trust and where to connect for a given host and port (the URL keeps its real host name, so the
// certificate is checked against it).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct HostOverride {
  std::string host;
  uint16_t port = 443;
  std::string address = "127.0.0.1";
  uint16_t targetPort = 0;
};

// A body received into memory beyond this fails its request (a stream to a sink has no such limit).
inline constexpr uint64_t kDefaultMemoryBodyLimit = uint64_t{256} << 20;

struct TlsSettings {
  std::string caBundlePath;  // empty: the system's CA store
  std::vector<HostOverride> overrides;
  uint64_t memoryBodyLimit = kDefaultMemoryBodyLimit;
};

// The error text of a memory download that outgrew the limit.
std::string MemoryBodyLimitError(uint64_t limit);

class Web {
 public:
  // Process-wide; handles made afterwards use these settings.
  static void Configure(TlsSettings settings);
  static TlsSettings Settings();
  // Back to a fresh process state (system CA store, no overrides).
  static void Reset();
};

}  // namespace engine
