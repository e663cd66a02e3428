#pragma once
// The message base every queue and network carries, and the rule that names a message by its two ids.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Net {

// What a message writes itself into before it is framed.
using MemoryStream = std::vector<uint8_t>;

class GTCPMessage : public std::enable_shared_from_this<GTCPMessage> {
 public:
  virtual ~GTCPMessage() = default;

  uint16_t msgId() const { return _msgId; }
  void set_msgId(uint16_t value) { _msgId = value; }
  uint16_t msgcId() const { return _msgcId; }
  void set_msgcId(uint16_t value) { _msgcId = value; }
  uint16_t TokenID() const { return _tokenID; }
  void set_TokenID(uint16_t value) { _tokenID = value; }
  int32_t msgKey() const { return _msgKey; }
  void set_msgKey(int32_t value) { _msgKey = value; }

  // Fills the message from `stream`; returns the message that was read.
  virtual std::shared_ptr<GTCPMessage> readFromStream(std::span<const uint8_t> stream) = 0;
  // Appends the message's payload to `stream`.
  virtual void writeToStream(MemoryStream& stream) = 0;
  virtual bool isKeepAliveMessage() const { return false; }
  // The bytes of its body, for the queues' accounting.
  virtual size_t bodySize() const { return 0; }

 protected:
  uint16_t _msgId = 0;
  uint16_t _msgcId = 0;
  uint16_t _tokenID = 0;
  int32_t _msgKey = 0;
};

class regHelper {
 public:
  // msgId << 16 | msgcId as a signed 32-bit value: main ids from 0x8000 give negative keys.
  static constexpr int32_t getMsgKey(uint16_t msgId, uint16_t msgcId) {
    return static_cast<int32_t>((static_cast<uint32_t>(msgId) << 16) | msgcId);
  }
};

}  // namespace Net
