#pragma once
// An engine web request: GET into memory, form POST, or a local file ("file://" URLs and plain paths).
// Sent from the main thread; the transfer runs on the web I/O thread and the result is published on the
// main thread on a later frame, when isDone() turns true. Poll it once per frame or await it in a task.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/web/www_form.h"

namespace engine {

class MainThreadQueue;
class WebTransfer;

class WebRequest final : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
 public:
  using MainThreadPost = std::function<void(std::function<void()>)>;

  struct Token {
    explicit Token() = default;
  };
  // Use Get or Post; public only for std::make_shared.
  WebRequest(Token, std::string url, std::string method);
  ~WebRequest() override;

  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Post(std::string url, const WWWForm& form);
  // A POST of ready-made body bytes, sent exactly as given (a form body the caller encoded itself).
  static std::shared_ptr<WebRequest> Post(std::string url, const std::vector<uint8_t>& body,
                                          std::string contentType = WWWForm::ContentType());

  // Before sending. 0: no time-out.
  void set_timeout(int32_t seconds) { timeoutSeconds_ = seconds < 0 ? 0 : seconds; }
  int32_t timeout() const { return timeoutSeconds_; }
  void SetRequestHeader(std::string name, std::string value) { headers_.emplace_back(std::move(name), std::move(value)); }

  // Once. Publishes through the current world, or through `post` (a main-thread queue's Post); the queue
  // must outlive the request's transfer.
  void SendWebRequest();
  void SendWebRequest(MainThreadQueue& mainThread);
  void SendWebRequest(MainThreadPost post);
  // Ends a transfer in flight; it completes (on a later frame) with the error "Request aborted".
  void Abort();
  // Aborts what is in flight and drops the received bytes.
  void Dispose();

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  bool sent() const { return transfer_ != nullptr; }

  // Valid once done. Local files have no response code (0).
  int64_t responseCode() const { return responseCode_; }
  // Empty on success; the transfer's failure or the HTTP status line for a status of 400 and above.
  const std::string& error() const { return error_; }
  // The transfer itself failed (no connection, TLS, time-out, abort, unreadable file), as opposed to an
  // HTTP answer with an error status, which has a response code and a body.
  bool isNetworkError() const { return !error_.empty() && responseCode_ == 0; }
  const std::vector<uint8_t>& data() const { return data_; }
  std::string text() const { return std::string(data_.begin(), data_.end()); }

  // Live while in flight.
  uint64_t downloadedBytes() const;
  // 0..1; 0 while the length is unknown, 1 when done.
  float downloadProgress() const;
  float progress() const override { return downloadProgress(); }

 private:
  std::string url_;
  std::string method_;
  std::string body_;
  std::vector<std::pair<std::string, std::string>> headers_;
  int32_t timeoutSeconds_ = 0;

  std::shared_ptr<WebTransfer> transfer_;
  int64_t responseCode_ = 0;
  std::string error_;
  std::vector<uint8_t> data_;
};

}  // namespace engine
