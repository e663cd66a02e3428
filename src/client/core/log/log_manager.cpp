/*
 * Formats a levelled message and hands it to the engine log, turning a failure on the way into one
 * plain log line instead of an exception. The header's templates test the level first and convert
 * the arguments; Write takes over when that worked, WriteFailure when it threw, and both report
 * trouble through WriteFailureLine.
 */
#include "client/core/log/log_manager.h"

#include <exception>
#include <string>

#include "engine/log/engine_log.h"

namespace TemplatePlugins::Log {
namespace {

// The numbers follow the order of the private Op enum, Error = 0 to Info = 3, so reordering it
// would swap prefixes and log types.
std::string_view FailurePrefix(int op) {
  switch (op) {
    case 0: return "-----------LogManager.error------ exception -- ";
    case 1: return "-----------LogManager.warning------ exception -- ";
    case 2: return "-----------LogManager.print------ exception -- ";
    default: return "-----------LogManager.info------ exception -- ";
  }
}

engine::LogType TypeOf(int op) {
  switch (op) {
    case 0: return engine::LogType::Error;
    case 1: return engine::LogType::Warning;
    default: return engine::LogType::Log;
  }
}

// The failure line: prefix, the formatter's reason, ", src:", the unformatted message; always a plain log.
void WriteFailureLine(int op, std::string_view reason, std::string_view msg) noexcept {
  try {
    std::string line;
    const std::string_view prefix = FailurePrefix(op);
    // The 6 is the length of ", src:", so the appends need no further allocation.
    line.reserve(prefix.size() + reason.size() + 6 + msg.size());
    line.append(prefix).append(reason).append(", src:").append(msg);
    engine::EngineLog::Write(engine::LogType::Log, line);
  } catch (...) {
    // Out of memory while reporting a failure: the logger never raises to its caller.
  }
}

}  // namespace

LogManager& LogManager::GetInstance() {
  static LogManager instance;
  return instance;
}

void LogManager::ResetStatics() { GetInstance().setLogLevel(LOGLEVEL::ERROR); }

void LogManager::Write(Op op, std::string_view msg, std::span<const hx::FormatArg> args) noexcept {
  const int index = static_cast<int>(op);
  try {
    const std::string text = hx::Format(msg, args);
    engine::EngineLog::Write(TypeOf(index), text);
  } catch (const std::exception& e) {
    WriteFailureLine(index, e.what(), msg);
  } catch (...) {
    WriteFailureLine(index, "unknown error", msg);
  }
}

void LogManager::WriteFailure(Op op, std::string_view msg) noexcept {
  const int index = static_cast<int>(op);
  try {
    // Rethrows the exception being handled to learn its type, so this must be called from inside a
    // catch block, as Emit does; with no active exception, throw ends the process.
    throw;
  } catch (const std::exception& e) {
    WriteFailureLine(index, e.what(), msg);
  } catch (...) {
    WriteFailureLine(index, "unknown error", msg);
  }
}

}  // namespace TemplatePlugins::Log
