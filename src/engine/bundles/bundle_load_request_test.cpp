/*
 * Drives asynchronous bundle loads to their end and checks when the results become visible. Two
 * tests give the load their own thread pool and queue and drain that queue by hand, so they
 * control the moment of completion; the third passes no context and steps a World instead. Each
 * wait stops after 30 seconds, so a lost completion cannot hang the run.
 */
#include "engine/bundles/bundle_load_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/text_asset.h"
#include "engine/bundles/bundle_test_util.h"
#include "engine/bundles/loaded_bundles.h"
#include "engine/core/world.h"
#include "engine/threads/main_thread_queue.h"
#include "engine/threads/thread_pool.h"

namespace engine {
namespace {

using testing::SmallBundle;
using testing::TempDir;

// Drains the queue as a frame would, until the request is done; counts the drains it took.
int DrainUntilDone(MainThreadQueue& queue, const AsyncOperation& op) {
  int drains = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!op.isDone() && std::chrono::steady_clock::now() < deadline) {
    // Waiting on an empty queue is not counted, so the result is the number of drains that had
    // work. Otherwise the exact count expected by the first test would depend on thread timing.
    if (queue.pendingCount() == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    queue.Drain();
    ++drains;
  }
  return drains;
}

class BundleLoadRequestTest : public ::testing::Test {
 protected:
  // The record of loaded bundles is shared by the whole process, so a name still claimed by an
  // earlier test would make a load here fail.
  void SetUp() override { LoadedBundles::Reset(); }
  TempDir dir_;
  ThreadPool pool_{2};
  MainThreadQueue queue_;
};

TEST_F(BundleLoadRequestTest, CompletesOnlyWhenTheMainThreadDrains) {
  const auto file = dir_ / "async.ast";
  SmallBundle("async").WriteFile(file);
  auto request = AssetBundle::LoadFromFileAsync(file, kBundleHeaderSize, AsyncLoadContext::Using(pool_, queue_));
  bool completed = false;
  request->OnCompleted([&] { completed = true; });
  // Once the worker has finished and queued its result, nothing is published before a drain.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (queue_.pendingCount() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_GT(queue_.pendingCount(), 0u);
  EXPECT_FALSE(request->isDone());
  EXPECT_FALSE(completed);
  // The bundle and the callback must both arrive with the first drain that has work.
  EXPECT_EQ(DrainUntilDone(queue_, *request), 1);
  EXPECT_TRUE(completed);
  ASSERT_TRUE(request->assetBundle());
  EXPECT_EQ(request->assetBundle()->LoadAsset<TextAsset>("first")->text(), "one");
  EXPECT_EQ(request->progress(), 1.0f);
}

TEST_F(BundleLoadRequestTest, FailuresAndSecondLoadsCompleteWithoutABundle) {
  const auto file = dir_ / "dup.ast";
  SmallBundle("dup").WriteFile(file);
  auto context = AsyncLoadContext::Using(pool_, queue_);
  auto first = AssetBundle::LoadFromFileAsync(file, kBundleHeaderSize, context);
  auto second = AssetBundle::LoadFromFileAsync(file, kBundleHeaderSize, context);
  auto missing = AssetBundle::LoadFromFileAsync(dir_ / "absent.ast", kBundleHeaderSize, context);
  auto garbage = AssetBundle::LoadFromMemoryAsync({1, 2, 3}, context);
  // Draining for one request may complete the others too; their calls then return at once with 0
  // drains.
  for (auto* request : {first.get(), second.get(), missing.get(), garbage.get()}) DrainUntilDone(queue_, *request);
  // Either of the two loads of the same file may be adopted first; exactly one wins.
  EXPECT_NE(first->assetBundle() == nullptr, second->assetBundle() == nullptr);
  EXPECT_EQ(missing->assetBundle(), nullptr);
  EXPECT_EQ(garbage->assetBundle(), nullptr);
  EXPECT_TRUE(missing->isDone());
}

TEST_F(BundleLoadRequestTest, CurrentWorldPublishesOnALaterFrame) {
  World world;
  // A load from memory takes the archive alone, hence ArchiveBytes and not FileBytes with its
  // leading header.
  auto request = AssetBundle::LoadFromMemoryAsync(SmallBundle("world").ArchiveBytes());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int frames = 0;
  while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
    world.Step();
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(request->isDone());
  // At least one frame means the request was not yet done when the load call returned.
  EXPECT_GE(frames, 1);
  ASSERT_TRUE(request->assetBundle());
  EXPECT_EQ(request->assetBundle()->bundleName(), "world");
}

}  // namespace
}  // namespace engine
