/*
 * Checks the order, the deferral and the error handling of MainThreadQueue, first on one thread
 * and then with several posters against one draining thread. Items record what they do in plain
 * variables, which works because they run inside Drain, on the thread that later reads the
 * results.
 */
#include "engine/threads/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/engine_log.h"

namespace engine {
namespace {

TEST(MainThreadQueueTest, ADrainRunsWhatWasPostedBeforeItInOrderAndDefersTheRest) {
  MainThreadQueue queue;
  std::vector<int> order;
  queue.Post([&] { order.push_back(1); });
  queue.Post([&] {
    order.push_back(2);
    queue.Post([&] { order.push_back(4); });  // posted during the drain: next drain
  });
  queue.Post([&] { order.push_back(3); });

  EXPECT_EQ(queue.Drain(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.pendingCount(), 1u);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueueTest, AThrowingItemIsLoggedAndTheDrainGoesOn) {
  // Messages kept from earlier are dropped, so that a hit below comes from this drain.
  EngineLog::ClearRecent();
  MainThreadQueue queue;
  int ran = 0;
  queue.Post([] { throw std::runtime_error("item failed"); });
  queue.Post([&] { ++ran; });
  // The item that throws counts as run, because Drain returns the size of its batch.
  EXPECT_EQ(queue.Drain(), 2u);
  EXPECT_EQ(ran, 1);
  bool logged = false;
  for (const auto& message : EngineLog::Recent()) {
    const bool match = message.type == LogType::Exception && message.condition.find("item failed") != std::string::npos;
    logged = logged || match;
  }
  EXPECT_TRUE(logged);
}

TEST(MainThreadQueueTest, ItemsPostedFromManyThreadsAllRunOnTheMainThreadInEachPostersOrder) {
  MainThreadQueue queue;
  constexpr int kPosters = 4;
  constexpr int kItems = 2000;
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kPosters);
  bool allOnMain = true;
  std::atomic<int> finishedPosters{0};
  {
    std::vector<std::jthread> posters;
    for (int p = 0; p < kPosters; ++p) {
      // p is captured by value, since the loop changes it while the thread runs.
      posters.emplace_back([&, p] {
        for (int i = 0; i < kItems; ++i) {
          queue.Post([&, p, i] {
            allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            seen[p].push_back(i);
          });
        }
        // Counted only after the last Post, so the loop below keeps draining until the posters are
        // done.
        finishedPosters.fetch_add(1, std::memory_order_release);
      });
    }
    // Drain while the posters are still posting, as the frame loop does.
    while (finishedPosters.load(std::memory_order_acquire) < kPosters) queue.Drain();
  }
  // The jthreads joined at the end of the block. This takes what was posted after the last drain
  // in the loop had taken its batch.
  queue.Drain();
  EXPECT_TRUE(allOnMain);
  for (int p = 0; p < kPosters; ++p) {
    ASSERT_EQ(seen[p].size(), static_cast<size_t>(kItems)) << p;
    for (int i = 0; i < kItems; ++i) ASSERT_EQ(seen[p][i], i) << p;
  }
}

}  // namespace
}  // namespace engine
