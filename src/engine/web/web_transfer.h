#pragma once
// One transfer of a web request, shared by the request (main thread) and the I/O thread. The request
// fills the description and calls Prepare; from then on only the I/O thread touches the handle and the
// received bytes, and the main thread reads progress through the atomics.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/web/curl_handles.h"

namespace engine {

struct WebTransferResult {
  int64_t responseCode = 0;
  std::string error;  // empty on success
  std::vector<uint8_t> body;
};

class WebTransfer {
 public:
  // --- Description, set before Prepare.
  std::string url;
  std::string method = "GET";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  int32_t timeoutSeconds = 0;  // 0: none
  // Called once, on the I/O thread, when the transfer has ended whichever way.
  std::function<void(WebTransferResult)> onFinished;

  // --- Shared progress.
  std::atomic<bool> abortRequested{false};
  std::atomic<uint64_t> received{0};
  std::atomic<int64_t> expected{-1};

  // Sets up the easy handle for a network URL with the process-wide TLS settings.
  void Prepare();
  CURL* easy() const { return easy_.get(); }

  // --- I/O thread only.
  // A local file instead of a network transfer.
  void RunLocal(const std::string& path);
  void Finish(CURLcode code);
  void FinishAborted();

 private:
  static size_t OnWrite(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t);
  void Deliver(WebTransferResult result);

  curl::EasyHandle easy_;
  curl::StringList headerList_;
  curl::StringList connectTo_;
  std::vector<uint8_t> data_;
  uint64_t memoryLimit_ = kDefaultMemoryBodyLimit;
  bool overLimit_ = false;
  std::string statusLine_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  bool delivered_ = false;
};

// The error text of a failed transfer, in the engine's wording where scripts look for it
// ("Cannot connect to destination host", "Request timeout", ...).
std::string WebErrorText(CURLcode code, const char* detail);

}  // namespace engine
