#pragma once
// A blocking HTTP(S) GET for worker threads: byte ranges, connect and read time-outs, the status and the
// reported length, the body streamed into a sink, and cancellation from another thread. Uses the
// process-wide TLS settings; certificates are always verified.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse;

struct HttpGetRequest {
  std::string url;
  // Bytes from rangeStart to rangeEnd (inclusive; open when absent). No range header when both are unset.
  uint64_t rangeStart = 0;
  std::optional<uint64_t> rangeEnd;
  std::chrono::milliseconds connectTimeout{10000};
  // The transfer fails when no byte arrives for this long (checked about once a second while idle).
  std::chrono::milliseconds readTimeout{30000};
  // Called once when the response headers are in, before the first body byte: status, reported length
  // (-1 when the server gives none).
  std::function<void(int64_t status, int64_t contentLength)> onResponse;
  // The same moment, with the whole head (status, length, Content-Range); called before onResponse.
  std::function<void(const HttpResponse& head)> onHead;
  // Receives the body in pieces; returning false stops the transfer (reported as cancelled).
  std::function<bool(std::span<const uint8_t>)> sink;
  // Set from any thread to stop the transfer.
  const std::atomic<bool>* cancel = nullptr;
  // Refuses plain http, for the first request and for every redirect.
  bool httpsOnly = false;
};

struct HttpResponse {
  int64_t status = 0;
  int64_t contentLength = -1;  // as the server reported it; for a range, the length of the part
  std::string contentRange;    // the final response's Content-Range value, empty when it sent none
  uint64_t bytesReceived = 0;
  bool cancelled = false;
  std::string error;  // empty when the transfer completed (whatever the status)

  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
 public:
  // Blocks until the transfer ends.
  static HttpResponse Get(const HttpGetRequest& request);
  // The body into memory (no sink of its own is needed); a body beyond the configured memory limit
  // (TlsSettings::memoryBodyLimit) fails with MemoryBodyLimitError and leaves `body` empty.
  static HttpResponse Get(HttpGetRequest request, std::vector<uint8_t>& body);
};

}  // namespace engine
