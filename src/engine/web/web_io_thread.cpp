/*
 * Runs transfers in a loop on its own thread. Callers append to a list under a mutex and wake the
 * loop, which swaps the list out and works through it unlocked. Network transfers then sit in a
 * map keyed by their curl handle, whose shared pointer keeps them alive while curl still points
 * into them, until they complete or are aborted.
 */
#include "engine/web/web_io_thread.h"

#include <stdexcept>

#include "engine/threads/run_logged.h"

namespace engine {

WebIoThread& WebIoThread::Instance() {
  static WebIoThread instance;
  return instance;
}

WebIoThread::WebIoThread() {
  curl::NewEasy();  // initialises libcurl before the multi handle
  multi_.reset(curl_multi_init());
  if (!multi_) throw std::runtime_error("libcurl could not make a multi handle");
  thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

WebIoThread::~WebIoThread() {
  thread_.request_stop();
  // Cuts short a wait in curl_multi_poll, so the join need not sit out its 100 ms.
  Wake();
  if (thread_.joinable()) thread_.join();
  // The easy handles must leave the multi handle before either is freed.
  for (auto& [easy, transfer] : active_) curl_multi_remove_handle(multi_.get(), easy);
}

void WebIoThread::Start(std::shared_ptr<WebTransfer> transfer, std::optional<std::string> localPath) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back({std::move(transfer), std::move(localPath)});
  }
  started_.fetch_add(1, std::memory_order_acq_rel);
  Wake();
}

void WebIoThread::Abort(WebTransfer& transfer) {
  transfer.abortRequested.store(true, std::memory_order_release);
  Wake();
}

void WebIoThread::Wake() { curl_multi_wakeup(multi_.get()); }

void WebIoThread::TakeIncoming() {
  std::vector<Incoming> taken;
  {
    std::lock_guard lock(mutex_);
    taken.swap(incoming_);
  }
  for (auto& item : taken) {
    auto& transfer = item.transfer;
    // An abort can arrive before the transfer is picked up; it then ends without touching the
    // network or the file.
    if (transfer->abortRequested.load(std::memory_order_acquire)) {
      transfer->FinishAborted();
    } else if (item.localPath) {
      transfer->RunLocal(*item.localPath);
    } else if (curl_multi_add_handle(multi_.get(), transfer->easy()) != CURLM_OK) {
      transfer->Finish(CURLE_FAILED_INIT);
    } else {
      active_.emplace(transfer->easy(), std::move(transfer));
    }
  }
}

void WebIoThread::EndAborted() {
  for (auto it = active_.begin(); it != active_.end();) {
    if (it->second->abortRequested.load(std::memory_order_acquire)) {
      curl_multi_remove_handle(multi_.get(), it->first);
      // Held locally so that the transfer outlives its map entry while it finishes.
      auto transfer = std::move(it->second);
      it = active_.erase(it);
      transfer->FinishAborted();
    } else {
      ++it;
    }
  }
}

void WebIoThread::EndCompleted() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Removing the handle invalidates the message, so both values are copied out first.
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;
    curl_multi_remove_handle(multi_.get(), easy);
    auto it = active_.find(easy);
    if (it == active_.end()) continue;
    auto transfer = std::move(it->second);
    active_.erase(it);
    transfer->Finish(code);
  }
}

void WebIoThread::Run(std::stop_token stop) {
  while (!stop.stop_requested()) {
    RunLogged("web I/O thread", [this] {
      TakeIncoming();
      EndAborted();
      int running = 0;
      curl_multi_perform(multi_.get(), &running);
      EndCompleted();
      // Waits for socket activity or a wake-up, but for 100 ms at most.
      curl_multi_poll(multi_.get(), nullptr, 0, 100, nullptr);
    });
  }
}

}  // namespace engine
