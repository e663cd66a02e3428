#pragma once
// Builds one outgoing frame: header in clear, then token and payload scrambled with the key stream that
// the servers share.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "client/core/crypto/data_scrambler.h"

namespace Net {

class SendFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What every frame of one connection carries besides the message.
struct FrameSettings {
  uint16_t msgVersion = 0;
  hx::ScramblerConstants scrambler;
};

class FrameWriter {
 public:
  // Writes the frame for `payload` to the start of `out` (51200 bytes) and returns its length
  // (payload + 12). Throws SendFailure when the payload is over 51188 bytes; nothing is written then.
  static size_t Build(std::span<uint8_t> out, uint16_t msgId, uint16_t msgcId, uint16_t token,
                      std::span<const uint8_t> payload, const FrameSettings& settings);

  // The keyless scrambler over iLen bytes from index; applied twice it restores the bytes.
  static void SetDataPwd(std::span<uint8_t> pBuf, size_t index, size_t iLen, const hx::ScramblerConstants& constants);
};

}  // namespace Net
