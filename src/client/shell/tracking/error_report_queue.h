#pragma once
// The error upload's hand-over: the engine log's threaded callback turns errors and exceptions into texts
// on whatever thread logged them, and the main thread takes them once per frame to start one upload each.
// The callback builds one text and queues it: no network work and no enciphering on the logging thread.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/engine_log.h"

class ErrorReportQueue {
 public:
  // The text a log message becomes, or none: only errors and exceptions while the error upload is switched
  // on (visibility bit 37 of word 0), never an empty message or a profiler notice. An absent message
  // becomes "空错误！！！" and the trace. Any thread.
  static std::optional<std::string> TextOf(const std::optional<std::string>& condition, const std::string& stackTrace,
                                           engine::LogType type);

  // The threaded log callback. Any thread.
  void OnLogCallback(const std::string& condition, const std::string& stackTrace, engine::LogType type);

  // Every queued text, oldest first. Main thread; one relaxed-cost check when nothing is queued.
  std::vector<std::string> TakeAll();

 private:
  std::mutex mutex_;
  std::vector<std::string> pending_;
  std::atomic<bool> hasPending_{false};
};
