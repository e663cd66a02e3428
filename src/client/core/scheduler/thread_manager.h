#pragma once
// Every worker thread of the system starts and stops here. A stop request ends any sleep or wait the thread
// is in at once; the caller never waits for the thread, and a thread never joins itself.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

// A started worker. Its routine gets the stop token and checks it at each of its waits and between steps.
class ManagedThread {
 public:
  using Routine = std::function<void(std::stop_token)>;
  explicit ManagedThread(Routine routine);
  // Asks the thread to stop and waits for it, unless this runs on the thread itself (then it lets go).
  ~ManagedThread();
  ManagedThread(const ManagedThread&) = delete;
  ManagedThread& operator=(const ManagedThread&) = delete;

  void RequestStop() { thread_.request_stop(); }
  // Lets a thread whose routine has done its work end on its own: nobody waits for its exit.
  void Detach() {
    if (thread_.joinable()) thread_.detach();
  }
  bool stopRequested() const { return thread_.get_stop_token().stop_requested(); }
  std::thread::id id() const { return thread_.get_id(); }

 private:
  std::jthread thread_;
};

class ThreadManager {
 public:
  static ThreadManager& GetInstance();

  // A new thread running `start`, already started. Whatever the routine throws is caught and logged.
  std::shared_ptr<ManagedThread> StartThread(ManagedThread::Routine start);
  // Asks the thread to stop; does nothing for none; never fails and never waits.
  void StopThread(const std::shared_ptr<ManagedThread>& thread);

  // Sleeps unless a stop is requested first; false when the sleep was cut short by a stop request.
  static bool SleepFor(std::stop_token token, std::chrono::milliseconds duration);
  // Waits on `condition` under `lock` until `ready()` or a stop request; false when stopped.
  template <typename Predicate>
  static bool WaitUntil(std::stop_token token, std::condition_variable_any& condition, std::unique_lock<std::mutex>& lock,
                        Predicate ready) {
    return condition.wait(lock, token, std::move(ready));
  }
};
