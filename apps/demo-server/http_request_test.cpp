// The request parser of the demo's HTTPS side: requests split anywhere arrive whole, a connection's next
// request stays for it, and each bound refuses with its status as soon as it is passed.

#include "http_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace demo {
namespace {

// Feeds `bytes` in pieces of `piece` bytes; returns the parser and what it left unread.
struct Fed {
  // The parser travels with its state, so a test can go on using it (Take, then Feed again) after
  // the helper returns.
  HttpRequestParser parser;
  // Starts at the first byte the parser did not take, and is empty when it took everything.
  std::string rest;
};

// Feeding goes on only while the parser asks for more, so a completed or refused request ends it.
// `substr` shortens the last piece when fewer than `piece` bytes remain.
Fed Feed(const std::string& bytes, size_t piece, HttpLimits limits = {}) {
  Fed fed{HttpRequestParser(limits), {}};
  size_t at = 0;
  while (at < bytes.size() && fed.parser.state() == HttpRequestParser::State::NeedMore) {
    const std::string_view chunk = std::string_view(bytes).substr(at, piece);
    const size_t used = fed.parser.Feed(chunk);
    at += used;
    // A partly taken piece means the parser stopped inside it; going on would offer it bytes of
    // the next request. It also keeps the loop from spinning on a call that takes nothing.
    if (used < chunk.size()) break;
  }
  fed.rest = bytes.substr(at);
  return fed;
}

TEST(HttpRequestParserTest, ARequestSplitAnywhereArrivesWholeAndLeavesTheNextOne) {
  const std::string post = "POST /index?a=1&b=x+y%21&a=2 HTTP/1.1\r\nHost: api.test\r\nContent-Length: 11\r\n"
                           "X-Mixed:  Value \r\n\r\npack=abc+de";
  const std::string next = "GET /gametrack HTTP/1.1\r\n\r\n";
  // With pieces of 7, the 106 bytes of `post` end one byte into the sixteenth piece: that call
  // takes 1 byte and leaves 6, so `rest` must begin exactly at the second request.
  for (const size_t piece : {size_t{1}, size_t{7}, post.size() + next.size()}) {
    SCOPED_TRACE(piece);
    Fed fed = Feed(post + next, piece);
    ASSERT_EQ(fed.parser.state(), HttpRequestParser::State::Complete);
    EXPECT_EQ(fed.rest, next);
    const HttpRequest request = fed.parser.Take();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/index");
    // The key `a` is sent twice: Param gives the first value, while `query` keeps both, which
    // makes three entries with `b`.
    EXPECT_EQ(request.Param("a"), "1");
    EXPECT_EQ(request.Param("b"), "x y!");
    EXPECT_EQ(request.query.size(), 3u);
    ASSERT_NE(request.Header("x-mixed"), nullptr);
    // The two blanks before the value and the one after it are trimmed.
    EXPECT_EQ(*request.Header("x-mixed"), "Value");
    EXPECT_EQ(request.body, "pack=abc+de");  // the body is as sent: only the query is decoded
    EXPECT_TRUE(request.keepAlive);
    // The parser starts over for the connection's next request.
    EXPECT_EQ(fed.parser.state(), HttpRequestParser::State::NeedMore);
    // A GET without Content-Length has no body, so it is complete at its blank line and all its
    // bytes are taken.
    EXPECT_EQ(fed.parser.Feed(fed.rest), fed.rest.size());
    EXPECT_EQ(fed.parser.Take().path, "/gametrack");
  }
}

TEST(HttpRequestParserTest, ConnectionAndContinueFollowTheHeaders) {
  const struct {
    std::string head;
    bool keepAlive;
    bool expectsContinue;
  } cases[] = {
      {"GET / HTTP/1.1\r\n\r\n", true, false},
      {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", false, false},
      {"GET / HTTP/1.0\r\n\r\n", false, false},
      {"GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", true, false},
      {"POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n", true, true},
      {"POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 0\r\n\r\n", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    HttpRequestParser parser;
    // A head without a body completes the request here already. Only the case with Content-Length
    // 3 still waits, and the one with length 0 expects no "100 Continue" because nothing would
    // follow it.
    parser.Feed(c.head);
    ASSERT_TRUE(parser.headerComplete());
    EXPECT_EQ(parser.expectsContinue(), c.expectsContinue);
    if (c.expectsContinue) parser.Feed("abc");
    ASSERT_EQ(parser.state(), HttpRequestParser::State::Complete);
    EXPECT_EQ(parser.Take().keepAlive, c.keepAlive);
  }
}

TEST(HttpRequestParserTest, EachBoundRefusesWithItsStatusBeforeMoreIsHeld) {
  // The body bound is inclusive: a declared 1001 is one too many for 1000. A length too large for
  // 64 bits is a malformed number and gets 400 rather than 413.
  const HttpLimits limits{64, 128, 1000};
  const struct {
    std::string bytes;
    int status;
  } cases[] = {
      {"GET /" + std::string(100, 'a'), 414},  // refused before the line even ends
      {"GET /" + std::string(100, 'a') + " HTTP/1.1\r\n\r\n", 414},
      {"GET / HTTP/1.1\r\nX: " + std::string(200, 'b'), 431},
      {"POST / HTTP/1.1\r\nContent-Length: 1001\r\n\r\n", 413},
      {"POST / HTTP/1.1\r\nContent-Length: 314572800\r\n\r\n", 413},
      {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
      {"GET / HTTP/2.0\r\n\r\n", 505},
      {"GET /\r\n\r\n", 400},
      {"GET noslash HTTP/1.1\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nno colon here\r\n\r\n", 400},
      {std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15), 400},  // TLS bytes
  };
  for (const auto& c : cases) {
    // One byte at a time and all at once must give the same status, so a refusal cannot depend on
    // how the bytes were split.
    for (const size_t piece : {size_t{1}, c.bytes.size()}) {
      SCOPED_TRACE(c.bytes.substr(0, 40) + " in pieces of " + std::to_string(piece));
      const Fed fed = Feed(c.bytes, piece, limits);
      ASSERT_EQ(fed.parser.state(), HttpRequestParser::State::Refused);
      EXPECT_EQ(fed.parser.refusalStatus(), c.status) << fed.parser.refusalReason();
      EXPECT_FALSE(fed.parser.refusalReason().empty());
    }
  }
}

}  // namespace
}  // namespace demo
