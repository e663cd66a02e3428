#pragma once
// The pool of download workers for the resource files: a first-in first-out queue of tasks handed to
// idle workers, the totals for the progress display, and the lock that guards both. Dispatch may run on a
// thread-pool thread; completions run on the main thread, inside the lock, where the owner's per-task
// call-back checks the result and may retry the worker.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "client/update/download/download_file_ex.h"
#include "client/update/download/download_task.h"

class DownloadPool final : public std::enable_shared_from_this<DownloadPool> {
 public:
  static constexpr int32_t MAX_THREAD_COUNT = 30;

  // Held by shared pointer: the workers' call-backs and a dispatching thread keep it alive while they
  // use it, however early its owner lets go.
  static std::shared_ptr<DownloadPool> Create();
  struct Token {
    explicit Token() = default;
  };
  explicit DownloadPool(Token) {}

  void Init(int32_t nThreadCnt);
  void Download(const std::vector<DownloadTask>& tasks);
  void DispatchTask();
  void OnDownloadComplete(const std::shared_ptr<DownloadFileEx>& downloader);
  int64_t GetSpeed();
  int64_t GetCurrent();
  bool IsComplete();
  void Reset();
  void Destroy();
  int64_t TotalLength();

  std::vector<std::shared_ptr<DownloadFileEx>> m_Pool;
  std::deque<DownloadTask> m_Task;
  int64_t m_nTotalLen = 0;
  int64_t m_nCurrentLen = 0;

 private:
  void Give(const std::shared_ptr<DownloadFileEx>& worker, DownloadTask task);

  // Recursive: the owner's call-back runs inside it and may read the pool.
  std::recursive_mutex lock_;
};
