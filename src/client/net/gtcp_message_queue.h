#pragma once
// Two locked lists of messages: keep-alive messages and ordinary ones. Pushes come from any thread;
// each list's lock is held only while messages are added or moved out, and never both at once.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "client/net/gtcp_message.h"

namespace Net {

using MessagePtr = std::shared_ptr<GTCPMessage>;
using MessageList = std::vector<MessagePtr>;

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

 private:
  struct LockedList {
    std::mutex mutex;
    // The queued messages are items[head...]; taking all of them hands the vector itself over when the
    // taker's list is empty, so its capacity goes back and forth and a steady stream allocates nothing.
    std::vector<MessagePtr> items;
    size_t head = 0;
    // items.size() - head, written under the lock: a poll of an empty list takes no lock, so a reader
    // polling every frame never contends with the read thread's pushes.
    std::atomic<size_t> count{0};
    void Published() { count.store(items.size() - head, std::memory_order_release); }
  };
  static void MoveAll(LockedList& list, MessageList& out);

  LockedList _messageQueue;
  LockedList _messageQueue2;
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

 private:
  std::unique_ptr<GTCPMessageQueue> _receiveMsgQueue;
  std::unique_ptr<GTCPMessageQueue> _sendMsgQueue;
};

}  // namespace Net
