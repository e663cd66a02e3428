#pragma once
// The client version (the version of the resources in the data folder), its numeric forms and the
// data folder's "version.config". Main thread.

#include <cstdint>
#include <optional>
#include <string>

#include "client/core/scheduler/commons_task_hosts.h"

// The task-host half lives in CommonsTaskHosts.
class Commons : public CommonsTaskHosts {
 public:
  static inline std::string _version;
  static inline int32_t skinID = 0;
  // The client address the configuration reply reports; absent when the reply has none.
  static inline std::optional<std::string> localIpAddr = std::string();
  static inline int32_t nVersion = 0;             // 0: not computed
  static inline uint16_t _msg_version = 65535;    // 65535: not computed
  static inline std::optional<std::string> Revision;

  static const std::string& version() { return _version; }
  // Leaves the kept numeric forms as they are.
  static void set_version(const std::string& value) { _version = value; }

  // The data folder's version unless the package (buildVersion) is newer, or on a first launch.
  static void LoadVersion(const std::string& buildVersion);
  static void BuglyLoadVersion(const std::string& buildVersion) { LoadVersion(buildVersion); }

  // major × 10,000,000 + minor × 100,000 + patch × 10,000 + build, kept once computed (a version that
  // does not parse counts 0 and is computed again next time).
  static int32_t IntVersion();
  // Low 16 bits of major × 10,000 + minor × 100, kept once computed. A part that is no unsigned
  // decimal throws std::invalid_argument.
  static uint16_t MsgVersion();

  // Nothing for an empty text; otherwise sets version and writes the version file.
  static void SaveVersion(const std::string& v);
  static void CleanVersion();

  // The version file's full path.
  static std::string VersionFilePath();

  // Both halves: the version fields and the task hosts.
  static void ResetStatics();
};
