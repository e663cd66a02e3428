#pragma once
// How the download workers talk to the update server: time-outs, and how far apart and how often a
// failing download is tried again. One set per process; tests shorten the times before a download starts,
// while workers of earlier downloads may still be reading them, so the set is read and replaced whole
// under a lock.

#include <chrono>
#include <cstdint>

class DownloadSettings {
 public:
  std::chrono::milliseconds connectTimeout{10000};
  // A response, and every later piece of its body, must arrive within this time.
  std::chrono::milliseconds readTimeout{30000};
  // The wait before attempt n (n >= 2) is base × 2^(n-2), at most cap: 1, 2, 4 … 30 s.
  std::chrono::milliseconds retryBackoffBase{1000};
  std::chrono::milliseconds retryBackoffCap{30000};
  // Attempts of one file or list before it is given up.
  int32_t maxAttempts = 6;

  std::chrono::milliseconds BackoffBefore(int32_t attempt) const;

  // A copy of the set in force; any thread.
  static DownloadSettings Current();
  static void Set(const DownloadSettings& settings);
  static void ResetStatics() { Set(DownloadSettings{}); }
};
