#pragma once
// The engine's own log: the one sink every diagnostic of the system ends in.
// Callable from any thread; listeners registered as "threaded" run on the thread that logged.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's log types, in the engine's order (their numbers index the debug console's tabs).
enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view LogTypeName(LogType type);

struct LogMessage {
  std::string condition;
  std::string stackTrace;
  LogType type = LogType::Log;
};

class EngineLog {
 public:
  using Callback = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;
  using CallbackId = uint64_t;

  static void Write(LogType type, std::string_view condition, std::string_view stackTrace = {});
  static void Log(std::string_view text) { Write(LogType::Log, text); }
  static void Warning(std::string_view text) { Write(LogType::Warning, text); }
  static void Error(std::string_view text) { Write(LogType::Error, text); }
  static void Exception(std::string_view text) { Write(LogType::Exception, text); }

  // Listeners run on the logging thread, outside the log's lock, in registration order.
  static CallbackId AddThreadedCallback(Callback callback);
  static void RemoveThreadedCallback(CallbackId id);

  // Lines (and their stack traces) also go to standard error when set (the player and the tools turn this
  // on; tests keep it quiet).
  static void SetEcho(bool echo);

  // A bounded record of recent messages, so tests can read what was logged.
  static std::vector<LogMessage> Recent();
  static void ClearRecent();

  // Back to a fresh process state: no listeners, empty record, echo off.
  static void Reset();
};

}  // namespace engine
