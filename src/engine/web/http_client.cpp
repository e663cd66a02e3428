/*
 * Runs one blocking curl transfer per call, on the calling thread. Get puts a Session on its stack
 * and hands it to three curl callbacks, which collect the head, feed the sink and watch for
 * cancellation or silence. A callback can only make curl fail, so the Session's flags tell Get
 * afterwards which ending to report. The overload that fills a vector installs its own sink and
 * goes through the same path.
 */
#include "engine/web/http_client.h"

#include <strings.h>

#include <mutex>
#include <string_view>

#include "engine/web/curl_handles.h"
#include "engine/web/web_transfer.h"

namespace engine {
namespace {

// Refers to the caller's request instead of copying it, so the request has to stay alive until
// curl_easy_perform returns.
struct Session {
  const HttpGetRequest& request;
  CURL* easy;
  HttpResponse response;
  bool responseReported = false;
  bool stoppedBySink = false;
  bool readTimedOut = false;
  std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();

  // Reached from the first body piece and again after a successful transfer, so a response without
  // a body is reported too. The flag keeps the callbacks to one call.
  void ReportResponse() {
    if (responseReported) return;
    responseReported = true;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    response.status = status;
    response.contentLength = length;
    if (request.onHead) request.onHead(response);
    if (request.onResponse) request.onResponse(status, length);
  }

  bool Cancelled() const { return request.cancel && request.cancel->load(std::memory_order_acquire); }
};

size_t OnWrite(char* data, size_t size, size_t count, void* self) {
  auto* s = static_cast<Session*>(self);
  const size_t n = size * count;
  s->ReportResponse();
  s->lastByte = std::chrono::steady_clock::now();
  // Counted before the sink is asked, so a refused piece is included in bytesReceived.
  s->response.bytesReceived += n;
  if (s->Cancelled()) return 0;
  if (s->request.sink && !s->request.sink(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data), n))) {
    s->stoppedBySink = true;
    return 0;  // curl ends the transfer with a write error
  }
  return n;
}

// Keeps the Content-Range of the last response (a redirect's head starts a new one).
size_t OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* s = static_cast<Session*>(self);
  const size_t n = size * count;
  std::string_view line(data, n);
  // curl passes header lines without a terminating null. The size test in the next branch keeps
  // strncasecmp within the line.
  if (line.starts_with("HTTP/")) {
    s->response.contentRange.clear();
  } else if (line.size() > 14 && strncasecmp(line.data(), "content-range:", 14) == 0) {
    std::string_view value = line.substr(14);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
    s->response.contentRange = std::string(value);
  }
  return n;
}

int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* s = static_cast<Session*>(self);
  if (s->Cancelled()) return 1;
  // lastByte starts when the Session is made and is renewed by body pieces only, so connecting and
  // waiting for the headers count against readTimeout as well.
  if (std::chrono::steady_clock::now() - s->lastByte > s->request.readTimeout) {
    s->readTimedOut = true;
    return 1;
  }
  return 0;
}

// One connection and TLS-session cache for every blocking transfer of the process, so workers that fetch
// many files from one server reuse connections instead of opening one per file.
class SharedCache {
 public:
  static CURLSH* Handle() {
    // Made on first use, once even when threads race. A null handle means that curl could not make
    // a share, and Get then runs without one.
    static SharedCache cache;
    return cache.share_;
  }

 private:
  SharedCache() {
    share_ = curl_share_init();
    if (share_ == nullptr) return;
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &Lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
  // Lives to the end of the process: handles of other threads may still use it while statics unwind.
  ~SharedCache() = default;
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    // Each kind of shared data maps to a mutex of its own while its number is below 16, so a DNS
    // lookup need not wait for the connection cache. The access mode is ignored: readers lock
    // exclusively too.
    static_cast<SharedCache*>(self)->mutexes_[static_cast<size_t>(data) % kLocks].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<SharedCache*>(self)->mutexes_[static_cast<size_t>(data) % kLocks].unlock();
  }
  static constexpr size_t kLocks = 16;
  CURLSH* share_ = nullptr;
  std::mutex mutexes_[kLocks];
};

}  // namespace

HttpResponse HttpClient::Get(const HttpGetRequest& request) {
  HttpResponse failed;
  curl::EasyHandle easy;
  try {
    easy = curl::NewEasy();
  } catch (const std::exception& e) {
    failed.error = e.what();
    return failed;
  }
  curl::StringList connectTo;
  CURL* h = easy.get();
  curl::ApplyCommonOptions(h, Web::Settings(), connectTo);
  Session session{request, h, {}};
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  if (CURLSH* share = SharedCache::Handle()) {
    curl_easy_setopt(h, CURLOPT_SHARE, share);
    // The shared cache keeps as many idle connections as the handle allows; enough for the pools that
    // run side by side.
    curl_easy_setopt(h, CURLOPT_MAXCONNECTS, 64L);
  }
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnWrite);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &session);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &session);
  if (request.httpsOnly) {
    // Overrides the "http,https" set by ApplyCommonOptions, so it has to come after that call.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  }
  // curl leaves the progress callback uncalled by default. Without this line a stalled transfer
  // would notice neither the cancel flag nor the read time-out.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &session);
  std::string range;
  if (request.rangeStart > 0 || request.rangeEnd) {
    // 10 and 19 give "10-19", which is ten bytes; 1000 without an end gives "1000-".
    range = std::to_string(request.rangeStart) + "-" + (request.rangeEnd ? std::to_string(*request.rangeEnd) : "");
    curl_easy_setopt(h, CURLOPT_RANGE, range.c_str());
  }

  const CURLcode code = curl_easy_perform(h);
  if (code == CURLE_OK) session.ReportResponse();
  HttpResponse response = session.response;
  if (code == CURLE_OK) return response;
  // Cancellation is tested first, so it wins over a time-out or network error that happened as
  // well. A transfer that completed has already returned above, even if the flag was set late.
  if (session.stoppedBySink || session.Cancelled()) {
    response.cancelled = true;
    response.error = "cancelled";
  } else if (session.readTimedOut) {
    response.error = "Request timeout: no data for " + std::to_string(request.readTimeout.count()) + " ms";
  } else {
    response.error = WebErrorText(code, errorBuffer);
  }
  return response;
}

HttpResponse HttpClient::Get(HttpGetRequest request, std::vector<uint8_t>& body) {
  body.clear();
  const uint64_t limit = Web::Settings().memoryBodyLimit;
  bool overLimit = false;
  request.sink = [&body, &overLimit, limit](std::span<const uint8_t> piece) {
    // The body never grows past the limit, so the subtraction cannot wrap, while adding the sizes
    // could overflow. With a limit of 4096 and 4000 bytes held, a piece of 96 fits and one of 97
    // is refused.
    if (piece.size() > limit - body.size()) {
      overLimit = true;
      return false;
    }
    body.insert(body.end(), piece.begin(), piece.end());
    return true;
  };
  HttpResponse response = Get(request);
  // The refusing sink made Get report a cancellation, which is replaced here by the limit error.
  // After other failures the body keeps what had arrived.
  if (overLimit) {
    body.clear();
    response.cancelled = false;
    response.error = MemoryBodyLimitError(limit);
  }
  return response;
}

}  // namespace engine
