/*
 * Watches a start-up frame by frame and explains in words why it has stopped moving. A log
 * listener, which may run on another thread, writes the newest error and a running count into a
 * block shared under a mutex. Poll then compares the marks, the progress map and that count with
 * what it saw last time. A difference restarts the stall timer, and a timer that runs out before
 * the login view opens yields the reason.
 */
#include "startup_watch.h"

#include <cstdio>

#include "client/scripting/host/lua_manager.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/shell/startup/login_bg_view.h"
#include "startup_report.h"

namespace player {

StartupWatch::StartupWatch(StartupReport& report, std::chrono::duration<double> stallTime)
    : report_(report), stallTime_(stallTime) {
  // The callback holds its own shared pointer to the error block and not `this`, so a call still
  // running during destruction keeps valid memory.
  logListener_ = engine::EngineLog::AddThreadedCallback(
      [last = lastError_](const std::string& condition, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Log || type == engine::LogType::Warning) return;
        std::lock_guard lock(last->mutex);
        last->text = condition;
        ++last->count;
      });
}

StartupWatch::~StartupWatch() { engine::EngineLog::RemoveThreadedCallback(logListener_); }

std::string StartupWatch::lastError() const {
  std::lock_guard lock(lastError_->mutex);
  return lastError_->text;
}

// Latches a mark: the first poll that finds `now` true reports the milestone and returns true, and
// later ones return false even if `now` drops and rises again.
bool StartupWatch::Mark(bool now, bool& seen, const char* name, int64_t frame) {
  if (!now || seen) return false;
  seen = true;
  report_.Milestone(name, frame);
  return true;
}

std::optional<std::string> StartupWatch::Poll(int64_t frame, Clock::time_point now) {
  // The first poll counts as movement, so the stall time runs from that poll and not from the
  // clock's zero point.
  bool moved = !started_;
  started_ = true;
  // `|=` runs Mark even when `moved` is already true; a short-circuiting `||` would skip
  // milestones.
  moved |= Mark(LuaManager::inited, scriptsReady_, "ScriptsReady", frame);
  const auto entry = HxGameEntry::MyHxGameEntry();
  moved |= Mark(entry && entry->isOpenLoginRunned, updateHandedOver_, "CallBackLogin", frame);
  moved |= Mark(LoginBGView::loginViewOpened, loginViewOpened_, "OpenLoginView", frame);
  InitGameProgressManager::Instance().WithLock([&](const auto& progress) {
    if (progress != progress_) {
      progress_ = progress;
      moved = true;
    }
  });
  {
    std::lock_guard lock(lastError_->mutex);
    // The count is compared, not the text, so the same message logged twice still counts as
    // movement.
    moved |= lastError_->count != errorsSeen_;
    errorsSeen_ = lastError_->count;
  }
  // With a stall time of 30 s and the last movement at 100 s, a poll at 129 s returns nothing and
  // one at 130 s gives the reason.
  if (moved) lastMove_ = now;
  // From the login view on the game runs as its scripts say; only the start-up can stall.
  if (loginViewOpened_ || now - lastMove_ < stallTime_) return std::nullopt;

  std::string where;
  for (const auto& [action, percent] : progress_) {
    if (!where.empty()) where += ", ";
    where += std::string(StartupReport::NameOf(action)) + " " + std::to_string(percent) + " %";
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", stallTime_.count());
  std::string reason = "the start-up stalled: nothing moved for " + std::string(seconds) + " s";
  reason += where.empty() ? " (no start-up action began)" : " (" + where + ")";
  // lastError() locks the mutex itself, so it has to be called after the locked block above has
  // ended; std::mutex cannot be locked twice by one thread.
  const std::string error = lastError();
  reason += error.empty() ? "; no error was logged" : "; the last error logged: " + error;
  return reason;
}

}  // namespace player
