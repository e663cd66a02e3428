#include "engine/core/object.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Objects made on several threads at once, more than one block of ids each: every id negative and none
// given twice, and on one thread each id lower than the one before.
TEST(ObjectTest, InstanceIdsAreUniqueAcrossThreadsAndFallWithinOne) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 1000;
  std::vector<std::vector<int32_t>> ids(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&ids, t] {
      for (int i = 0; i < kPerThread; ++i) ids[t].push_back(std::make_shared<Object>()->GetInstanceID());
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<int32_t> seen;
  for (const std::vector<int32_t>& one : ids) {
    for (size_t i = 0; i < one.size(); ++i) {
      EXPECT_LT(one[i], 0);
      if (i > 0) {
        EXPECT_LT(one[i], one[i - 1]);
      }
      EXPECT_TRUE(seen.insert(one[i]).second) << one[i];
    }
  }
  EXPECT_LT(Object("named").GetInstanceID(), 0);
}

}  // namespace
}  // namespace engine
