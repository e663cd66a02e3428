#pragma once
// Where an asynchronous load does its reading and where it publishes its result: a background runner and
// a hand-over to the main thread, which runs what is posted on a later frame.

#include <functional>

namespace engine {

class ThreadPool;
class MainThreadQueue;

struct AsyncLoadContext {
  using Runner = std::function<void(std::function<void()>)>;
  Runner runInBackground;
  Runner postToMainThread;

  // The pool and the queue must outlive every load started with them.
  static AsyncLoadContext Using(ThreadPool& pool, MainThreadQueue& mainThread);
  // The current world's thread pool and main-thread hand-over.
  static AsyncLoadContext CurrentWorld();
};

}  // namespace engine
