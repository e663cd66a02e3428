/*
 * Builds requests and connects them to the I/O thread. Sending copies the description into a
 * transfer, picks a file read or a network transfer from the URL, and hands it over. The result
 * comes back through the post function, whose closure fills in the response and marks the request
 * done.
 */
#include "engine/web/web_request.h"

#include <stdexcept>

#include "engine/core/world.h"
#include "engine/threads/main_thread_queue.h"
#include "engine/web/file_url.h"
#include "engine/web/web_io_thread.h"
#include "engine/web/web_transfer.h"

namespace engine {

WebRequest::WebRequest(Token, std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

WebRequest::~WebRequest() {
  // The I/O thread holds its own reference, so the transfer can still end there after this request
  // is gone.
  if (transfer_ && !isDone()) WebIoThread::Instance().Abort(*transfer_);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_shared<WebRequest>(Token{}, std::move(url), "GET");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WWWForm& form) {
  auto request = std::make_shared<WebRequest>(Token{}, std::move(url), "POST");
  request->body_ = form.Encode();
  request->SetRequestHeader("Content-Type", WWWForm::ContentType());
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const std::vector<uint8_t>& body,
                                             std::string contentType) {
  auto request = std::make_shared<WebRequest>(Token{}, std::move(url), "POST");
  // Copied by range, so zero bytes in the body survive.
  request->body_.assign(body.begin(), body.end());
  request->SetRequestHeader("Content-Type", std::move(contentType));
  return request;
}

void WebRequest::SendWebRequest() {
  // A transfer can end after its world (a test's, or at shutdown): the poster then drops the result.
  SendWebRequest(World::Current().MainThreadPoster());
}

void WebRequest::SendWebRequest(MainThreadQueue& mainThread) {
  SendWebRequest([&mainThread](std::function<void()> work) { mainThread.Post(std::move(work)); });
}

void WebRequest::SendWebRequest(MainThreadPost post) {
  if (transfer_) throw std::logic_error("a web request is sent once");
  auto transfer = std::make_shared<WebTransfer>();
  transfer->url = url_;
  transfer->method = method_;
  transfer->body = body_;
  transfer->headers = headers_;
  transfer->timeoutSeconds = timeoutSeconds_;
  // Weak, because the transfer is owned by the request: a strong pointer here would form a cycle
  // and keep an abandoned request alive.
  std::weak_ptr<WebRequest> weak = weak_from_this();
  transfer->onFinished = [weak, post = std::move(post)](WebTransferResult result) {
    // Shared so that copying the closure, as std::function may, does not copy the body.
    auto shared = std::make_shared<WebTransferResult>(std::move(result));
    post([weak, shared] {
      auto self = weak.lock();
      if (!self || self->isDone()) return;
      self->responseCode_ = shared->responseCode;
      self->error_ = std::move(shared->error);
      self->data_ = std::move(shared->body);
      self->MarkDone();
    });
  };
  auto local = LocalPathOf(url_);
  // Runs before transfer_ is set, so if it throws, the request still counts as unsent.
  if (!local) transfer->Prepare();
  transfer_ = transfer;
  WebIoThread::Instance().Start(std::move(transfer), local ? std::optional<std::string>(local->string()) : std::nullopt);
}

void WebRequest::Abort() {
  if (transfer_ && !isDone()) WebIoThread::Instance().Abort(*transfer_);
}

void WebRequest::Dispose() {
  Abort();
  // Clearing alone would keep the capacity; the next call asks for the memory back.
  data_.clear();
  data_.shrink_to_fit();
}

uint64_t WebRequest::downloadedBytes() const {
  // After completion this counts the bytes kept, so it drops to 0 after an abort or Dispose.
  if (isDone()) return data_.size();
  return transfer_ ? transfer_->received.load(std::memory_order_relaxed) : 0;
}

float WebRequest::downloadProgress() const {
  if (isDone()) return 1.0f;
  if (!transfer_) return 0.0f;
  const int64_t expected = transfer_->expected.load(std::memory_order_relaxed);
  if (expected <= 0) return 0.0f;
  // With 1000 bytes received of 2000 expected this gives 0.5; a ratio above 1 is reported as 1.
  const double fraction = static_cast<double>(transfer_->received.load(std::memory_order_relaxed)) / expected;
  return static_cast<float>(fraction > 1 ? 1 : fraction);
}

}  // namespace engine
