#pragma once
// The two message kinds that cross between the scripts and the servers: a received body and an encoded
// body to send. Bodies are shared byte arrays because scripts keep handles to them.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "client/net/gtcp_message.h"

namespace Net {

using ByteArray = std::shared_ptr<std::vector<uint8_t>>;

class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A server's body, unchanged. Its ids and token stay 0; only the key names it.
class LuaMessageRecv : public GTCPMessage {
 public:
  ByteArray buffer;

  LuaMessageRecv() = default;
  // The message for a frame's body: key from both ids, a copy of the body.
  static std::shared_ptr<LuaMessageRecv> FromBody(uint16_t mainCmdId, uint16_t subCmdId, std::span<const uint8_t> body);

  std::shared_ptr<GTCPMessage> readFromStream(std::span<const uint8_t> stream) override;
  void writeToStream(MemoryStream& stream) override;
  size_t bodySize() const override { return buffer ? buffer->size() : 0; }
};

// A script's encoded payload; the array is the script's own, not a copy.
class LuaMessageSend : public GTCPMessage {
 public:
  ByteArray msg_reg_client;

  std::shared_ptr<GTCPMessage> readFromStream(std::span<const uint8_t> stream) override;
  void writeToStream(MemoryStream& stream) override;
  size_t bodySize() const override { return msg_reg_client ? msg_reg_client->size() : 0; }
};

}  // namespace Net
