#include "client/core/scheduler/thread_manager.h"

#include <exception>
#include <string>

#include "client/core/log/log_manager.h"

using TemplatePlugins::Log::LogManager;

ManagedThread::ManagedThread(Routine routine)
    : thread_([routine = std::move(routine)](std::stop_token token) {
        // An exception that left a thread would end the process.
        try {
          routine(token);
        } catch (const std::exception& e) {
          LogManager::GetInstance().error(std::string(e.what()), std::span<const hx::FormatArg>{});
        } catch (...) {
          LogManager::GetInstance().error("thread ended by an unknown exception", std::span<const hx::FormatArg>{});
        }
      }) {}

ManagedThread::~ManagedThread() {
  thread_.request_stop();
  if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) thread_.detach();
  // Otherwise std::jthread joins; the stop request has already cut every sleep and wait short.
}

ThreadManager& ThreadManager::GetInstance() {
  static ThreadManager instance;
  return instance;
}

std::shared_ptr<ManagedThread> ThreadManager::StartThread(ManagedThread::Routine start) {
  return std::make_shared<ManagedThread>(std::move(start));
}

void ThreadManager::StopThread(const std::shared_ptr<ManagedThread>& thread) {
  if (!thread) return;
  try {
    thread->RequestStop();
  } catch (...) {
    // Stopping never fails for the caller.
  }
}

bool ThreadManager::SleepFor(std::stop_token token, std::chrono::milliseconds duration) {
  std::mutex mutex;
  std::condition_variable_any condition;
  std::unique_lock lock(mutex);
  condition.wait_for(lock, token, duration, [] { return false; });
  return !token.stop_requested();
}
