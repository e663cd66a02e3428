/*
 * Tests that a stop request ends sleeps and waits, that stopping does not wait for the thread, and
 * that a worker may release its own handle or throw. Promises and futures fix the order of events
 * between the threads, and timeouts turn a missing signal into a failed check.
 */
#include "client/core/scheduler/thread_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>

#include "client/core/log/log_manager.h"
#include "engine/log/engine_log.h"

namespace {

using engine::EngineLog;
using engine::LogType;
using TemplatePlugins::Log::LogManager;

TEST(ThreadManagerTest, StopEndsASleepAtOnceAndTheCallerDoesNotWait) {
  std::atomic<bool> sleepCut{false};
  std::promise<void> cut;
  std::promise<void> release;
  auto thread = ThreadManager::GetInstance().StartThread([&](std::stop_token token) {
    sleepCut = !ThreadManager::SleepFor(token, std::chrono::hours(1));
    cut.set_value();
    // Holds the worker in its routine, so a StopThread that returns now cannot have waited for its
    // end.
    release.get_future().wait();  // still running while the caller returns from StopThread
  });
  // StopThread must return while the thread still runs: a StopThread that joined would never return here.
  auto stop = std::async(std::launch::async, [&] { ThreadManager::GetInstance().StopThread(thread); });
  // Stored and checked only after the release: a failed assertion here would leave the test with
  // the worker still blocked, and destroying `thread` would join it.
  const bool stopReturned = stop.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  ASSERT_EQ(cut.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  release.set_value();
  EXPECT_TRUE(stopReturned);
  EXPECT_TRUE(sleepCut);
}

TEST(ThreadManagerTest, StopEndsAConditionWait) {
  std::mutex mutex;
  std::condition_variable_any condition;
  std::promise<bool> result;
  auto thread = ThreadManager::GetInstance().StartThread([&](std::stop_token token) {
    std::unique_lock lock(mutex);
    // The predicate is never true, so only the stop request can end this wait, and WaitUntil then
    // gives false.
    result.set_value(ThreadManager::WaitUntil(token, condition, lock, [] { return false; }));
  });
  // May come before the worker has reached its wait; the wait then sees the request already made
  // and returns at once.
  ThreadManager::GetInstance().StopThread(thread);
  auto future = result.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_FALSE(future.get());
}

TEST(ThreadManagerTest, AThreadThatDropsTheLastHandleToItselfDoesNotJoinItself) {
  std::promise<void> done;
  {
    // The extra pointer level lets the routine own the handle to its own thread, which exists only
    // once StartThread has returned.
    auto holder = std::make_shared<std::shared_ptr<ManagedThread>>();
    std::promise<void> started;
    std::shared_future<void> go = started.get_future().share();
    *holder = ThreadManager::GetInstance().StartThread([holder, go, &done](std::stop_token) {
      // Waits until the handle has been stored, so the reset cannot run ahead of the assignment.
      go.wait();
      holder->reset();  // the last handle goes away on the thread itself
      done.set_value();
    });
    started.set_value();
  }
  EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(ThreadManagerTest, StopThreadOfNoneAndAnEscapingExceptionAreHarmless) {
  EngineLog::Reset();
  LogManager::ResetStatics();
  ThreadManager::GetInstance().StopThread(nullptr);
  auto thread = ThreadManager::GetInstance().StartThread([](std::stop_token) { throw std::runtime_error("worker failed"); });
  thread.reset();  // joins; the exception was caught on the thread and logged
  const auto recent = EngineLog::Recent();
  // Exactly one entry also shows that stopping a null thread logged nothing.
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0].type, LogType::Error);
  EXPECT_NE(recent[0].condition.find("worker failed"), std::string::npos) << recent[0].condition;
  EngineLog::Reset();
}

}  // namespace
