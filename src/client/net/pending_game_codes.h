#pragma once
// The four pending queues of connection codes behind one lock. Producers on any thread append; the
// game object's update moves each queue, in order, onto the end of its own list on the main thread and
// calls the scripts after the lock is released.

#include <cstdint>
#include <mutex>
#include <vector>

#include "client/net/game_code_sink.h"

namespace Varlin::Q9 {

class PendingGameCodes final : public GameCodeSink {
 public:
  void OnConnectGameServerSucceed(TCPCONNECT_HINT eConnectType) override { Push(hints_, static_cast<int32_t>(eConnectType)); }
  void onLoginTCPConnectError(Net::TCPCONNECT_ERROR code) override { Push(login_, static_cast<int32_t>(code)); }
  void onGameTCPConnectError(Net::TCPCONNECT_ERROR code) override { Push(game_, static_cast<int32_t>(code)); }
  void onChatTCPConnectError(Net::TCPCONNECT_ERROR code) override { Push(chat_, static_cast<int32_t>(code)); }

  // Each appends the pending codes to `list` and leaves its queue empty.
  void TakeHints(std::vector<int32_t>& list) { Take(hints_, list); }
  void TakeLoginErrors(std::vector<int32_t>& list) { Take(login_, list); }
  void TakeGameErrors(std::vector<int32_t>& list) { Take(game_, list); }
  void TakeChatErrors(std::vector<int32_t>& list) { Take(chat_, list); }

 private:
  void Push(std::vector<int32_t>& queue, int32_t code) {
    std::lock_guard lock(mutex_);
    queue.push_back(code);
  }
  void Take(std::vector<int32_t>& queue, std::vector<int32_t>& list) {
    std::lock_guard lock(mutex_);
    list.insert(list.end(), queue.begin(), queue.end());
    queue.clear();
  }

  std::mutex mutex_;
  std::vector<int32_t> hints_;
  std::vector<int32_t> login_;
  std::vector<int32_t> game_;
  std::vector<int32_t> chat_;
};

}  // namespace Varlin::Q9
