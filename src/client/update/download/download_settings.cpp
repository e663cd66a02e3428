#include "client/update/download/download_settings.h"

#include <algorithm>

std::chrono::milliseconds DownloadSettings::BackoffBefore(int32_t attempt) const {
  if (attempt < 2) return std::chrono::milliseconds(0);
  const int32_t doublings = std::min(attempt - 2, 30);
  const int64_t wait = retryBackoffBase.count() << doublings;
  return std::chrono::milliseconds(std::min<int64_t>(wait, retryBackoffCap.count()));
}

DownloadSettings& DownloadSettings::Current() {
  static DownloadSettings settings;
  return settings;
}
