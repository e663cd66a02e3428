#pragma once
// The 10-byte little-endian frame header and the frame limits. Parsing allocates nothing.

#include <cstddef>
#include <cstdint>

namespace Net {

inline constexpr size_t kFrameHeadSize = 10;
// Every buffer of a connection and every read request is this long.
inline constexpr size_t kFrameBufferSize = 51200;
// Header, token, payload: the longest payload that fits one buffer.
inline constexpr size_t kMaxSendPayload = kFrameBufferSize - kFrameHeadSize - 2;
// What the send thread gathers into one write: several frames of one pass.
inline constexpr size_t kSendBatchBytes = 4 * kFrameBufferSize;

struct TcpHead {
  uint8_t cbDataKind = 0;
  uint8_t cbCheckCode = 0;
  uint16_t wPacketSize = 0;
  uint16_t wMainCmdID = 0;
  uint16_t wSubCmdID = 0;
  uint16_t wPacketVer = 0;

  static uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
  static void WriteU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
  }

  static TcpHead Parse(const uint8_t* p) {
    return TcpHead{p[0], p[1], ReadU16(p + 2), ReadU16(p + 4), ReadU16(p + 6), ReadU16(p + 8)};
  }
  void Write(uint8_t* p) const {
    p[0] = cbDataKind;
    p[1] = cbCheckCode;
    WriteU16(p + 2, wPacketSize);
    WriteU16(p + 4, wMainCmdID);
    WriteU16(p + 6, wSubCmdID);
    WriteU16(p + 8, wPacketVer);
  }
  // Header plus body, computed in 16 bits as the servers do: sizes from 65526 up wrap below 10.
  static uint16_t FrameSize(const uint8_t* p) { return static_cast<uint16_t>(ReadU16(p + 2) + kFrameHeadSize); }
};

}  // namespace Net
