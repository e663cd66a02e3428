#pragma once
// An HTTPS server on loopback for the demo's platform API, on an io context that the caller runs on one
// thread. Every connection is served asynchronously, so a slow client holds nothing but its own
// connection; each has deadlines for its TLS handshake, its request header and its body, and is dropped
// as soon as it ends. The listener takes its port alone (no sharing with another process) and
// keeps accepting after an accept error (too many open files and the like), which it logs.
//
// What the server answers by itself is one log line each ("kind": "http", with "event"): a refused
// request ("refused": 400, 413, 414, 431, 501, 505), a header or body that did not arrive in time
// ("timeout": 408), a handler that failed ("failed": 500), a failed TLS handshake ("tls failure") and plain
// HTTP on this TLS port ("plain http": 400). The handler logs what it answers.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "certificates.h"
#include "http_request.h"
#include "request_log.h"

namespace asio {
class io_context;
}

namespace demo {

struct HttpResponse {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
};

struct HttpsServerLimits {
  HttpLimits http;
  // From the connection's start to the end of the TLS handshake.
  std::chrono::milliseconds handshakeTime{10000};
  // From the handshake (or the previous answer) to the end of the request header. A connection that sent
  // nothing of a next request by then is closed quietly.
  std::chrono::milliseconds headerTime{10000};
  // From the end of the header to the end of the body.
  std::chrono::milliseconds bodyTime{30000};
  // After a refusal, how long what the client still sends is read and dropped before the connection
  // closes, so the client reads the answer rather than a reset.
  std::chrono::milliseconds lingerTime{2000};
};

class HttpsServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  // Loads the certificate chain and key; throws std::runtime_error when they cannot be used.
  HttpsServer(asio::io_context& io, const CertificatePaths& certificates, RequestLog& log, Handler handler,
              HttpsServerLimits limits = {});
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  // Listens on 127.0.0.1:port (0: a free port) and returns the port; accepting starts when the io context
  // runs. Throws std::runtime_error naming `name` and the port when it cannot listen.
  int Start(int port, const std::string& name);
  // Closes the listener and every connection; on the io context's thread, or once it has stopped.
  void Stop();

  // Connections accepted and not yet ended (any thread).
  size_t openConnections() const;

  class Connection;
  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace demo
