#pragma once
// Two locked lists of messages: keep-alive messages and ordinary ones. Pushes come from any thread;
// each list's lock is held only while messages are added or moved out, and never both at once. The queue
// counts what it holds (messages and body bytes), readable from any thread without a lock, and tells a
// listener whenever messages were taken out, so a reader that stopped at a limit can go on.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "client/net/gtcp_message.h"

namespace Net {

using MessagePtr = std::shared_ptr<GTCPMessage>;
using MessageList = std::vector<MessagePtr>;

// What a queue holds: messages and the bytes of their bodies.
struct QueueBacklog {
  size_t messages = 0;
  size_t bytes = 0;
};

class GTCPMessageQueue {
 public:
  // Throws std::invalid_argument for an absent message.
  void pushMessage(MessagePtr msg);
  // Pushes several in order, taking the ordinary list's lock once; `msgs` is left empty.
  void pushMessages(MessageList& msgs);
  // The oldest ordinary message, removed; the keep-alive list is not looked at.
  MessagePtr popMessage();
  // Every queued message, keep-alive ones first; nothing at all when both lists are empty.
  std::optional<MessageList> popAllMessages();
  // The same messages appended to `result`, which is not cleared first.
  void PopAllMessages(MessageList& result);
  void clear();

  // Any thread, no lock; sequentially consistent with the pushes and takes that changed it.
  QueueBacklog backlog() const;
  // Called after messages were taken out (on the taking thread, outside the locks). Set before use.
  void set_onTaken(std::function<void()> listener) { onTaken_ = std::move(listener); }

 private:
  struct LockedList {
    std::mutex mutex;
    // The queued messages are items[head...]; taking all of them hands the vector itself over when the
    // taker's list is empty, so its capacity goes back and forth and a steady stream allocates nothing.
    std::vector<MessagePtr> items;
    size_t head = 0;
    size_t heldBytes = 0;  // bodies of items[head...]
    // items.size() - head and heldBytes, written under the lock: a poll of an empty list takes no lock, so
    // a reader polling every frame never contends with the read thread's pushes.
    std::atomic<size_t> count{0};
    std::atomic<size_t> bytes{0};
    void Published() {
      count.store(items.size() - head);
      bytes.store(heldBytes);
    }
  };
  // True when it moved anything.
  static bool MoveAll(LockedList& list, MessageList& out);
  void Taken() {
    if (onTaken_) onTaken_();
  }

  LockedList _messageQueue;
  LockedList _messageQueue2;
  std::function<void()> onTaken_;
};

// A connection's pair of queues.
class GTCPMessageBuffer {
 public:
  GTCPMessageBuffer() : _receiveMsgQueue(std::make_unique<GTCPMessageQueue>()), _sendMsgQueue(std::make_unique<GTCPMessageQueue>()) {}

  MessagePtr getReceivedMessage() { return _receiveMsgQueue->popMessage(); }
  std::optional<MessageList> getAllReceivedMessages() { return _receiveMsgQueue->popAllMessages(); }
  void GetAllReceivedMessages(MessageList& result) { _receiveMsgQueue->PopAllMessages(result); }
  void onReceiveMessage(MessagePtr msg) { _receiveMsgQueue->pushMessage(std::move(msg)); }
  void onReceiveMessages(MessageList& msgs) { _receiveMsgQueue->pushMessages(msgs); }

  MessagePtr getSendMessage() { return _sendMsgQueue->popMessage(); }
  std::optional<MessageList> getAllSendMessages() { return _sendMsgQueue->popAllMessages(); }
  void GetAllSendMessages(MessageList& result) { _sendMsgQueue->PopAllMessages(result); }
  void sendMessage(MessagePtr msg) { _sendMsgQueue->pushMessage(std::move(msg)); }

  void clearAll() {
    _receiveMsgQueue->clear();
    _sendMsgQueue->clear();
  }

  QueueBacklog receivedBacklog() const { return _receiveMsgQueue->backlog(); }
  void set_onReceivedTaken(std::function<void()> listener) { _receiveMsgQueue->set_onTaken(std::move(listener)); }

 private:
  std::unique_ptr<GTCPMessageQueue> _receiveMsgQueue;
  std::unique_ptr<GTCPMessageQueue> _sendMsgQueue;
};

}  // namespace Net
