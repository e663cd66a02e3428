// The remote image cache on file URLs: the first request fetches and stores a PNG under the URL's digest,
// later ones read the cache; refused and missing images run the error handlers.

#include "client/update/image_cache/dynamic_image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "client/core/scheduler/commons_task_hosts.h"
#include "client/testing/client_test_env.h"
#include "engine/assets/texture.h"
#include "engine/core/world.h"
#include "engine/render/png_test_util.h"
#include "engine/tasks/task.h"
#include "engine/threads/thread_pool.h"
#include "widgets/sprites/texture_widget.h"

namespace {

namespace fs = std::filesystem;
using CS::DynamicImage;

// A folder under the world's root plays the web server. GetImage is a task that moves on only when
// frames are stepped, so the tests go through Run or step the world themselves.
class DynamicImageTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    source_ = world().root() / "web";
    fs::create_directories(source_);
  }
  // A file URL serving `bytes`.
  std::string Serve(const std::string& name, const std::vector<uint8_t>& bytes) {
    hx::testing::WriteText(source_ / name, std::string(bytes.begin(), bytes.end()));
    return "file://" + (source_ / name).string();
  }
  // One opaque colour at the given size: the tests tell images apart by their width alone.
  static std::vector<uint8_t> Png(int w, int h) {
    return engine::Texture2D("p", engine::PixelImage(w, h, {9, 8, 7, 255})).EncodeToPNG();
  }
  // Runs the task to its end (file requests finish on the web thread: bounded by a wall-clock deadline).
  void Run(engine::Task task) {
    auto running = CommonsTaskHosts::StartCoroutine(std::move(task));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each Step resumes the task, while the short sleep gives the web thread and the pool time to
    // finish what the task is waiting for.
    while (!running->isDone() && std::chrono::steady_clock::now() < deadline) {
      world().Step();
      if (!running->isDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A fatal assertion in a helper leaves only the helper, so after a timeout the calling test
    // still goes on with its own checks.
    ASSERT_TRUE(running->isDone());
  }
  // Null when no image arrived: param is then never set, and the cast of a null pointer is null.
  std::shared_ptr<engine::Texture2D> Get(const std::string& url, bool refresh) {
    auto result = std::make_shared<CoroutineParam>();
    Run(DynamicImage::GetImage(url, result, refresh));
    return std::dynamic_pointer_cast<engine::Texture2D>(result->param);
  }

  fs::path source_;
};

TEST_F(DynamicImageTest, AFetchedImageIsCachedAsPngUnderTheDigestOfItsUrl) {
  const std::string url = Serve("Avatar.png", Png(6, 4));
  const std::string cached = DynamicImage::WrapPath(url);
  EXPECT_EQ(fs::path(cached).parent_path().string() + "/", DynamicImage::CacheDir());
  // An MD5 digest is 16 bytes, written as two hex digits each.
  EXPECT_EQ(fs::path(cached).filename().string().size(), 32u);
  EXPECT_EQ(DynamicImage::CacheDir(), CommonVariable::PersistentDataPath() + "ImageCache/");

  auto widget = world().CreateObject("Photo")->AddComponent<widgets::TextureWidget>();
  Run(DynamicImage::GetImageThenSet(url, widget, nullptr, nullptr, false, true));
  ASSERT_TRUE(widget->mainTexture());
  EXPECT_EQ(widget->width(), 6) << "made pixel-perfect";
  const std::string stored = hx::testing::ReadText(cached);
  // A PNG file starts with the byte 0x89 and then the letters "PNG", hence the substring from
  // index 1.
  EXPECT_EQ(stored.substr(1, 3), "PNG");

  // The source is gone: the cache serves it, unless refreshing is asked for.
  fs::remove(source_ / "Avatar.png");
  auto again = Get(url, false);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->width(), 6);
  // Refreshing skips the cache file though it exists, and the source is gone, so no texture comes
  // back. The failed fetch must leave the cached copy alone, which the last check of this test
  // relies on.
  EXPECT_FALSE(Get(url, true));

  // URLs that differ only in case are different images.
  const std::string other = Serve("avatar.png", Png(3, 3));
  EXPECT_NE(DynamicImage::WrapPath(other), DynamicImage::WrapPath(url));
  EXPECT_EQ(Get(other, false)->width(), 3);
  EXPECT_EQ(Get(url, false)->width(), 6);
}

// Holds every worker of a pool until opened (at the latest when it goes away, which waits until each has
// let go of the gate).
class PoolGate {
 public:
  explicit PoolGate(engine::ThreadPool& pool) : held_(pool.threadCount()) {
    // A held worker cannot take a second item, so as many items as there are threads block the
    // whole pool, and whatever is queued later has to wait.
    for (size_t i = 0; i < held_; ++i) {
      pool.QueueUserWorkItem([this] {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
        ++left_;
        // Notified with the mutex still held: the destructor needs that mutex to return from its
        // wait, so it cannot destroy changed_ while notify_all is running.
        changed_.notify_all();
      });
    }
  }
  ~PoolGate() {
    std::unique_lock lock(mutex_);
    open_ = true;
    changed_.notify_all();
    // The queued items use this object's members through `this`, so the gate may not go away
    // before the last of them has counted itself out.
    changed_.wait(lock, [this] { return left_ == held_; });
  }

 private:
  const size_t held_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // open_ and left_ are read and written only under mutex_.
  bool open_ = false;
  size_t left_ = 0;
};

TEST_F(DynamicImageTest, DecodingAndReencodingWaitOnTheThreadPoolWhileFramesGoOn) {
  const std::string url = Serve("Big.png", Png(64, 32));
  auto result = std::make_shared<CoroutineParam>();
  std::shared_ptr<engine::Coroutine> running;
  {
    PoolGate gate(world().threadPool());  // the image work queues behind the held workers
    // Started after the gate has queued its items. In the other order a free worker could decode
    // the image before the checks below.
    running = CommonsTaskHosts::StartCoroutine(DynamicImage::GetImage(url, result, false));
    // Fifty frames with at least 10 ms of sleep in total: the frames keep stepping while the task
    // waits, which would hang here if decoding blocked the main thread.
    for (int frame = 0; frame < 50; ++frame) {
      world().Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_FALSE(running->isDone());
    EXPECT_FALSE(result->param);
    // The cache file is written by the same pool item that decodes, so neither it nor the texture
    // may exist yet. Leaving this block opens the gate.
    EXPECT_FALSE(fs::exists(DynamicImage::WrapPath(url)));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!running->isDone() && std::chrono::steady_clock::now() < deadline) world().Step();
  ASSERT_TRUE(running->isDone());
  auto texture = std::dynamic_pointer_cast<engine::Texture2D>(result->param);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 64);
  EXPECT_EQ(hx::testing::ReadText(DynamicImage::WrapPath(url)).substr(1, 3), "PNG");
}

TEST_F(DynamicImageTest, AnImageOverThePixelBudgetIsRefusedFromItsHeader) {
  // 8 KB that would decode into 256 MB and be encoded again: refused before its pixels are touched.
  const std::vector<uint8_t> bomb = engine::testing::BlankPng(16384, 4096, 1, 0, true);
  EXPECT_LT(bomb.size(), 10'000u);
  const std::string url = Serve("bomb.png", bomb);
  EXPECT_FALSE(Get(url, false));
  // ImageWork writes the cache file only for a decoded image, so a refused one leaves nothing that
  // a later request could read.
  EXPECT_FALSE(fs::exists(DynamicImage::WrapPath(url)));
  // The counterpart with the same builder settings but only 60,000 pixels: it passes, so the
  // refusal above comes from the size and not from the kind of PNG.
  const std::string small = Serve("small.png", engine::testing::BlankPng(300, 200, 1, 0, true));
  ASSERT_TRUE(Get(small, false));
  // The first request stored the file, so this one goes through LoadFromLocal and decodes the PNG
  // that was encoded for the cache.
  EXPECT_EQ(Get(small, false)->width(), 300);
}

TEST_F(DynamicImageTest, RefusedOrMissingImagesRunTheHandlers) {
  const std::string gif = Serve("anim.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0});
  const std::string junk = Serve("junk.png", {1, 2, 3, 4});
  const std::string tiny = Serve("tiny.png", {0x89});
  // Each URL fails at a different step: the GIF at its first two bytes, the junk in the decoder,
  // the single byte at the minimum length, and the last one in the request itself.
  for (const std::string& url : {gif, junk, tiny, std::string("file:///nowhere/at/all.png")}) {
    int handled = 0;
    std::shared_ptr<engine::Object> withParam;
    auto onError = std::make_shared<CoroutineParam>();
    // The handlers capture locals by reference, which holds because Run steps the task to its end
    // within the same scope.
    onError->handle = [&] { ++handled; };
    auto onErrorWithParam = std::make_shared<CoroutineParam>();
    onErrorWithParam->param = world().CreateObject("marker");
    onErrorWithParam->handleWithParam = [&](std::shared_ptr<engine::Object> p) { withParam = std::move(p); };
    auto widget = world().CreateObject("Photo")->AddComponent<widgets::TextureWidget>();
    Run(DynamicImage::GetImageThenSet(url, widget, onError, onErrorWithParam, false, false));
    EXPECT_EQ(handled, 1) << url;
    // The handler has to receive the very object placed in param, not merely some object.
    EXPECT_EQ(withParam, onErrorWithParam->param) << url;
    EXPECT_FALSE(widget->mainTexture()) << url;
    EXPECT_FALSE(fs::exists(DynamicImage::WrapPath(url))) << url;
  }
  int handled = 0;
  auto onError = std::make_shared<CoroutineParam>();
  onError->handle = [&] { ++handled; };
  // The null widget is never reached: GetImageThenSet returns before it fetches anything.
  Run(DynamicImage::GetImageThenSet(std::string(), nullptr, onError, nullptr, false, false));
  Run(DynamicImage::GetImageThenSet(std::nullopt, nullptr, onError, nullptr, false, false));
  EXPECT_EQ(handled, 0) << "an empty URL does nothing";
}

}  // namespace
