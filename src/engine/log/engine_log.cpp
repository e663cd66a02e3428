/*
 * Keeps a bounded record of messages and a list of listeners in one process-wide state guarded by
 * one mutex. Write records the message and takes a snapshot of the listeners under the lock, then
 * prints and calls them after releasing it. A listener may therefore log, or add and remove
 * listeners, without deadlocking on that mutex.
 */
#include "engine/log/engine_log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>

namespace engine {
namespace {

// Once the record holds 4096 messages, each new one pushes out the oldest.
constexpr size_t kRecentLimit = 4096;

struct Listener {
  EngineLog::CallbackId id;
  // Shared, so a snapshot taken by Write keeps the callback alive even if it is removed before its
  // turn.
  std::shared_ptr<EngineLog::Callback> callback;
};

struct LogState {
  std::mutex mutex;
  std::vector<Listener> listeners;
  std::deque<LogMessage> recent;
  EngineLog::CallbackId nextId = 1;
  bool echo = false;
};

// The local static is built on first use, and C++ makes that initialisation thread-safe, so static
// initialisers elsewhere can already log.
LogState& SharedLogState() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  // Reached only by a number outside the enum that was cast to LogType.
  return "Log";
}

void EngineLog::Write(LogType type, std::string_view condition, std::string_view stackTrace) {
  auto& state = SharedLogState();
  std::vector<std::shared_ptr<Callback>> callbacks;
  bool echo = false;
  {
    std::lock_guard lock(state.mutex);
    if (state.recent.size() >= kRecentLimit) state.recent.pop_front();
    state.recent.push_back(LogMessage{std::string(condition), std::string(stackTrace), type});
    callbacks.reserve(state.listeners.size());
    for (auto& listener : state.listeners) callbacks.push_back(listener.callback);
    echo = state.echo;
  }
  if (echo) {
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogTypeName(type).size()), LogTypeName(type).data(),
                 static_cast<int>(condition.size()), condition.data());
    if (!stackTrace.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(stackTrace.size()), stackTrace.data());
  }
  if (callbacks.empty()) return;
  // One pair of strings serves all listeners, and none is built when nobody listens.
  const std::string text(condition);
  const std::string trace(stackTrace);
  for (auto& callback : callbacks) {
    // A listener's failure must not take the logging thread (or the process) down.
    try {
      (*callback)(text, trace, type);
    } catch (...) {
    }
  }
}

EngineLog::CallbackId EngineLog::AddThreadedCallback(Callback callback) {
  auto& state = SharedLogState();
  std::lock_guard lock(state.mutex);
  // Ids start at 1 and Reset does not rewind the counter, so an id kept from before a Reset cannot
  // remove a later listener.
  const CallbackId id = state.nextId++;
  state.listeners.push_back(Listener{id, std::make_shared<Callback>(std::move(callback))});
  return id;
}

void EngineLog::RemoveThreadedCallback(CallbackId id) {
  auto& state = SharedLogState();
  std::lock_guard lock(state.mutex);
  // An unknown id removes nothing. A Write that already took its snapshot may still call the
  // listener after this returns.
  std::erase_if(state.listeners, [id](const Listener& l) { return l.id == id; });
}

void EngineLog::SetEcho(bool echo) {
  auto& state = SharedLogState();
  std::lock_guard lock(state.mutex);
  state.echo = echo;
}

std::vector<LogMessage> EngineLog::Recent() {
  auto& state = SharedLogState();
  std::lock_guard lock(state.mutex);
  return {state.recent.begin(), state.recent.end()};
}

void EngineLog::ClearRecent() {
  auto& state = SharedLogState();
  std::lock_guard lock(state.mutex);
  state.recent.clear();
}

void EngineLog::Reset() {
  auto& state = SharedLogState();
  std::lock_guard lock(state.mutex);
  state.listeners.clear();
  state.recent.clear();
  state.echo = false;
}

}  // namespace engine
