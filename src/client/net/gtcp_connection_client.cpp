#include "client/net/gtcp_connection_client.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <span>
#include <thread>

#include "client/net/lua_messages.h"
#include "client/net/tcp_session.h"
#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"
#include "client/core/scheduler/thread_manager.h"
#include "client/core/text/composite_format.h"
#include "client/core/versions/commons.h"
#include "engine/log/engine_log.h"

using TemplatePlugins::Log::LogManager;

namespace Net {

namespace {

bool Verbose() { return BaseConfig::debugOutPut; }

// Timed out, refused, host down: the three socket errors that mean the server turned us away.
bool IsRefusal(const std::error_code& error) {
  return error == asio::error::connection_refused || error == asio::error::timed_out || error == std::error_code(EHOSTDOWN, std::system_category());
}

std::string Warning3(std::string_view format, const std::string& ip, int32_t port, const std::string& text) {
  return hx::FormatV(format, ip, port, text);
}

// The attempt whose read or send failed, while its virtual error hook runs on that thread: the hook
// closes that attempt only, never a newer connection made meanwhile (0: any, for direct calls).
thread_local uint64_t failingAttempt = 0;

}  // namespace

// Collects the messages of one read's frames; the read pushes them onto the queue in one go.
class GTCPConnectionClient::ReadSink final : public FrameSink {
 public:
  ReadSink(MessageList& batch, ReceivePool& pool) : batch_(batch), pool_(pool) {}
  void onFrame(const uint8_t* frame, size_t length) override {
    last_ = _TCP_HEAD::Parse(frame);
    batch_.push_back(pool_.Make(regHelper::getMsgKey(last_.wMainCmdID, last_.wSubCmdID),
                                std::span<const uint8_t>(frame + bufferhead, length - bufferhead)));
  }
  bool any() const { return !batch_.empty(); }
  const _TCP_HEAD& last() const { return last_; }

 private:
  MessageList& batch_;
  ReceivePool& pool_;
  _TCP_HEAD last_;
};

GTCPConnectionClient::GTCPConnectionClient() {
  messageBuffer().set_onReceivedTaken([this] { resumeReader(); });
}

GTCPConnectionClient::~GTCPConnectionClient() { StopAndJoin(); }

void GTCPConnectionClient::StopAndJoin() {
  Destroy();
  joinRetired();
}

bool GTCPConnectionClient::connect(const std::string& newIp, int32_t newPort) {
  ip = newIp;
  port = newPort;
  return connect();
}

bool GTCPConnectionClient::connect() {
  joinRetired();
  std::shared_ptr<TcpSession> session;
  {
    std::lock_guard threads(threadsMutex_);
    if (_connectThread) return false;
    {
      std::lock_guard lock(mutex_);
      CONNECTION_STATE current = _state.load(std::memory_order_acquire);
      if (current == CONNECTION_STATE::CONNECTING || current == CONNECTION_STATE::CONNECTED) return false;
      if (!_state.compare_exchange_strong(current, CONNECTION_STATE::CONNECTING, std::memory_order_acq_rel)) return false;
      endpointIp_ = ip;
      endpointPort_ = port;
      session = std::make_shared<TcpSession>(++attempt_, ip, port);
    }
    messageBuffer().clearAll();
    // Recorded under the thread lock, so the thread cannot retire itself before it is recorded.
    _connectThread = ThreadManager::GetInstance().StartThread(
        [this, session](std::stop_token token) { connectThread(token, session); });
  }
  return true;
}

void GTCPConnectionClient::connectThread(std::stop_token token, std::shared_ptr<TcpSession> s) {
  if (Verbose()) engine::EngineLog::Log(hx::FormatV("Connecting...{0} : {1} ", s->ip, s->port));
  bool current;
  {
    std::lock_guard lock(mutex_);
    current = attempt_ == s->attempt;
    if (current) _client = s;
  }
  if (!current) {
    retireSelf(_connectThread);
    return;
  }

  bool done = false;
  std::error_code outcome;
  bool setupFailed = false;
  std::string setupError;
  {
    std::stop_callback wake(token, [&s] { s->io.stop(); });
    try {
      if (s->port < 0 || s->port > 65535) throw std::invalid_argument("port out of range");
      const auto port = static_cast<uint16_t>(s->port);
      asio::ip::tcp::resolver resolver(s->io);
      std::error_code parse;
      const asio::ip::address address = asio::ip::make_address(s->ip, parse);
      if (!parse) {
        s->socket.async_connect(asio::ip::tcp::endpoint(address, port), [&](const std::error_code& error) {
          outcome = error;
          done = true;
        });
      } else {
        resolver.async_resolve(s->ip, std::to_string(port),
                               [&](const std::error_code& error, asio::ip::tcp::resolver::results_type results) {
                                 if (error) {
                                   outcome = error;
                                   done = true;
                                   return;
                                 }
                                 asio::async_connect(s->socket, results,
                                                     [&](const std::error_code& connectError, const auto&) {
                                                       outcome = connectError;
                                                       done = true;
                                                     });
                               });
      }
      if (!token.stop_requested()) s->io.run_for(std::chrono::milliseconds(connectTimeoutMs));
    } catch (const std::exception& e) {
      setupFailed = true;
      setupError = hx::TextWithTrace(e);
    }
  }

  if (token.stop_requested()) {
    // Closed while connecting: the close has already said all there is to say.
    retireSelf(_connectThread);
    return;
  }
  if (setupFailed) {
    engine::EngineLog::Warning(Warning3("connection warning  {0}:{1}  {2}", s->ip, s->port, setupError));
    failAttempt(s, TCPCONNECT_ERROR::CONNECT_FAIL, "连接失败");
  } else if (!done) {
    failAttempt(s, TCPCONNECT_ERROR::CONNECT_FAIL, "连接失败");
  } else if (outcome) {
    failAttempt(s, IsRefusal(outcome) ? TCPCONNECT_ERROR::SERVER_CON_REFUSE : TCPCONNECT_ERROR::CONNECT_FAIL,
                outcome.message());
  } else if (publishConnected(s)) {
    onConnect();
    // The I/O thread starts after onConnect, so a failing first read is reported after the connect hint.
    std::lock_guard threads(threadsMutex_);
    if (isCurrent(*s) && !ioThread_) {
      ioThread_ = ThreadManager::GetInstance().StartThread([s](std::stop_token ioToken) {
        std::stop_callback wakeIo(ioToken, [&s] { s->io.stop(); });
        s->io.run();
      });
    }
  }
  retireSelf(_connectThread);
}

bool GTCPConnectionClient::publishConnected(const std::shared_ptr<TcpSession>& s) {
  std::lock_guard lock(mutex_);
  if (attempt_ != s->attempt) return false;
  s->MarkConnected();
  // The stream is in place before CONNECTED is visible, so a send thread never starts without it.
  _stream = s;
  streamAttempt_.store(s->attempt, std::memory_order_release);
  CONNECTION_STATE expected = CONNECTION_STATE::CONNECTING;
  if (!_state.compare_exchange_strong(expected, CONNECTION_STATE::CONNECTED, std::memory_order_acq_rel)) {
    _stream.reset();
    streamAttempt_.store(0, std::memory_order_release);
    return false;
  }
  runReadThread.store(true, std::memory_order_release);
  {
    std::lock_guard park(parkMutex_);
    readerParked_.store(false);
    parkedSession_.reset();
  }
  s->io.restart();
  // The I/O thread keeps running while the reader waits for room in the queue.
  s->KeepRunning();
  std::lock_guard stream(s->streamMutex);
  startRead(s);
  return true;
}

void GTCPConnectionClient::failAttempt(const std::shared_ptr<TcpSession>& s, TCPCONNECT_ERROR code,
                                       const std::string& text) {
  {
    std::lock_guard lock(mutex_);
    if (attempt_ != s->attempt) return;  // a disconnect or a newer attempt won
    CONNECTION_STATE expected = CONNECTION_STATE::CONNECTING;
    if (!_state.compare_exchange_strong(expected, CONNECTION_STATE::CONNECTFAIL, std::memory_order_acq_rel)) return;
    _client.reset();
  }
  s->Shutdown();
  onTCPConnectError(code);
  if (Verbose()) {
    engine::EngineLog::Warning(Warning3("connection warning  {0}:{1}  {2}", s->ip, s->port, text + hx::CurrentStackTrace()));
  }
}

void GTCPConnectionClient::startRead(const std::shared_ptr<TcpSession>& s) {
  // The pending read holds its session weakly: the session owns the I/O context that keeps the handler, so a
  // strong reference would keep both alive for good once the context stops with the read still queued.
  std::weak_ptr<TcpSession> weak = s;
  s->socket.async_read_some(asio::buffer(s->receiveBuffer.data(), s->receiveBuffer.size()),
                            [this, weak](const std::error_code& error, size_t n) {
                              if (auto session = weak.lock()) ReadComplete(session, error, n);
                            });
}

bool GTCPConnectionClient::isCurrent(const TcpSession& s) const {
  return streamAttempt_.load(std::memory_order_acquire) == s.attempt;
}

void GTCPConnectionClient::ReadComplete(const std::shared_ptr<TcpSession>& s, const std::error_code& error, size_t n) {
  if (!runReadThread.load(std::memory_order_acquire) || !isCurrent(*s)) return;
  try {
    if (error == asio::error::eof || (!error && n == 0)) throw ReceiveFailure("Connect-----Reading data, 0 byte. ");
    if (error) throw std::system_error(error);
    s->readBatch.clear();
    ReadSink sink(s->readBatch, s->receivePool);
    // The read's messages go onto the queue under one lock, and the header's lock is held across the queueing
    // and the header's write: the header never names a frame not yet queued, and whoever took these messages
    // and then reads the header sees theirs (or a later one).
    auto queue = [&] {
      if (!sink.any()) return;
      std::lock_guard lock(headMutex_);
      messageBuffer().onReceiveMessages(s->readBatch);
      __tcpHead = sink.last();
    };
    try {
      s->reassembler.Feed(s->receiveBuffer.data(), n, sink);
    } catch (...) {
      // Frames before the bad one were whole: they still reach the queue.
      queue();
      throw;
    }
    queue();
    if (runReadThread.load(std::memory_order_acquire) && !parkReader(s)) {
      std::lock_guard stream(s->streamMutex);
      startRead(s);
    }
  } catch (const std::exception& e) {
    failConnection(s->attempt, TCPCONNECT_ERROR::RECV_ERROR, "receive message warning  {0}:{1}  {2}", e.what());
  }
}

bool GTCPConnectionClient::receiveQueueFull() const {
  const QueueBacklog held = receivedBacklog();
  return held.messages > receiveLimits_.messages || held.bytes > receiveLimits_.bytes;
}

bool GTCPConnectionClient::parkReader(const std::shared_ptr<TcpSession>& s) {
  if (!receiveQueueFull()) return false;
  std::lock_guard lock(parkMutex_);
  parkedSession_ = s;
  readerParked_.store(true);
  // Checked again after the flag is up: a take that came in between either saw the flag or is seen here.
  if (receiveQueueFull()) return true;
  readerParked_.store(false);
  parkedSession_.reset();
  return false;
}

void GTCPConnectionClient::resumeReader() {
  if (!readerParked_.load() || receiveQueueFull()) return;
  std::shared_ptr<TcpSession> s;
  {
    std::lock_guard lock(parkMutex_);
    if (!readerParked_.load()) return;
    s = parkedSession_.lock();
    parkedSession_.reset();
    readerParked_.store(false);
  }
  if (!s) return;
  // The read starts on the session's own I/O thread, as every other read does.
  std::weak_ptr<TcpSession> weak = s;
  asio::post(s->io, [this, weak] {
    auto session = weak.lock();
    if (!session || !runReadThread.load(std::memory_order_acquire) || !isCurrent(*session)) return;
    std::lock_guard stream(session->streamMutex);
    startRead(session);
  });
}

MessagePtr GTCPConnectionClient::frameToMessage(const uint8_t* frame, size_t length) {
  const _TCP_HEAD head = _TCP_HEAD::Parse(frame);
  {
    std::lock_guard lock(headMutex_);
    __tcpHead = head;
  }
  // The body is copied, so the read buffers can be reused at once.
  return LuaMessageRecv::FromBody(head.wMainCmdID, head.wSubCmdID, std::span<const uint8_t>(frame + bufferhead, length - bufferhead));
}

void GTCPConnectionClient::readMessage(const uint8_t* buffer, int32_t index, int32_t length) {
  if (length < bufferhead) throw ReceiveFailure("frame shorter than its header");
  onReceiveMessage(frameToMessage(buffer + index, static_cast<size_t>(length)));
}

GTCPConnectionClient::_TCP_HEAD GTCPConnectionClient::tcpHead() const {
  std::lock_guard lock(headMutex_);
  return __tcpHead;
}

MessagePtr GTCPConnectionClient::bufferToMessage(uint16_t msgId, uint16_t cId, const uint8_t* buffer, int32_t index,
                                                 int32_t length) {
  MessagePtr message = createMessage(msgId, cId);
  if (!message || length < 0) return nullptr;
  return message->readFromStream(std::span<const uint8_t>(buffer + index, static_cast<size_t>(length)));
}

void GTCPConnectionClient::update(float) {
  if (state() == CONNECTION_STATE::CONNECTED) {
    bool gone;
    {
      std::lock_guard lock(mutex_);
      gone = !_client || !_client->connected();
    }
    if (gone) {
      if (Verbose()) engine::EngineLog::Log("Disconnecting...");
      disconnectServer(DISCONNECT_ACTION::NETERROR);
      return;
    }
  }
  messageProcess();
}

void GTCPConnectionClient::messageProcess() {
  if (state() != CONNECTION_STATE::CONNECTED) return;
  std::lock_guard threads(threadsMutex_);
  if (_sendMessagesThread) return;
  std::shared_ptr<TcpSession> s;
  {
    std::lock_guard lock(mutex_);
    s = _stream;
  }
  if (!s || !isCurrent(*s)) return;
  const FrameSettings settings{Commons::MsgVersion(), hx::BuildSettings::Get().scrambler};
  runSendThread.store(true, std::memory_order_release);
  _sendMessagesThread = ThreadManager::GetInstance().StartThread(
      [this, s, settings](std::stop_token token) { sendMessages(token, s, settings); });
}

void GTCPConnectionClient::sendMessages(std::stop_token token, std::shared_ptr<TcpSession> s, FrameSettings settings) {
  // The frames of one pass are built back to back and leave in as few writes as fit the buffer: the
  // bytes on the wire are those of one write per frame, with far fewer system calls.
  std::vector<uint8_t> sendBuffer(kSendBatchBytes);
  size_t used = 0;
  MemoryStream stream;
  MessageList list;
  // False when the stream was closed or replaced: the thread ends without a report.
  auto flush = [&] {
    if (used == 0) return true;
    std::lock_guard streamLock(s->streamMutex);
    if (!runSendThread.load(std::memory_order_acquire) || !isCurrent(*s)) return false;
    asio::write(s->socket, asio::buffer(sendBuffer.data(), used));
    used = 0;
    return true;
  };
  try {
    while (state() == CONNECTION_STATE::CONNECTED) {
      if (!runSendThread.load(std::memory_order_acquire) || !isCurrent(*s) || token.stop_requested()) return;
      messageBuffer().GetAllSendMessages(list);
      if (list.empty()) {
        // Sleeps only while there is nothing to send.
        if (!ThreadManager::SleepFor(token, std::chrono::milliseconds(1))) return;
        continue;
      }
      for (const MessagePtr& message : list) {
        try {
          stream.clear();
          message->writeToStream(stream);
          if (used + stream.size() + kFrameHeadSize + 2 > sendBuffer.size() && !flush()) return;
          used += FrameWriter::Build(std::span<uint8_t>(sendBuffer).subspan(used), message->msgId(), message->msgcId(),
                                     message->TokenID(), stream, settings);
        } catch (...) {
          // The frames before the failing message still go out, as they would have one by one.
          flush();
          throw;
        }
      }
      list.clear();
      if (!flush()) return;
    }
  } catch (const std::exception& e) {
    // The rest of the batch is lost with the connection.
    failConnection(s->attempt, TCPCONNECT_ERROR::SEND_ERROR, "send message warning  {0}:{1}  {2}", e.what());
    return;
  }
  retireSelf(_sendMessagesThread);
}

void GTCPConnectionClient::failConnection(uint64_t attempt, TCPCONNECT_ERROR code, const char* what,
                                          const std::string& text) {
  if (!isCurrent(attempt)) return;  // the failure of a closed or replaced connection is dropped
  failingAttempt = attempt;
  try {
    if (code == TCPCONNECT_ERROR::SEND_ERROR) sendMessageError();
    else recvMessageError();
  } catch (...) {
    failingAttempt = 0;
    throw;
  }
  failingAttempt = 0;
  if (Verbose()) {
    const std::string line = Warning3(what, endpointIp(), endpointPort(), text);
    if (code == TCPCONNECT_ERROR::SEND_ERROR) {
      engine::EngineLog::Warning(line);
    } else {
      engine::EngineLog::Log(line);
    }
  }
}

bool GTCPConnectionClient::isCurrent(uint64_t attempt) const {
  std::lock_guard lock(mutex_);
  const CONNECTION_STATE current = _state.load(std::memory_order_acquire);
  return attempt == attempt_ && (current == CONNECTION_STATE::CONNECTING || current == CONNECTION_STATE::CONNECTED);
}

bool GTCPConnectionClient::claimClose(uint64_t attempt) {
  std::lock_guard lock(mutex_);
  if (attempt != 0 && attempt != attempt_) return false;
  CONNECTION_STATE current = _state.load(std::memory_order_acquire);
  while (current == CONNECTION_STATE::CONNECTING || current == CONNECTION_STATE::CONNECTED) {
    if (_state.compare_exchange_weak(current, CONNECTION_STATE::DISCONNECTED, std::memory_order_acq_rel)) {
      ++attempt_;
      return true;
    }
  }
  return false;
}

void GTCPConnectionClient::Destroy() {
  try {
    runReadThread.store(false, std::memory_order_release);
    std::shared_ptr<TcpSession> client;
    std::shared_ptr<TcpSession> stream;
    {
      std::lock_guard lock(mutex_);
      _state.store(CONNECTION_STATE::DISCONNECTED, std::memory_order_release);
      ++attempt_;
      client = std::move(_client);
      stream = std::move(_stream);
      streamAttempt_.store(0, std::memory_order_release);
    }
    runSendThread.store(false, std::memory_order_release);
    {
      std::lock_guard threads(threadsMutex_);
      for (auto* slot : {&_connectThread, &_sendMessagesThread, &ioThread_}) {
        if (!*slot) continue;
        ThreadManager::GetInstance().StopThread(*slot);
        retired_.push_back(std::move(*slot));
        slot->reset();
      }
    }
    messageBuffer().clearAll();
    if (client) client->Shutdown();
    if (stream && stream != client) stream->Shutdown();
  } catch (const std::exception& e) {
    if (Verbose()) LogManager::GetInstance().error(hx::TextWithTrace(e), std::span<const hx::FormatArg>{});
  }
}

void GTCPConnectionClient::retireSelf(std::shared_ptr<ManagedThread>& slot) {
  std::lock_guard threads(threadsMutex_);
  if (slot && slot->id() == std::this_thread::get_id()) {
    retired_.push_back(std::move(slot));
    slot.reset();
  }
}

void GTCPConnectionClient::joinRetired() {
  std::vector<std::shared_ptr<ManagedThread>> done;
  {
    std::lock_guard threads(threadsMutex_);
    done.swap(retired_);
  }
  // Dropping the last reference joins; every one of these has been asked to stop or has finished.
  done.clear();
}

void GTCPConnectionClient::disconnect(DISCONNECT_ACTION eation) {
  if (claimClose(0)) {
    Destroy();
    onDisconnect();
  }
  reconnect(eation);
}

void GTCPConnectionClient::disconnectServer(DISCONNECT_ACTION eation) {
  if (claimClose(0)) {
    Destroy();
    onTCPConnectError(TCPCONNECT_ERROR::SERVER_DISCONNECT);
  }
  reconnect(eation);
}

void GTCPConnectionClient::forceDisconnect() { Destroy(); }

void GTCPConnectionClient::recvMessageError() {
  if (claimClose(failingAttempt)) {
    Destroy();
    onTCPConnectError(TCPCONNECT_ERROR::RECV_ERROR);
  }
}

void GTCPConnectionClient::sendMessageError() {
  if (claimClose(failingAttempt)) {
    Destroy();
    onTCPConnectError(TCPCONNECT_ERROR::SEND_ERROR);
  }
}

void GTCPConnectionClient::onConnect() {
  if (!Verbose()) return;
  const std::string line = hx::FormatV("Connect succeed {0}:{1}", endpointIp(), endpointPort());
  engine::EngineLog::Warning(line);
  engine::EngineLog::Log(line);
}

void GTCPConnectionClient::onDisconnect() {
  if (!Verbose()) return;
  const std::string line = "Disconnected " + endpointIp() + " : " + std::to_string(endpointPort());
  engine::EngineLog::Warning(line);
  engine::EngineLog::Log(line);
}

std::string GTCPConnectionClient::endpointIp() const {
  std::lock_guard lock(mutex_);
  return endpointIp_;
}

int32_t GTCPConnectionClient::endpointPort() const {
  std::lock_guard lock(mutex_);
  return endpointPort_;
}

}  // namespace Net
