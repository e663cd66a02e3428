/*
 * Builds one HTTP request from bytes that arrive in pieces of any size. Feed collects the head up
 * to the blank line, ParseHead checks it and sets the body length, and Feed then appends the body
 * until it is complete. Feed returns how many bytes it used, so the caller can keep the rest for
 * the next request. A refusal stores a status and a reason and stops the parsing; Take hands over
 * the request and resets the parser.
 */
#include "http_request.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/text/decimal.h"
#include "engine/text/percent.h"

namespace demo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned type matters: tolower is undefined for negative char values.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An empty name is no token, nor is one with a blank in it, so "Host : x" is refused as a header
// line.
bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

// A form-style query value: "+" is a blank, then percent escapes.
std::string DecodeQueryPart(std::string_view text) {
  std::string plus(text);
  // Before the percent escapes, so that an escaped plus survives: "a+b%2Bc" becomes "a b+c".
  std::replace(plus.begin(), plus.end(), '+', ' ');
  return engine::PercentDecode(plus);
}

// Splits before decoding, so an escaped "&" or "=" stays part of its value. "a=1&&b&c=x=y" gives a
// as "1", b as empty and c as "x=y"; the empty pair is skipped. Repeated names are kept in order.
HttpFields ParseQuery(std::string_view query) {
  HttpFields fields;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      fields.emplace_back(DecodeQueryPart(pair.substr(0, eq)),
                          eq == std::string_view::npos ? std::string() : DecodeQueryPart(pair.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return fields;
}

}  // namespace

// Names are stored in lower case and compared exactly, so `name` must be lower case. The first of
// repeated headers is returned.
const std::string* HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return &value;
  }
  return nullptr;
}

// The first match counts. A missing key and an empty value look the same to the caller.
std::string HttpRequest::Param(std::string_view key) const {
  for (const auto& [name, value] : query) {
    if (name == key) return value;
  }
  return {};
}

void HttpRequestParser::Refuse(int status, std::string reason) {
  state_ = State::Refused;
  refusalStatus_ = status;
  refusalReason_ = std::move(reason);
}

size_t HttpRequestParser::Feed(std::string_view bytes) {
  // A complete or refused request takes no more bytes; after a complete one, Take must be called
  // before the next can be fed.
  if (state_ != State::NeedMore || bytes.empty()) return 0;
  started_ = true;
  size_t used = 0;
  if (!headerDone_) {
    // One byte more than the bounds allow is enough to see a bound passed.
    const size_t maxHead = limits_.requestLine + limits_.headerBlock + 2 * kLineEnd.size();
    // Keeps head_ to at most maxHead + 1 bytes over all calls, so this subtraction cannot wrap.
    const std::string_view piece = bytes.substr(0, std::min(bytes.size(), maxHead + 1 - head_.size()));
    const size_t before = head_.size();
    head_.append(piece);
    const size_t lineEnd = head_.find(kLineEnd);
    // Until a line end arrives, all bytes so far count as the request line, so an endless line is
    // refused without waiting for its end.
    if ((lineEnd == std::string::npos ? head_.size() : lineEnd) > limits_.requestLine) {
      Refuse(414, "the request line passes " + std::to_string(limits_.requestLine) + " bytes");
      return piece.size();
    }
    // The four-byte end may be split between calls, so the search starts three bytes back. With 20
    // bytes held before, it starts at 17 and does not scan the rest again.
    const size_t end = head_.find(kHeadEnd, before >= 3 ? before - 3 : 0);
    const size_t headerStart = lineEnd == std::string::npos ? head_.size() : lineEnd + kLineEnd.size();
    const size_t headerEnd = end == std::string::npos ? head_.size() : end;
    // Without headers the start lies past the end: in "GET / HTTP/1.1" and a blank line, the end
    // is at 14 and the start at 16. That counts as 0 instead of wrapping.
    const size_t headerBytes = headerEnd > headerStart ? headerEnd - headerStart : 0;
    if (headerBytes > limits_.headerBlock) {
      Refuse(431, "the header block passes " + std::to_string(limits_.headerBlock) + " bytes");
      return piece.size();
    }
    if (end == std::string::npos) return piece.size();
    // The part of this call's bytes that belongs to the head. With 10 bytes held before and the
    // end at 14, it is 14 + 4 - 10 = 8.
    used = end + kHeadEnd.size() - before;
    // Also cuts off body bytes that came in with the piece; they are read again from `bytes`
    // below.
    head_.resize(end);
    if (!ParseHead(head_)) return used;
    headerDone_ = true;
    head_.clear();
  }
  const std::string_view rest = bytes.substr(used);
  const uint64_t missing = bodyLength_ - request_.body.size();
  // Takes no more than the body lacks: of 8 bytes for a body of 5, 3 are left to the caller.
  // Without a body this is 0 and the request completes in the same call.
  const size_t take = static_cast<size_t>(std::min<uint64_t>(rest.size(), missing));
  request_.body.append(rest.substr(0, take));
  used += take;
  if (request_.body.size() == bodyLength_) state_ = State::Complete;
  return used;
}

bool HttpRequestParser::ParseHead(std::string_view head) {
  const size_t lineEnd = head.find(kLineEnd);
  const std::string_view line = head.substr(0, lineEnd);
  const size_t sp1 = line.find(' ');
  // Guards the search: npos + 1 would wrap to 0 and start again at the front.
  const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) {
    Refuse(400, "the request line is not 'METHOD TARGET VERSION'");
    return false;
  }
  request_.method = std::string(line.substr(0, sp1));
  request_.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
  const std::string_view version = line.substr(sp2 + 1);
  if (!IsToken(request_.method) || request_.target.empty() || request_.target.front() != '/') {
    Refuse(400, "the request line is not 'METHOD TARGET VERSION'");
    return false;
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    // "HTTP/2.0" gets 505 as a known protocol in another version; a word that does not start with
    // "HTTP/" gets 400.
    Refuse(version.starts_with("HTTP/") ? 505 : 400, "the version is not HTTP/1.0 or HTTP/1.1");
    return false;
  }
  // HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 the reverse; the Connection
  // header below can change either.
  bool keepAlive = version == "HTTP/1.1";

  std::optional<uint64_t> length;
  std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
  while (!rest.empty()) {
    const size_t end = rest.find(kLineEnd);
    const std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    const size_t colon = field.find(':');
    if (colon == std::string_view::npos || !IsToken(field.substr(0, colon))) {
      Refuse(400, "a header line is not 'Name: value'");
      return false;
    }
    std::string name = Lower(field.substr(0, colon));
    std::string value(Trim(field.substr(colon + 1)));
    if (name == "content-length") {
      const std::optional<uint64_t> n = engine::ParseDecimal<uint64_t>(value, "");
      // The same length given twice is accepted. Two different ones are refused, since they would
      // put the end of the body in two places.
      if (!n || (length && *length != *n)) {
        Refuse(400, "Content-Length is not one number");
        return false;
      }
      length = n;
    } else if (name == "transfer-encoding") {
      // Refused, not ignored: without a known length, the body's bytes would be taken for the next
      // request.
      Refuse(501, "Transfer-Encoding is not supported; send Content-Length");
      return false;
    } else if (name == "expect") {
      expectContinue_ = Lower(value) == "100-continue";
    } else if (name == "connection") {
      const std::string token = Lower(value);
      if (token == "close") keepAlive = false;
      if (token == "keep-alive") keepAlive = true;
    }
    request_.headers.emplace_back(std::move(name), std::move(value));
  }
  // Checked before any body byte is stored, so a large announced length costs no memory.
  if (length && *length > limits_.body) {
    Refuse(413, "the body of " + std::to_string(*length) + " bytes passes " + std::to_string(limits_.body));
    return false;
  }
  bodyLength_ = length.value_or(0);
  // Without a body there is nothing for the client to hold back.
  expectContinue_ = expectContinue_ && bodyLength_ > 0;
  request_.keepAlive = keepAlive;
  // Split before decoding, so an escaped question mark stays in the path: "/a%3Fb?c=1" has the
  // path "/a?b" and the query c=1.
  const size_t question = request_.target.find('?');
  request_.path = engine::PercentDecode(std::string_view(request_.target).substr(0, question));
  if (question != std::string::npos) request_.query = ParseQuery(std::string_view(request_.target).substr(question + 1));
  return true;
}

HttpRequest HttpRequestParser::Take() {
  // Moved out first, because the assignment below replaces the whole parser with a fresh one under
  // the same limits.
  HttpRequest request = std::move(request_);
  *this = HttpRequestParser(limits_);
  return request;
}

}  // namespace demo
