#pragma once
// A TCP connection to one server: a connect thread per attempt (at most 5000 ms), asynchronous reads
// cut into frames on an I/O thread, a send thread that frames and scrambles queued messages, and the
// states and error reports around them.
//
// Every loss of a connection goes through one compare-and-swap on the state, so it is closed and
// reported exactly once however many threads meet it. Each attempt has a number taken under the
// connection's lock: a thread of an older attempt that was closed or replaced gives up silently.
//
// The receive queue has a bound: while the messages not yet taken by the main thread exceed its limits,
// the reader starts no further read, so the server's TCP window fills and it waits; nothing is dropped.
// Taking messages out starts the reader again.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <system_error>
#include <vector>

#include "client/net/frame_writer.h"
#include "client/net/gtcp_connection.h"
#include "client/net/net_enums.h"
#include "client/net/tcp_head.h"

class ManagedThread;

namespace Net {

class TcpSession;

// How much a connection's receive queue may hold before its reader waits (one read may go past it).
struct ReceiveLimits {
  size_t messages = 32768;
  size_t bytes = size_t{8} << 20;
};

class GTCPConnectionClient : public GTCPConnection {
 public:
  using _TCP_HEAD = TcpHead;
  static constexpr int32_t bufferhead = static_cast<int32_t>(kFrameHeadSize);
  static constexpr int32_t bufferSize = static_cast<int32_t>(kFrameBufferSize);
  // How long the connect thread waits for an attempt to complete.
  static constexpr int32_t connectTimeoutMs = 5000;

  GTCPConnectionClient();
  ~GTCPConnectionClient() override;
  GTCPConnectionClient(const GTCPConnectionClient&) = delete;
  GTCPConnectionClient& operator=(const GTCPConnectionClient&) = delete;

  // Set by the scripts on the main thread; each attempt works on the values taken when it started.
  std::string ip = "127.0.0.1";
  int32_t port = 0;

  int32_t getMessageOffset() const { return bufferhead; }
  CONNECTION_STATE state() const { return _state.load(std::memory_order_acquire); }

  bool connect() override;
  bool connect(const std::string& ip, int32_t port) override;
  void disconnect(DISCONNECT_ACTION eation) override;
  // Closes without any report and without the reconnect hook.
  void forceDisconnect();
  // Main thread, once per frame.
  void update(float deltaTime);
  void messageProcess();

  // The header parsed last on the read path.
  _TCP_HEAD tcpHead() const;

  // Set before connecting (the defaults suit the game; tests use small ones).
  void set_receiveLimits(ReceiveLimits limits) { receiveLimits_ = limits; }
  const ReceiveLimits& receiveLimits() const { return receiveLimits_; }

 protected:
  void disconnectServer(DISCONNECT_ACTION eation) override;
  void onConnect() override;
  void onDisconnect() override;
  void sendMessageError() override;
  void onTCPConnectError(TCPCONNECT_ERROR) override {}
  void recvMessageError() override;

  // Not used by the read path, which always makes a LuaMessageRecv.
  virtual MessagePtr bufferToMessage(uint16_t msgId, uint16_t cId, const uint8_t* buffer, int32_t index, int32_t length);

  // Pushes the frame of `length` bytes at buffer[index] as a LuaMessageRecv onto the receive queue.
  void readMessage(const uint8_t* buffer, int32_t index, int32_t length);

  // ip and port of the current or last attempt (thread-safe, for log lines of the hooks).
  std::string endpointIp() const;
  int32_t endpointPort() const;

  // Closes and waits for every thread of this connection. Subclasses whose hooks the threads call must
  // run it in their own destructor, before their part of the object is gone.
  void StopAndJoin();

 private:
  class ReadSink;

  // Moves the state from CONNECTING or CONNECTED to DISCONNECTED; true for the one caller that did.
  bool claimClose(uint64_t attempt);
  // Whether `attempt` is the connection of now, connecting or connected.
  bool isCurrent(uint64_t attempt) const;
  // A read or send failure of `attempt`: closes and reports `code` when that attempt is still the open one.
  void failConnection(uint64_t attempt, TCPCONNECT_ERROR code, const char* what, const std::string& text);
  void Destroy();
  void connectThread(std::stop_token token, std::shared_ptr<TcpSession> session);
  bool publishConnected(const std::shared_ptr<TcpSession>& session);
  void failAttempt(const std::shared_ptr<TcpSession>& session, TCPCONNECT_ERROR code, const std::string& text);
  void startRead(const std::shared_ptr<TcpSession>& session);
  // The message for one frame; the header is kept as the last one parsed.
  MessagePtr frameToMessage(const uint8_t* frame, size_t length);
  void ReadComplete(const std::shared_ptr<TcpSession>& session, const std::error_code& error, size_t n);
  bool receiveQueueFull() const;
  // The reader's side of the bound: true when the session's reads wait for the main thread to take messages.
  bool parkReader(const std::shared_ptr<TcpSession>& session);
  // The taker's side: starts the waiting reader again once the queue is within its limits.
  void resumeReader();
  void sendMessages(std::stop_token token, std::shared_ptr<TcpSession> s, FrameSettings settings);
  bool isCurrent(const TcpSession& session) const;
  // Threads end outside every lock of this object; retired ones are joined on the main thread.
  void retireSelf(std::shared_ptr<ManagedThread>& slot);
  void joinRetired();

  ReceiveLimits receiveLimits_;
  // A reader that stopped at the queue's limits: the flag is read without the lock (paired with the
  // queue's counts, both sequentially consistent), the session under it.
  std::mutex parkMutex_;
  std::atomic<bool> readerParked_{false};
  std::weak_ptr<TcpSession> parkedSession_;

  std::atomic<CONNECTION_STATE> _state{CONNECTION_STATE::NOTHING};
  std::atomic<bool> runSendThread{false};
  std::atomic<bool> runReadThread{false};
  // Identity of `_stream` (its attempt number; 0 for none), read without the lock.
  std::atomic<uint64_t> streamAttempt_{0};

  // Guards the socket's creation and closing, `_client`, `_stream`, the attempt number and the endpoint.
  mutable std::mutex mutex_;
  uint64_t attempt_ = 0;
  std::shared_ptr<TcpSession> _client;
  std::shared_ptr<TcpSession> _stream;
  std::string endpointIp_;
  int32_t endpointPort_ = 0;

  mutable std::mutex headMutex_;
  _TCP_HEAD __tcpHead;

  // Guards the thread records.
  std::mutex threadsMutex_;
  std::shared_ptr<ManagedThread> _connectThread;
  std::shared_ptr<ManagedThread> _sendMessagesThread;
  std::shared_ptr<ManagedThread> ioThread_;
  std::vector<std::shared_ptr<ManagedThread>> retired_;
};

}  // namespace Net
