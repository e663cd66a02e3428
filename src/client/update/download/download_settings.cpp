/*
 * Computes the growing wait between download attempts and keeps the process-wide settings behind a
 * mutex.
 */
#include "client/update/download/download_settings.h"

#include <algorithm>
#include <mutex>

std::chrono::milliseconds DownloadSettings::BackoffBefore(int32_t attempt) const {
  if (attempt < 2) return std::chrono::milliseconds(0);
  const int32_t doublings = std::min(attempt - 2, 30);
  // With the default base of 1000 ms, attempt 5 waits 1000 << 3 = 8000 ms, and attempt 7 would
  // wait 32000 but is capped at 30000. Limiting the doublings to 30 keeps the shift in range.
  const int64_t wait = retryBackoffBase.count() << doublings;
  return std::chrono::milliseconds(std::min<int64_t>(wait, retryBackoffCap.count()));
}

namespace {

struct Shared {
  std::mutex mutex;
  DownloadSettings settings;
};

Shared& State() {
  static Shared state;
  return state;
}

}  // namespace

DownloadSettings DownloadSettings::Current() {
  Shared& state = State();
  std::lock_guard lock(state.mutex);
  return state.settings;
}

void DownloadSettings::Set(const DownloadSettings& settings) {
  Shared& state = State();
  std::lock_guard lock(state.mutex);
  state.settings = settings;
}
