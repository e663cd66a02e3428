/*
 * Serves HTTPS connections as a chain of asynchronous steps on the io context's one thread, so
 * their state needs no locks. A connection peeks at its first byte, does the TLS handshake, then
 * reads into the parser until a request is complete, calls the handler and writes the answer.
 * After that it goes back to reading, or lingers and closes. A single timer covers whichever stage
 * is current, and the stage decides what its expiry means. Pending callbacks share ownership of
 * their connection, so it can leave the listener's list while one is still to run.
 */
#include "https_server.h"

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <openssl/ssl.h>

#include <array>
#include <stdexcept>
#include <string_view>

#include "loopback_listener.h"
#include "socket_peer.h"

namespace demo {
namespace {

// A status without an entry, which a handler may return, still gets a phrase, so the status line
// keeps its usual form.
const char* ReasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
  }
}

// Content-Length counts the bytes of the body ("hello /fast" gives 11), which tells the client
// where the answer ends on a connection that stays open. `keepAlive` must agree with the After
// that the caller gives to Send.
std::string Answer(int status, const std::string& contentType, const std::string& body, bool keepAlive) {
  std::string text = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) + "\r\n";
  text += "Content-Type: " + contentType + "\r\n";
  text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  text += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  return text + body;
}

// The first byte of a TLS connection is a handshake record.
constexpr char kTlsHandshakeRecord = 0x16;

}  // namespace

// What all connections share. They hold a plain reference to it, so it must outlive them. The
// listener is declared last and therefore destroyed first, while the members its connections use
// still exist.
struct HttpsServer::Impl {
  Impl(asio::io_context& context, RequestLog& requestLog, Handler requestHandler, HttpsServerLimits serverLimits);

  void Log(nlohmann::json entry) {
    entry["kind"] = "http";
    log.Write(std::move(entry));
  }

  asio::io_context& io;
  asio::ssl::context tls{asio::ssl::context::tls_server};
  RequestLog& log;
  Handler handler;
  HttpsServerLimits limits;
  LoopbackListener<Connection> listener;
};

// Owned by the listener's list and by each callback that captured `self`. Callbacks check for
// Stage::Closed because the connection may have been closed while their operation was pending.
class HttpsServer::Connection : public std::enable_shared_from_this<Connection> {
 public:
  // Nothing asynchronous starts here: shared_from_this works only once a shared_ptr owns the
  // object, hence the separate Begin. `peer_` is initialised after `stream_` because it is read
  // from the socket that `stream_` has taken over.
  Connection(Impl& server, asio::ip::tcp::socket socket)
      : server_(server),
        stream_(std::move(socket), server.tls),
        deadline_(server.io),
        parser_(server.limits.http),
        peer_(PeerOf(stream_.next_layer())) {}

  void Begin() {
    // Armed before the first byte is awaited, so a client that connects and stays silent is
    // bounded too.
    Arm(server_.limits.handshakeTime);
    Sniff();
  }

  // May be called repeatedly. It closes the socket without a TLS shutdown exchange, so it does not
  // wait for the client; operations still pending then complete with an error and find the stage
  // Closed.
  void Close() {
    if (stage_ == Stage::Closed) return;
    stage_ = Stage::Closed;
    deadline_.cancel();
    std::error_code ignored;
    stream_.lowest_layer().close(ignored);
  }

 private:
  enum class Stage { Handshake, Request, Answer, Linger, Closed };

  asio::ip::tcp::socket& socket() { return stream_.next_layer(); }

  // Forget drops the listener's reference, so the caller must hold its own, as the callbacks do
  // with `self`. A second call changes nothing, because Forget counts only a connection it really
  // removed.
  void End() {
    Close();
    server_.listener.Forget(this);
  }

  void Log(nlohmann::json entry) {
    entry["peer"] = peer_;
    server_.Log(std::move(entry));
  }

  void Arm(std::chrono::milliseconds time) {
    // Setting a new expiry cancels the wait still pending, whose callback then gets an error and
    // does nothing. One timer thus serves the stages in turn.
    deadline_.expires_after(time);
    deadline_.async_wait([self = shared_from_this()](std::error_code error) {
      if (!error) self->OnDeadline();
    });
  }

  // Waits for the first byte without taking it: a handshake record goes to TLS, anything else is a
  // client speaking plain HTTP to this port.
  void Sniff() {
    socket().async_wait(asio::socket_base::wait_read, [self = shared_from_this()](std::error_code error) {
      if (error || self->stage_ == Stage::Closed) return self->End();
      char first = 0;
      std::error_code peekError;
      // Peeking leaves the byte in the socket, so the TLS handshake still reads its record from
      // the beginning.
      const size_t n = self->socket().receive(asio::buffer(&first, 1), asio::socket_base::message_peek, peekError);
      if (peekError || n == 0) return self->End();
      if (first == kTlsHandshakeRecord) return self->Handshake();
      self->Log({{"event", "plain http"}, {"status", 400}});
      // There is no TLS session yet, so the answer goes out on the plain socket. The handshake
      // deadline keeps running until Linger sets its own.
      self->Send(Answer(400, "text/plain", "This port speaks HTTPS only.\n", false), false, After::Linger);
    });
  }

  void Handshake() {
    stream_.async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](std::error_code error) {
      // Checked before the error: a handshake that timed out fails because its socket was closed,
      // and was already logged as a timeout. The other order would log it again as a TLS failure.
      if (self->stage_ == Stage::Closed) return self->End();
      if (error) {
        self->Log({{"event", "tls failure"}, {"error", error.message()}});
        return self->End();
      }
      self->stage_ = Stage::Request;
      self->Arm(self->server_.limits.headerTime);
      self->Read();
    });
  }

  void Read() {
    stream_.async_read_some(asio::buffer(buffer_), [self = shared_from_this()](std::error_code error, size_t n) {
      if (error || self->stage_ == Stage::Closed) return self->End();
      // The bytes are copied out because `buffer_` is filled again by the next read.
      self->Consume(std::string(self->buffer_.data(), n));
    });
  }

  void Consume(std::string bytes) {
    std::string_view rest = bytes;
    // Taken before Feed, so that the moment the header becomes complete can be told from later
    // calls that only add to the body.
    const bool hadHeader = parser_.headerComplete();
    rest.remove_prefix(parser_.Feed(rest));
    if (parser_.state() == HttpRequestParser::State::Refused) {
      Log({{"event", "refused"}, {"status", parser_.refusalStatus()}, {"reason", parser_.refusalReason()}});
      Send(Answer(parser_.refusalStatus(), "text/plain", parser_.refusalReason() + "\n", false), true, After::Linger);
      return;
    }
    // Armed once, when the header completes, and not for each piece of the body. With the default
    // of 30 seconds, a client sending one byte a second is still cut off 30 seconds after its
    // header.
    if (!hadHeader && parser_.headerComplete()) Arm(server_.limits.bodyTime);
    if (parser_.state() == HttpRequestParser::State::NeedMore) {
      if (!hadHeader && parser_.headerComplete() && parser_.expectsContinue()) {
        // The client waits for this before it sends the body.
        pending_ = std::string(rest);
        // The write does not copy its buffer, so the callback holds the text until the write is
        // done.
        auto text = std::make_shared<std::string>("HTTP/1.1 100 Continue\r\n\r\n");
        asio::async_write(stream_, asio::buffer(*text), [self = shared_from_this(), text](std::error_code error, size_t) {
          if (error || self->stage_ == Stage::Closed) return self->End();
          self->Next();
        });
        return;
      }
      return Read();
    }
    // Bytes beyond this request belong to the next one. If a read brought two requests, the second
    // waits here until the first is answered and Next picks it up.
    pending_ = std::string(rest);
    Respond(parser_.Take());
  }

  // The handler runs on the io thread, so every other connection waits until it returns.
  void Respond(const HttpRequest& request) {
    HttpResponse response;
    try {
      response = server_.handler(request);
    } catch (const std::exception& e) {
      Log({{"event", "failed"}, {"status", 500}, {"method", request.method}, {"path", request.path}, {"error", e.what()}});
      // The client gets a fixed text; the exception's message goes to the log only. The connection
      // is kept or closed as the request asked, just as after a success.
      response = {500, "text/plain", "The request failed.\n"};
    }
    stage_ = Stage::Answer;
    // Writing the answer counts towards the next request's time, so a client that does not read is bounded.
    Arm(server_.limits.headerTime);
    Send(Answer(response.status, response.contentType, response.body, request.keepAlive), true,
         request.keepAlive ? After::NextRequest : After::Linger);
  }

  // What follows an answer: the connection's next request, a linger (when no read is in flight), or the end.
  enum class After { NextRequest, Linger, Close };

  // Writes `text` through TLS or on the plain socket.
  void Send(std::string text, bool tls, After after) {
    auto buffer = std::make_shared<std::string>(std::move(text));
    auto done = [self = shared_from_this(), buffer, tls, after](std::error_code error, size_t) {
      if (error || self->stage_ == Stage::Closed || after == After::Close) return self->End();
      if (after == After::Linger) return self->Linger(tls);
      // The deadline is not set again here: the one from Respond goes on into the next request.
      self->stage_ = Stage::Request;
      self->Next();
    };
    if (tls) {
      asio::async_write(stream_, asio::buffer(*buffer), std::move(done));
    } else {
      asio::async_write(socket(), asio::buffer(*buffer), std::move(done));
    }
  }

  void Next() {
    if (pending_.empty()) return Read();
    std::string bytes = std::move(pending_);
    // A moved-from string may still hold something; without this, old bytes could be parsed a
    // second time. It has to come before Consume, which may fill `pending_` again.
    pending_.clear();
    Consume(std::move(bytes));
  }

  // Reads and drops what the client still sends, until it closes or the linger time ends.
  void Linger(bool tls) {
    // Only the first pass sets the deadline. Later reads come back here with the stage already
    // set, so a client that keeps sending cannot extend the time.
    if (stage_ != Stage::Linger) {
      stage_ = Stage::Linger;
      Arm(server_.limits.lingerTime);
    }
    auto more = [self = shared_from_this(), tls](std::error_code error, size_t) {
      if (error || self->stage_ == Stage::Closed) return self->End();
      self->Linger(tls);
    };
    if (tls) {
      stream_.async_read_some(asio::buffer(buffer_), std::move(more));
    } else {
      socket().async_read_some(asio::buffer(buffer_), std::move(more));
    }
  }

  // Only a request that has begun gets an answer (408). In the other stages the connection just
  // ends, because no request is waiting for one or an answer is already being written.
  void OnDeadline() {
    switch (stage_) {
      case Stage::Handshake:
        Log({{"event", "timeout"}, {"stage", "tls handshake"}});
        return End();
      case Stage::Request:
        if (!parser_.started()) return End();  // an idle connection between requests
        Log({{"event", "timeout"}, {"status", 408}, {"stage", parser_.headerComplete() ? "body" : "header"}});
        // A read is in flight, so no linger: the answer goes out, then the connection ends.
        Send(Answer(408, "text/plain", "The request did not arrive in time.\n", false), true, After::Close);
        return;
      case Stage::Answer:
        Log({{"event", "timeout"}, {"stage", "answer"}});
        return End();
      case Stage::Linger:
      case Stage::Closed:
        return End();
    }
  }

  Impl& server_;
  asio::ssl::stream<asio::ip::tcp::socket> stream_;
  asio::steady_timer deadline_;
  HttpRequestParser parser_;
  std::string peer_;
  // Shared by Read and Linger, which relies on one read at a time being in flight.
  std::array<char, 16 * 1024> buffer_{};
  std::string pending_;
  Stage stage_ = Stage::Handshake;
};

HttpsServer::Impl::Impl(asio::io_context& context, RequestLog& requestLog, Handler requestHandler,
                        HttpsServerLimits serverLimits)
    : io(context),
      log(requestLog),
      handler(std::move(requestHandler)),
      limits(serverLimits),
      listener(context, requestLog, {{"kind", "http"}}, [this](asio::ip::tcp::socket socket) {
        // The listener puts the new connection in its list before it calls Begin, so a connection
        // that ends at once can still be forgotten.
        return std::make_shared<Connection>(*this, std::move(socket));
      }) {}

HttpsServer::HttpsServer(asio::io_context& io, const CertificatePaths& certificates, RequestLog& log, Handler handler,
                         HttpsServerLimits limits)
    : impl_(std::make_shared<Impl>(io, log, std::move(handler), limits)) {
  SSL_CTX* context = impl_->tls.native_handle();
  // With these versions switched off, TLS 1.2 is the oldest a client can negotiate.
  impl_->tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
  // No resumption: nothing of a finished connection stays in the server.
  SSL_CTX_set_options(context, SSL_OP_NO_TICKET);
  SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_OFF);
  try {
    impl_->tls.use_certificate_chain_file(certificates.serverCertificate.string());
    impl_->tls.use_private_key_file(certificates.serverKey.string(), asio::ssl::context::pem);
  } catch (const std::exception& e) {
    // Rethrown with the certificate's path, so that a failed start names the file concerned.
    throw std::runtime_error("the certificate " + certificates.serverCertificate.string() + " or its key cannot be used: " +
                             e.what());
  }
}

HttpsServer::~HttpsServer() { Stop(); }

int HttpsServer::Start(int port, const std::string& name) { return impl_->listener.Listen(port, name); }

void HttpsServer::Stop() {
  // Close is enough here, as the listener empties its own list afterwards.
  impl_->listener.Stop([](Connection& connection) { connection.Close(); });
}

size_t HttpsServer::openConnections() const { return impl_->listener.open(); }

}  // namespace demo
