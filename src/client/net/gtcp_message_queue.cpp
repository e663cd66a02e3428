#include "client/net/gtcp_message_queue.h"

#include <stdexcept>

namespace Net {

void GTCPMessageQueue::pushMessage(MessagePtr msg) {
  if (!msg) throw std::invalid_argument("message is null");
  LockedList& list = msg->isKeepAliveMessage() ? _messageQueue2 : _messageQueue;
  std::lock_guard lock(list.mutex);
  list.items.push_back(std::move(msg));
  list.count.store(list.items.size(), std::memory_order_release);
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
    _messageQueue.count.store(_messageQueue.items.size(), std::memory_order_release);
  }
  for (auto& msg : msgs) {
    if (msg) pushMessage(std::move(msg));
  }
  msgs.clear();
}

MessagePtr GTCPMessageQueue::popMessage() {
  std::lock_guard lock(_messageQueue.mutex);
  if (_messageQueue.items.empty()) return nullptr;
  MessagePtr front = std::move(_messageQueue.items.front());
  _messageQueue.items.pop_front();
  _messageQueue.count.store(_messageQueue.items.size(), std::memory_order_release);
  return front;
}

void GTCPMessageQueue::MoveAll(LockedList& list, MessageList& out) {
  if (list.count.load(std::memory_order_acquire) == 0) return;
  std::lock_guard lock(list.mutex);
  out.reserve(out.size() + list.items.size());
  for (auto& item : list.items) out.push_back(std::move(item));
  list.items.clear();
  list.count.store(0, std::memory_order_release);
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
