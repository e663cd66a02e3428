/*
 * Filters log messages into report texts and hands them from the logging threads to the thread
 * that uploads. OnLogCallback appends under the mutex and raises an atomic flag; TakeAll looks at
 * the flag first, so a frame without errors takes no lock.
 */
#include "client/shell/tracking/error_report_queue.h"

#include "client/core/prefs/view_visibility_manager.h"

std::optional<std::string> ErrorReportQueue::TextOf(const std::optional<std::string>& condition,
                                                    const std::string& stackTrace, engine::LogType type) {
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return std::nullopt;
  if (!ViewVisibilityManager::Instance().IsVisible_0(
          static_cast<int32_t>(ViewVisibilityManager::ViewType_0::ERRORRECORD))) {
    return std::nullopt;
  }
  // An absent message still reports its trace, while an empty one is dropped below.
  if (!condition) return "空错误！！！\n" + stackTrace;
  if (condition->empty() || condition->find("The profiler") != std::string::npos) return std::nullopt;
  return *condition + "\n" + stackTrace;
}

void ErrorReportQueue::OnLogCallback(const std::string& condition, const std::string& stackTrace,
                                     engine::LogType type) {
  // Built before locking, so the mutex is held just for the append.
  std::optional<std::string> text = TextOf(condition, stackTrace, type);
  if (!text) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(*text));
  hasPending_.store(true, std::memory_order_release);
}

std::vector<std::string> ErrorReportQueue::TakeAll() {
  std::vector<std::string> taken;
  if (!hasPending_.load(std::memory_order_acquire)) return taken;
  std::lock_guard lock(mutex_);
  taken.swap(pending_);
  // Cleared under the mutex that guards the append: a callback cannot slip in between the swap and
  // this line and have its flag wiped while its text stays queued.
  hasPending_.store(false, std::memory_order_relaxed);
  return taken;
}
