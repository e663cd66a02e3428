#include "client/net/gtcp_message_queue.h"

#include <stdexcept>

namespace Net {

void GTCPMessageQueue::pushMessage(MessagePtr msg) {
  if (!msg) throw std::invalid_argument("message is null");
  LockedList& list = msg->isKeepAliveMessage() ? _messageQueue2 : _messageQueue;
  std::lock_guard lock(list.mutex);
  list.items.push_back(std::move(msg));
  list.Published();
}

void GTCPMessageQueue::pushMessages(MessageList& msgs) {
  for (const auto& msg : msgs) {
    if (!msg) throw std::invalid_argument("message is null");
  }
  {
    std::lock_guard lock(_messageQueue.mutex);
    for (auto& msg : msgs) {
      if (!msg->isKeepAliveMessage()) _messageQueue.items.push_back(std::move(msg));
    }
    _messageQueue.Published();
  }
  for (auto& msg : msgs) {
    if (msg) pushMessage(std::move(msg));
  }
  msgs.clear();
}

MessagePtr GTCPMessageQueue::popMessage() {
  std::lock_guard lock(_messageQueue.mutex);
  LockedList& list = _messageQueue;
  if (list.head == list.items.size()) return nullptr;
  MessagePtr front = std::move(list.items[list.head++]);
  if (list.head == list.items.size()) {
    list.items.clear();
    list.head = 0;
  }
  list.Published();
  return front;
}

void GTCPMessageQueue::MoveAll(LockedList& list, MessageList& out) {
  if (list.count.load(std::memory_order_acquire) == 0) return;
  std::lock_guard lock(list.mutex);
  if (out.empty() && list.head == 0) {
    out.swap(list.items);
  } else {
    out.reserve(out.size() + list.items.size() - list.head);
    for (size_t i = list.head; i < list.items.size(); ++i) out.push_back(std::move(list.items[i]));
  }
  list.items.clear();
  list.head = 0;
  list.Published();
}

std::optional<MessageList> GTCPMessageQueue::popAllMessages() {
  MessageList result;
  PopAllMessages(result);
  if (result.empty()) return std::nullopt;
  return result;
}

void GTCPMessageQueue::PopAllMessages(MessageList& result) {
  MoveAll(_messageQueue2, result);
  MoveAll(_messageQueue, result);
}

void GTCPMessageQueue::clear() {
  MessageList dropped;
  PopAllMessages(dropped);
}

}  // namespace Net
