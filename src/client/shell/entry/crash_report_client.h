#pragma once
// The crash-report client is an outside service, not part of the system: a build that ships one installs
// its start here (the channel id, the client version, the device digest and the Android id digest, in that
// order). Without one the entry logs that there is none (plain log, so nothing is uploaded) and goes on.
// Main thread.

#include <functional>
#include <string>

struct CrashReportClient {
  using Start = std::function<void(const std::string& channel, const std::string& version,
                                   const std::string& machineIdMd5, const std::string& androidIdMd5)>;

  static inline Start start;
  static void ResetStatics() { start = nullptr; }
};
