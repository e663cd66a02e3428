#include "client/core/scheduler/thread_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

TEST(ThreadManagerTest, StopEndsASleepAtOnceAndTheCallerDoesNotWait) {
  std::atomic<bool> sleepCut{false};
  std::promise<void> ended;
  auto thread = ThreadManager::GetInstance().StartThread([&](std::stop_token token) {
    sleepCut = !ThreadManager::SleepFor(token, std::chrono::hours(1));
    ended.set_value();
  });
  const auto start = std::chrono::steady_clock::now();
  ThreadManager::GetInstance().StopThread(thread);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  ASSERT_EQ(ended.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(sleepCut);
}

TEST(ThreadManagerTest, StopEndsAConditionWait) {
  std::mutex mutex;
  std::condition_variable_any condition;
  std::promise<bool> result;
  auto thread = ThreadManager::GetInstance().StartThread([&](std::stop_token token) {
    std::unique_lock lock(mutex);
    result.set_value(ThreadManager::WaitUntil(token, condition, lock, [] { return false; }));
  });
  ThreadManager::GetInstance().StopThread(thread);
  auto future = result.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_FALSE(future.get());
}

TEST(ThreadManagerTest, AThreadThatDropsTheLastHandleToItselfDoesNotJoinItself) {
  std::promise<void> done;
  {
    auto holder = std::make_shared<std::shared_ptr<ManagedThread>>();
    std::promise<void> started;
    std::shared_future<void> go = started.get_future().share();
    *holder = ThreadManager::GetInstance().StartThread([holder, go, &done](std::stop_token) {
      go.wait();
      holder->reset();  // the last handle goes away on the thread itself
      done.set_value();
    });
    started.set_value();
  }
  EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(ThreadManagerTest, StopThreadOfNoneAndAnEscapingExceptionAreHarmless) {
  ThreadManager::GetInstance().StopThread(nullptr);
  auto thread = ThreadManager::GetInstance().StartThread([](std::stop_token) { throw std::runtime_error("worker failed"); });
  thread.reset();  // joins; the exception was caught on the thread
  SUCCEED();
}

}  // namespace
