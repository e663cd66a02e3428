#pragma once
// The settings delivered with the build: one JSON file shipped in the package, read once at start.
// Nothing here has a built-in value but the memory download limit; a missing file or key stops the start
// with an error naming it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/crypto/data_scrambler.h"
#include "engine/web/tls_settings.h"

namespace hx {

class BuildSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A name and port answered by another address (tests and the demo reach loopback servers under the
// real host names, so certificates are still checked against those names).
struct HostOverride {
  std::string host;
  int32_t port = 0;
  std::string toHost;
  int32_t toPort = 0;
};

class BuildSettings {
 public:
  std::string applicationIdentifier;        // names the app's data folder ("com.example.fish")
  std::string platformDomain;               // HTTP_PLATFORM_DN
  std::string platformBackupDomain;         // HTTP_PLATFORM_BAk_DN
  std::string platformDirectAddress;        // HTTP_PLATFORM_DN_IP, "ip:port"
  std::string platformBackupDirectAddress;  // HTTP_PLATFORM_BAk_DN_IP, "ip:port"
  std::string dataDownloadBase;             // HttpDataDownLoadPath, https, ends in "/"
  std::string applicationDownloadBase;      // HttpApplicationDownLoadPath, https, ends in "/"
  std::string h5GameUrl;                    // H5GameUrl, https
  std::string desStringKey;                 // 8 ASCII characters
  std::string desFileKey;                   // 6 lower-case letters
  std::string trackingSalt;                 // 21 characters
  std::string buildMachineFolder;           // PersistentBuildPath, ends in "/"
  std::string avatarPickerClass;            // the Java class of the outside plug-in's avatar picker
  ScramblerConstants scrambler;
  uint64_t encryptedFileTag = 0;
  std::string caBundlePath;  // empty: the system's CA store
  std::vector<HostOverride> hostOverrides;
  // The largest body a web request may receive into memory; may be left out.
  uint64_t memoryDownloadLimit = engine::kDefaultMemoryBodyLimit;
  // What the build's first scene and its channel package would otherwise say, for a player that runs
  // another build: the build's version ("1.00.0.0") and its channel id. Both may be left out.
  std::optional<std::string> buildVersion;
  std::optional<int32_t> channel;

  // What the web layer takes from these settings (CA bundle, host overrides, memory limit).
  engine::TlsSettings WebSettings() const;

  // Reads and checks the file; keeps the result for Get(). Throws BuildSettingsError naming the file,
  // and for a missing or wrong value the key ("scrambler.divisor").
  static const BuildSettings& Load(const std::filesystem::path& file);
  // Parses JSON text (the file's content); `origin` names it in errors.
  static BuildSettings Parse(const std::string& json, const std::string& origin);

  // The loaded settings; throws BuildSettingsError before Load.
  static const BuildSettings& Get();
  static bool IsLoaded();

  static void ResetStatics();

};

}  // namespace hx
