/*
 * Runs real pools with small items that touch atomics or latches, then checks the totals. Where a
 * total is read after an inner block, the block is there to destroy the pool: its destructor
 * drains the queue and joins the workers, so the number is final. Logged exceptions are counted in
 * EngineLog's recent messages, which outlive a test and so are cleared before the items are
 * queued.
 */
#include "engine/threads/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/log/engine_log.h"

namespace engine {
namespace {

size_t LoggedExceptionsContaining(const std::string& text) {
  size_t count = 0;
  for (const auto& message : EngineLog::Recent()) {
    if (message.type == LogType::Exception && message.condition.find(text) != std::string::npos) ++count;
  }
  return count;
}

TEST(ThreadPoolTest, AThrowingItemIsLoggedAndTheWorkersGoOn) {
  EngineLog::ClearRecent();
  std::atomic<int> ran{0};
  {
    ThreadPool pool(2);
    pool.QueueUserWorkItem([] { throw std::runtime_error("broken item"); });
    // An int is no std::exception, so this item takes RunLogged's catch-all branch.
    pool.QueueUserWorkItem([] { throw 42; });
    for (int i = 0; i < 100; ++i) pool.QueueUserWorkItem([&ran] { ++ran; });
  }
  EXPECT_EQ(ran.load(), 100);
  EXPECT_EQ(LoggedExceptionsContaining("broken item"), 1u);
  EXPECT_EQ(LoggedExceptionsContaining("unknown exception"), 1u);
}

TEST(ThreadPoolTest, DestructionRunsEverythingQueuedIncludingWhatItemsQueueWhileDraining) {
  std::atomic<int> ran{0};
  std::latch release(1);
  {
    ThreadPool pool(3);
    // Hold every worker so the queue is still full when destruction begins.
    for (int i = 0; i < 3; ++i) pool.QueueUserWorkItem([&release] { release.wait(); });
    // Each of the 500 items counts once and queues another that counts once: 500 + 500 = 1000.
    for (int i = 0; i < 500; ++i) {
      pool.QueueUserWorkItem([&pool, &ran] {
        ++ran;
        pool.QueueUserWorkItem([&ran] { ++ran; });
      });
    }
    // Has to come before the block ends: the destructor joins workers that would otherwise wait on
    // the latch forever.
    release.count_down();
  }
  EXPECT_EQ(ran.load(), 1000);
}

TEST(ThreadPoolTest, ItemsQueuedOneAtATimeRunWhetherTheWorkersWatchOrSleep) {
  // Gaps within a worker's spin, within its naps, and past its watch: each item finds the workers spinning,
  // napping, falling asleep or asleep, and must be run either way.
  const std::chrono::microseconds gaps[] = {std::chrono::microseconds(0), std::chrono::microseconds(10),
                                            std::chrono::microseconds(300), std::chrono::milliseconds(3)};
  ThreadPool pool(2);
  for (const auto gap : gaps) {
    constexpr int kItems = 40;
    // The pool outlives this latch, so the wait that ends the round also keeps items from counting
    // down a destroyed one. An item that is never run shows up as a hang there.
    std::latch done(kItems);
    for (int i = 0; i < kItems; ++i) {
      pool.QueueUserWorkItem([&done] { done.count_down(); });
      std::this_thread::sleep_for(gap);
    }
    done.wait();
  }
}

TEST(ThreadPoolTest, RunsItemsOnItsOwnThreads) {
  const auto caller = std::this_thread::get_id();
  std::atomic<bool> onCaller{false};
  {
    ThreadPool pool(2);
    EXPECT_EQ(pool.threadCount(), 2u);
    for (int i = 0; i < 20; ++i) {
      pool.QueueUserWorkItem([&] { onCaller = onCaller || std::this_thread::get_id() == caller; });
    }
  }
  EXPECT_FALSE(onCaller.load());
}

TEST(ThreadPoolTest, RefusesNoThreadsAndEmptyItems) {
  EXPECT_THROW(ThreadPool(0), std::invalid_argument);
  ThreadPool pool(1);
  EXPECT_THROW(pool.QueueUserWorkItem(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace engine
