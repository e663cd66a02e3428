/*
 * Turns each accepted loopback connection into a session that reads bytes, reassembles them into
 * frames, unscrambles those and sends back what its conversation answers. Impl holds what the
 * sessions of one server share, and the listener keeps track of the open ones. Each pending read
 * or write holds a shared pointer to its session, so a closed session lives until its last
 * callback is done. The handlers rely on the io context running on one thread: closed_ and the
 * outbox have no lock.
 */
#include "frame_server.h"

#include <asio.hpp>

#include <array>
#include <deque>
#include <stdexcept>
#include <vector>

#include "loopback_listener.h"
#include "client/net/frame_reassembler.h"
#include "client/net/tcp_head.h"
#include "socket_peer.h"

namespace demo {
namespace {

// Parses without exceptions: a body that is not JSON, an empty one included, is logged as a plain
// string.
nlohmann::json BodyForLog(const std::string& body) {
  auto json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_discarded()) return json;
  return body;
}

}  // namespace

struct FrameServer::Impl {
  Impl(asio::io_context& context, ServerRole serverRole, RequestLog& requestLog, hx::ScramblerConstants constants,
       std::function<Conversation::Addresses()> serverAddresses, bool isSilent);

  ServerRole role;
  bool silent;
  RequestLog& log;
  hx::ScramblerConstants scrambler;
  std::function<Conversation::Addresses()> addresses;
  // Declared last because its session factory uses the members above; it is also destroyed before
  // them.
  LoopbackListener<Session> listener;
};

class FrameServer::Session : public std::enable_shared_from_this<Session>, private Net::FrameSink {
 public:
  // The peer is read from socket_, since the parameter has been moved from, and kept as text
  // because the disconnect line is logged after the socket is closed.
  Session(Impl& server, asio::ip::tcp::socket socket)
      : server_(server),
        socket_(std::move(socket)),
        role_(server.role),
        log_(server.log),
        scrambler_(server.scrambler),
        conversation_(server.role, server.addresses()),
        silent_(server.silent),
        peer_(PeerOf(socket_)) {}

  // Not part of the constructor: Read calls shared_from_this, which needs a shared pointer that
  // already owns the session.
  void Begin() {
    Log({{"event", "connect"}, {"peer", peer_}});
    Read();
  }

  // Closes the connection; the server forgets it at once (what still refers to it goes with the last
  // callback in flight).
  void Close(const char* why) {
    // Closing the socket aborts a pending read, whose callback calls Close again; this keeps it to
    // one disconnect line with the first reason.
    if (closed_) return;
    closed_ = true;
    std::error_code ignored;
    socket_.close(ignored);
    Log({{"event", "disconnect"}, {"peer", peer_}, {"reason", why}});
    server_.listener.Forget(this);
  }

 private:
  void Log(nlohmann::json entry) {
    entry["kind"] = "tcp";
    entry["server"] = NameOf(role_);
    log_.Write(std::move(entry));
  }

  void Read() {
    socket_.async_read_some(asio::buffer(buffer_), [self = shared_from_this()](std::error_code error, size_t n) {
      if (error) {
        self->Close(error == asio::error::eof ? "client closed" : "read error");
        return;
      }
      try {
        // One read can complete no frame, one or several; onFrame runs inside this call. The catch
        // also covers what onFrame throws, so a failure while answering ends this connection and
        // not the io thread.
        self->reassembler_.Feed(self->buffer_.data(), n, *self);
      } catch (const std::exception& e) {
        self->Log({{"event", "bad frame"}, {"error", e.what()}});
        self->Close("bad frame");
        return;
      }
      // A failed write may have closed the session while this read's callback was already queued.
      if (!self->closed_) self->Read();
    });
  }

  // A client frame: header, then token and body scrambled as one range.
  void onFrame(const uint8_t* frame, size_t length) override {
    const Net::TcpHead head = Net::TcpHead::Parse(frame);
    if (length < Net::kFrameHeadSize + 2) {
      Log({{"event", "bad frame"}, {"error", "a client frame without a token"}});
      return;
    }
    // The scrambled range starts at the token, not at the body, so both must be undone together to
    // stay in step with the key stream. A 32-byte frame leaves 22 bytes here: 2 of token and 20 of
    // body.
    std::vector<uint8_t> clear(frame + Net::kFrameHeadSize, frame + length);
    hx::DataScrambler::Apply(clear, scrambler_);
    Message request{head.wMainCmdID, head.wSubCmdID, std::string(clear.begin() + 2, clear.end())};
    Log({{"dir", "in"},
         {"main", head.wMainCmdID},
         {"sub", head.wSubCmdID},
         {"token", Net::TcpHead::ReadU16(clear.data())},
         {"version", head.wPacketVer},
         {"size", request.body.size()},
         {"body", BodyForLog(request.body)}});
    // After the log line, so a silent server still records what it received.
    if (silent_) return;
    const std::vector<Message> answers = conversation_.Answer(request);
    if (answers.empty()) Log({{"event", "unexpected"}, {"main", head.wMainCmdID}, {"sub", head.wSubCmdID}});
    for (const Message& answer : answers) Send(answer);
  }

  void Send(const Message& message) {
    // Such an answer is dropped with a log line, and the connection stays open.
    if (message.body.size() > Net::kFrameBufferSize - Net::kFrameHeadSize) {
      Log({{"event", "answer too long"}, {"size", message.body.size()}});
      return;
    }
    std::vector<uint8_t> frame(Net::kFrameHeadSize);
    // The size in the head counts the body alone, without the head.
    Net::TcpHead{0, 0, static_cast<uint16_t>(message.body.size()), message.mainId, message.subId, 0}.Write(frame.data());
    frame.insert(frame.end(), message.body.begin(), message.body.end());
    Log({{"dir", "out"},
         {"main", message.mainId},
         {"sub", message.subId},
         {"size", message.body.size()},
         {"body", BodyForLog(message.body)}});
    outbox_.push_back(std::move(frame));
    // A size of 1 means no write is in flight. With two answers, the first starts writing and the
    // second waits for its callback, so writes do not overlap and frames keep their order.
    if (outbox_.size() == 1) WriteNext();
  }

  void WriteNext() {
    asio::async_write(socket_, asio::buffer(outbox_.front()), [self = shared_from_this()](std::error_code error, size_t) {
      if (error) {
        self->Close("write error");
        return;
      }
      // Removed only now, because async_write refers to the frame's bytes until it completes.
      self->outbox_.pop_front();
      if (!self->outbox_.empty()) self->WriteNext();
    });
  }

  Impl& server_;
  asio::ip::tcp::socket socket_;
  ServerRole role_;
  RequestLog& log_;
  hx::ScramblerConstants scrambler_;
  Conversation conversation_;
  bool silent_;
  std::string peer_;
  std::array<uint8_t, Net::kFrameBufferSize> buffer_{};
  Net::FrameReassembler reassembler_;
  std::deque<std::vector<uint8_t>> outbox_;
  bool closed_ = false;
};

FrameServer::Impl::Impl(asio::io_context& context, ServerRole serverRole, RequestLog& requestLog,
                        hx::ScramblerConstants constants, std::function<Conversation::Addresses()> serverAddresses,
                        bool isSilent)
    : role(serverRole),
      silent(isSilent),
      log(requestLog),
      scrambler(constants),
      addresses(std::move(serverAddresses)),
      listener(context, requestLog, {{"kind", "tcp"}, {"server", NameOf(serverRole)}},
               [this](asio::ip::tcp::socket socket) {
                 std::error_code ignored;
                 // Small answers go out without waiting to be merged with later ones. A failure
                 // costs only delay, so it is ignored.
                 socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                 return std::make_shared<Session>(*this, std::move(socket));
               }) {}

FrameServer::FrameServer(asio::io_context& io, ServerRole role, RequestLog& log, hx::ScramblerConstants scrambler,
                         std::function<Conversation::Addresses()> addresses, bool silent)
    : impl_(std::make_unique<Impl>(io, role, log, scrambler, std::move(addresses), silent)) {}

FrameServer::~FrameServer() { Stop(); }

// The name goes into the listener's error text, as in "the game server cannot listen on".
int FrameServer::Start(int port) { return impl_->listener.Listen(port, std::string(NameOf(impl_->role)) + " server"); }

void FrameServer::Stop() {
  impl_->listener.Stop([](Session& session) { session.Close("server stopped"); });
}

size_t FrameServer::openConnections() const { return impl_->listener.open(); }

}  // namespace demo
