#pragma once
// Cuts the byte stream of one connection into frames: a 10-byte header and wPacketSize bytes. The start
// of a frame whose rest has not arrived waits in a 51200-byte carry buffer; complete frames are handed
// out in place (from the read buffer or the carry buffer) and their bytes must be copied by the sink.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "client/net/tcp_head.h"

namespace Net {

class ReceiveFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // One complete frame, header included; the bytes are only valid during the call.
  virtual void onFrame(const uint8_t* frame, size_t length) = 0;
};

class FrameReassembler {
 public:
  FrameReassembler() : carry_(kFrameBufferSize) {}

  // Takes one read of `length` bytes (at most 51200) and delivers every frame it completes, in order.
  // Throws ReceiveFailure for a frame that outgrows the carry buffer or is shorter than its header; the
  // reassembler is then unusable until Reset.
  void Feed(const uint8_t* data, size_t length, FrameSink& sink);

  // Bytes of an unfinished frame held back (the carry count).
  size_t carried() const { return carried_; }
  void Reset() { carried_ = 0; }

 private:
  void Append(const uint8_t* data, size_t count);
  static void Deliver(const uint8_t* frame, size_t length, FrameSink& sink);
  void Keep(const uint8_t* data, size_t count);

  std::vector<uint8_t> carry_;
  size_t carried_ = 0;
};

}  // namespace Net
