#pragma once
// One HTTP/1.1 request as the platform API reads it, and the parser that reads requests from a byte
// stream within limits. The request line, the header block and the body (sized by Content-Length only)
// each have a bound; a request beyond one is refused with its status (414, 431, 413) as soon as the bound
// is passed, so nothing beyond it is ever held.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace demo {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;
  std::string target;  // as sent: the path and the query
  std::string path;    // percent-decoded
  HttpFields query;    // decoded ("+" is a blank), in the order sent
  HttpFields headers;  // names in lower case, in the order sent
  std::string body;
  bool keepAlive = true;

  // The first header of that (lower-case) name, or nothing.
  const std::string* Header(std::string_view name) const;
  // The first query value of that key, or "".
  std::string Param(std::string_view key) const;
};

struct HttpLimits {
  size_t requestLine = 8 * 1024;
  size_t headerBlock = 16 * 1024;
  uint64_t body = 1024 * 1024;
};

class HttpRequestParser {
 public:
  enum class State { NeedMore, Complete, Refused };

  explicit HttpRequestParser(HttpLimits limits = {}) : limits_(limits) {}

  // Reads from `bytes` and returns how many it took: a complete request leaves what follows it (the next
  // request of the connection) for the next call, after Take.
  size_t Feed(std::string_view bytes);

  State state() const { return state_; }
  // Whether any byte of the current request has arrived.
  bool started() const { return started_; }
  // Whether the request line and headers are in (only the body may be missing).
  bool headerComplete() const { return headerDone_; }
  // Whether the client waits for "100 Continue" before it sends the body.
  bool expectsContinue() const { return expectContinue_; }
  // When refused: the status to answer (400, 413, 414, 431, 501, 505) and why.
  int refusalStatus() const { return refusalStatus_; }
  const std::string& refusalReason() const { return refusalReason_; }

  // The complete request; the parser then waits for the next one.
  HttpRequest Take();

 private:
  void Refuse(int status, std::string reason);
  bool ParseHead(std::string_view head);

  HttpLimits limits_;
  State state_ = State::NeedMore;
  bool started_ = false;
  bool headerDone_ = false;
  std::string head_;
  uint64_t bodyLength_ = 0;
  bool expectContinue_ = false;
  HttpRequest request_;
  int refusalStatus_ = 0;
  std::string refusalReason_;
};

}  // namespace demo
