/*
 * Passes a slow-download report to the installed callback, or to GameLoading when none is
 * installed, with both arguments unchanged.
 */
#include "client/resources/fetch/slow_download_hook.h"

#include "client/shell/startup/game_loading.h"

namespace hx {

void SlowDownloadHook::Notify(const std::shared_ptr<engine::WebRequest>& request, bool remove) {
  if (UpdateCurrentDownloadSlowlyFile) {
    UpdateCurrentDownloadSlowlyFile(request, remove);
  } else {
    GameLoading::UpdateCurrentDownloadSlowlyFile(request, remove);
  }
}

}  // namespace hx
