#pragma once
// What the player watches while the game starts: the marks of the start-up ("ScriptsReady", the
// update's hand-over "CallBackLogin", "OpenLoginView"), which it reports as milestones, the last error
// the system logged, and whether the start-up still moves: its progress, its marks, or a new error (a
// retry that failed again is a start-up still trying). Until the login view opens, a start-up in which
// none of these changes for the stall time cannot go on (a missing launch bundle): Poll then gives the
// reason, naming that last error.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "client/core/startup/init_game_progress_manager.h"
#include "engine/log/engine_log.h"

namespace player {

class StartupReport;

class StartupWatch {
 public:
  using Clock = std::chrono::steady_clock;

  StartupWatch(StartupReport& report, std::chrono::duration<double> stallTime);
  ~StartupWatch();
  StartupWatch(const StartupWatch&) = delete;
  StartupWatch& operator=(const StartupWatch&) = delete;

  // Once per frame; the reason when the start-up has stalled.
  std::optional<std::string> Poll(int64_t frame, Clock::time_point now);

  bool scriptsReady() const { return scriptsReady_; }
  bool updateHandedOver() const { return updateHandedOver_; }
  bool loginViewOpened() const { return loginViewOpened_; }
  // The text of the last error, assertion or exception logged (any thread), or "".
  std::string lastError() const;

 private:
  bool Mark(bool now, bool& seen, const char* name, int64_t frame);

  StartupReport& report_;
  std::chrono::duration<double> stallTime_;
  // Shared with the log listener, which a worker thread may still be running when the watch goes.
  struct LastError {
    std::mutex mutex;
    std::string text;
    int64_t count = 0;
  };
  std::shared_ptr<LastError> lastError_ = std::make_shared<LastError>();
  engine::EngineLog::CallbackId logListener_ = 0;
  std::map<E_INITGAME_ACTION, uint32_t> progress_;
  int64_t errorsSeen_ = 0;
  Clock::time_point lastMove_{};
  bool started_ = false;
  bool scriptsReady_ = false;
  bool updateHandedOver_ = false;
  bool loginViewOpened_ = false;
};

}  // namespace player
