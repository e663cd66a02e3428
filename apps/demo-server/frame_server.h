#pragma once
// One TCP server of the game's frame protocol on loopback (login, game or chat). Client frames carry a
// 10-byte header, then a token and the body scrambled with the shared key stream, which the server
// undoes; its own frames are header and body in clear. Every connection has its own conversation, and
// every frame in either direction is one log line. A connection is forgotten as soon as it ends; an
// accept error (too many open files and the like) is logged and accepting goes on.

#include <functional>
#include <memory>
#include <string>

#include "client/core/crypto/data_scrambler.h"
#include "conversation.h"
#include "request_log.h"

namespace asio {
class io_context;
}

namespace demo {

class FrameServer {
 public:
  // A silent server reads and logs every frame and answers none: a client that waits for an answer
  // forever can be tried against it.
  FrameServer(asio::io_context& io, ServerRole role, RequestLog& log, hx::ScramblerConstants scrambler,
              std::function<Conversation::Addresses()> addresses, bool silent = false);
  ~FrameServer();
  FrameServer(const FrameServer&) = delete;
  FrameServer& operator=(const FrameServer&) = delete;

  // Listens on 127.0.0.1:port (0: a free port) and returns the port; accepting starts when the io
  // context runs. Throws std::runtime_error naming the server and the port when it cannot listen.
  int Start(int port);
  // Closes the listener and every connection; call on the io context's thread or once it has stopped.
  void Stop();

  // Connections accepted and not yet ended (any thread).
  size_t openConnections() const;

  class Session;
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace demo
