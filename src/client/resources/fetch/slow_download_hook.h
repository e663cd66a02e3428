#pragma once
// Where the bundle fetcher reports a slow split download (remove false, each frame from 5 s on) and its
// end (remove true). The loading notices for the scripts sit above the fetcher, so the system's wiring
// installs them here (tests may install their own); with nothing installed the reports are dropped.

#include <functional>
#include <memory>

#include "engine/web/web_request.h"

namespace hx {

class SlowDownloadHook {
 public:
  using Report = std::function<void(const std::shared_ptr<engine::WebRequest>& request, bool remove)>;

  static inline Report UpdateCurrentDownloadSlowlyFile;

  static void Notify(const std::shared_ptr<engine::WebRequest>& request, bool remove) {
    if (UpdateCurrentDownloadSlowlyFile) UpdateCurrentDownloadSlowlyFile(request, remove);
  }

  static void ResetStatics() { UpdateCurrentDownloadSlowlyFile = nullptr; }
};

}  // namespace hx
