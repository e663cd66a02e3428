#pragma once
// The one thread that drives every web request: a curl multi handle for network transfers, plain reads for
// local files. Requests hand transfers in and ask for aborts from any thread; results leave through each
// transfer's completion callback, on this thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/web/curl_handles.h"
#include "engine/web/web_transfer.h"

namespace engine {

class WebIoThread {
 public:
  static WebIoThread& Instance();

  WebIoThread();
  ~WebIoThread();
  WebIoThread(const WebIoThread&) = delete;
  WebIoThread& operator=(const WebIoThread&) = delete;

  // A prepared network transfer, or (with a local path) a file read.
  void Start(std::shared_ptr<WebTransfer> transfer, std::optional<std::string> localPath);
  // Sets the transfer's abort flag and wakes the thread, which ends it as aborted.
  void Abort(WebTransfer& transfer);
  // How many transfers were handed in so far (counted on the caller's thread, so a test can tell what was sent).
  uint64_t startedCount() const { return started_.load(std::memory_order_acquire); }

 private:
  struct Incoming {
    std::shared_ptr<WebTransfer> transfer;
    std::optional<std::string> localPath;
  };
  void Run(std::stop_token stop);
  void Wake();
  void TakeIncoming();
  void EndAborted();
  void EndCompleted();

  curl::MultiHandle multi_;
  std::mutex mutex_;
  std::atomic<uint64_t> started_{0};
  std::vector<Incoming> incoming_;
  std::unordered_map<CURL*, std::shared_ptr<WebTransfer>> active_;  // I/O thread only
  std::jthread thread_;  // last: stopped and joined before the rest goes away
};

}  // namespace engine
