/*
 * Carries one transfer from its description to a single delivered result. For a network URL, curl
 * calls back into the object with body bytes, headers and progress, and the finishing step turns
 * the curl code and HTTP status into an error text; a local file skips curl and is read in one go.
 * Each ending goes through the same delivery step, which releases the handle and calls the
 * completion callback. Curl keeps pointers into the object, so it must stay at its address while
 * the handle exists.
 */
#include "engine/web/web_transfer.h"

#include "engine/io/whole_file.h"
#include "engine/log/engine_log.h"

namespace engine {

std::string WebErrorText(CURLcode code, const char* detail) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "Cannot resolve destination host";
    case CURLE_OPERATION_TIMEDOUT:
      return "Request timeout";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
      // Curl's detail is appended only when there is some, so the text does not end in a bare
      // colon.
      return std::string("Unable to complete SSL connection") + (detail && *detail ? std::string(": ") + detail : "");
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "Unsupported protocol";
    default:
      return detail && *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
  }
}

void WebTransfer::Prepare() {
  easy_ = curl::NewEasy();
  CURL* h = easy_.get();
  const TlsSettings settings = Web::Settings();
  // Kept for the whole transfer, so a later Configure does not change the limit midway.
  memoryLimit_ = settings.memoryBodyLimit;
  curl::ApplyCommonOptions(h, settings, connectTo_);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Curl writes here for as long as the handle lives, hence a member and not a local buffer.
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WebTransfer::OnWrite);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
  // Curl skips the progress callback unless this is switched off.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &WebTransfer::OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  // A time-out of 1 becomes 1000 ms; 0 leaves curl without an overall limit.
  if (timeoutSeconds > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds) * 1000L);
  if (method == "POST") {
    // The size must be set before COPYPOSTFIELDS, which otherwise copies up to the first zero
    // byte.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, body.c_str());
  } else if (method != "GET") {
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  for (const auto& [name, value] : headers) headerList_.Append(name + ": " + value);
  // Curl does not copy the list, so it is a member that lasts through the transfer.
  if (headerList_.get()) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList_.get());
}

size_t WebTransfer::OnWrite(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<WebTransfer*>(self);
  const size_t n = size * count;
  // Stored bytes never exceed the limit, so the subtraction cannot wrap, whereas a sum might. With
  // a limit of 4096 and 4000 bytes held, 96 more fit and 97 are refused.
  if (n > t->memoryLimit_ - t->data_.size()) {
    t->overLimit_ = true;
    return 0;  // ends the transfer with a write error
  }
  t->data_.insert(t->data_.end(), data, data + n);
  t->received.store(t->data_.size(), std::memory_order_relaxed);
  return n;
}

size_t WebTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<WebTransfer*>(self);
  const size_t n = size * count;
  // Curl's header data is not zero-terminated, so the length is passed along.
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    t->statusLine_ = line;  // the last one wins, so a redirect's final answer is kept
  }
  return n;
}

int WebTransfer::OnProgress(void* self, curl_off_t dlTotal, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<WebTransfer*>(self);
  // Curl reports 0 while the length is unknown; skipping it leaves expected at -1.
  if (dlTotal > 0) t->expected.store(dlTotal, std::memory_order_relaxed);
  return 0;
}

void WebTransfer::Deliver(WebTransferResult result) {
  if (delivered_) return;
  delivered_ = true;
  easy_.reset();
  if (!onFinished) return;
  // An exception from the callback is logged here, so it does not disturb the I/O loop's other
  // transfers.
  try {
    onFinished(std::move(result));
  } catch (const std::exception& e) {
    EngineLog::Exception(std::string("web request completion: ") + e.what());
  }
}

void WebTransfer::RunLocal(const std::string& path) {
  WebTransferResult result;
  const uint64_t limit = Web::Settings().memoryBodyLimit;
  try {
    result.body = ReadWholeFile(path, limit);
    received.store(result.body.size(), std::memory_order_relaxed);
    expected.store(static_cast<int64_t>(result.body.size()), std::memory_order_relaxed);
  } catch (const FileReadError& e) {
    switch (e.problem()) {
      case FileReadError::Problem::TooLarge: result.error = MemoryBodyLimitError(limit); break;
      case FileReadError::Problem::Unreadable: result.error = "Cannot read file: " + path; break;
      default: result.error = "Cannot open file: " + path; break;
    }
  }
  Deliver(std::move(result));
}

void WebTransfer::Finish(CURLcode code) {
  WebTransferResult result;
  long status = 0;
  // The status has to be read before Deliver frees the handle.
  if (easy_) curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  result.responseCode = status;
  // Checked first, because the refused write also makes curl report an error, whose text would
  // hide the real cause.
  if (overLimit_) {
    result.error = MemoryBodyLimitError(memoryLimit_);
    data_.clear();
  } else if (code != CURLE_OK) {
    result.error = WebErrorText(code, errorBuffer_);
  } else if (status >= 400) {
    result.error = statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_;
  }
  // A transfer that failed for another reason keeps the part of the body it had received.
  result.body = std::move(data_);
  Deliver(std::move(result));
}

void WebTransfer::FinishAborted() {
  WebTransferResult result;
  result.error = "Request aborted";
  Deliver(std::move(result));
}

}  // namespace engine
