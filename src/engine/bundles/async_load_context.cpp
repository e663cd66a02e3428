/*
 * Builds the two runners of an asynchronous load, one queueing work on a thread pool and one
 * posting to the main thread.
 */
#include "engine/bundles/async_load_context.h"

#include "engine/core/world.h"
#include "engine/threads/main_thread_queue.h"
#include "engine/threads/thread_pool.h"

namespace engine {

AsyncLoadContext AsyncLoadContext::Using(ThreadPool& pool, MainThreadQueue& mainThread) {
  return {[&pool](std::function<void()> work) { pool.QueueUserWorkItem(std::move(work)); },
          [&mainThread](std::function<void()> work) { mainThread.Post(std::move(work)); }};
}

// Both closures hold the world by reference, so it must outlive every load started with them.
AsyncLoadContext AsyncLoadContext::CurrentWorld() {
  World& world = World::Current();
  return {[&world](std::function<void()> work) { world.threadPool().QueueUserWorkItem(std::move(work)); },
          [&world](std::function<void()> work) { world.PostToMainThread(std::move(work)); }};
}

}  // namespace engine
