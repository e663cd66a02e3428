/*
 * Moves messages between threads through two locked lists, one for keep-alive messages and one for
 * the rest. Every change publishes new counts while the lock is held; the listener runs after the
 * lock is released, so it may use the queue itself.
 */
#include "client/net/gtcp_message_queue.h"

#include <algorithm>
#include <stdexcept>

namespace Net {

void GTCPMessageQueue::pushMessage(MessagePtr msg) {
  if (!msg) throw std::invalid_argument("message is null");
  LockedList& list = msg->isKeepAliveMessage() ? _messageQueue2 : _messageQueue;
  const size_t bytes = msg->bodySize();
  std::lock_guard lock(list.mutex);
  list.items.push_back(std::move(msg));
  list.heldBytes += bytes;
  list.Published();
}

void GTCPMessageQueue::pushMessages(MessageList& msgs) {
  // All entries are checked before the first is moved, so a null one throws with nothing queued.
  for (const auto& msg : msgs) {
    if (!msg) throw std::invalid_argument("message is null");
  }
  {
    std::lock_guard lock(_messageQueue.mutex);
    for (auto& msg : msgs) {
      if (msg->isKeepAliveMessage()) continue;
      _messageQueue.heldBytes += msg->bodySize();
      _messageQueue.items.push_back(std::move(msg));
    }
    _messageQueue.Published();
  }
  for (auto& msg : msgs) {
    // Ordinary messages were moved out above and are null now; what remains are the keep-alive
    // ones.
    if (msg) pushMessage(std::move(msg));
  }
  msgs.clear();
}

MessagePtr GTCPMessageQueue::popMessage() {
  MessagePtr front;
  {
    std::lock_guard lock(_messageQueue.mutex);
    LockedList& list = _messageQueue;
    if (list.head == list.items.size()) return nullptr;
    front = std::move(list.items[list.head++]);
    // The clamp keeps the unsigned total from wrapping if a body has grown since it was pushed.
    list.heldBytes -= std::min(list.heldBytes, front->bodySize());
    if (list.head == list.items.size()) {
      list.items.clear();
      list.head = 0;
      list.heldBytes = 0;
    }
    list.Published();
  }
  Taken();
  return front;
}

bool GTCPMessageQueue::MoveAll(LockedList& list, MessageList& out) {
  if (list.count.load(std::memory_order_acquire) == 0) return false;
  std::lock_guard lock(list.mutex);
  const bool any = list.head < list.items.size();
  // Swapping is right only with no popped slots at the front; otherwise their nulls would be
  // handed over too.
  if (out.empty() && list.head == 0) {
    out.swap(list.items);
  } else {
    out.reserve(out.size() + list.items.size() - list.head);
    for (size_t i = list.head; i < list.items.size(); ++i) out.push_back(std::move(list.items[i]));
  }
  list.items.clear();
  list.head = 0;
  list.heldBytes = 0;
  list.Published();
  return any;
}

std::optional<MessageList> GTCPMessageQueue::popAllMessages() {
  MessageList result;
  PopAllMessages(result);
  if (result.empty()) return std::nullopt;
  return result;
}

void GTCPMessageQueue::PopAllMessages(MessageList& result) {
  const bool keepAlive = MoveAll(_messageQueue2, result);
  const bool ordinary = MoveAll(_messageQueue, result);
  if (keepAlive || ordinary) Taken();
}

void GTCPMessageQueue::clear() {
  // Messages are destroyed when this list goes out of scope, outside both locks.
  MessageList dropped;
  PopAllMessages(dropped);
}

QueueBacklog GTCPMessageQueue::backlog() const {
  return QueueBacklog{_messageQueue.count.load() + _messageQueue2.count.load(),
                      _messageQueue.bytes.load() + _messageQueue2.bytes.load()};
}

}  // namespace Net
