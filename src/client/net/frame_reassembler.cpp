/*
 * Finishes the carried frame first, then scans the rest of the read in place and keeps an
 * incomplete tail for the next Feed. With a whole header carried, just the missing bytes are
 * copied; with a partial header the size is still unknown, so as much of the read as fits is
 * copied.
 */
#include "client/net/frame_reassembler.h"

#include <cstring>
#include <string>

namespace Net {

void FrameReassembler::Append(const uint8_t* data, size_t count) {
  // Checked before the copy, so an oversized frame fails here instead of writing past the buffer.
  if (carried_ + count > carry_.size()) {
    throw ReceiveFailure("frame larger than " + std::to_string(carry_.size()) + " bytes");
  }
  std::memcpy(carry_.data() + carried_, data, count);
  carried_ += count;
}

void FrameReassembler::Deliver(const uint8_t* frame, size_t length, FrameSink& sink) {
  // A size field of 65526 wraps the frame size to 0; without this throw the scan in Feed would
  // never advance.
  if (length < kFrameHeadSize) {
    throw ReceiveFailure("frame of " + std::to_string(length) + " bytes is shorter than its header");
  }
  sink.onFrame(frame, length);
}

void FrameReassembler::Keep(const uint8_t* data, size_t count) {
  std::memmove(carry_.data(), data, count);
  carried_ = count;
}

void FrameReassembler::Feed(const uint8_t* data, size_t n, FrameSink& sink) {
  if (n > carry_.size()) throw ReceiveFailure("read longer than the receive buffer");
  size_t i = 0;

  if (carried_ >= kFrameHeadSize) {
    // The carried frame's header is complete: this read continues its body.
    const size_t size = TcpHead::FrameSize(carry_.data());
    if (carried_ + n < size) {
      Append(data, n);
      return;
    }
    if (size < carried_) {
      throw ReceiveFailure(" index = size - _receiveTokenSize [index < 0] [size=" + std::to_string(size) +
                           "] [_receiveTokenSize=" + std::to_string(carried_) + "]");
    }
    const size_t k = size - carried_;
    Append(data, k);
    carried_ = 0;
    Deliver(carry_.data(), size, sink);
    i = k;
  } else if (carried_ > 0) {
    // Only part of a header is carried.
    const size_t before = carried_;
    const size_t k = before + n <= carry_.size() ? n : carry_.size() - before;
    Append(data, k);
    bool delivered = false;
    if (carried_ >= kFrameHeadSize) {
      const size_t size = TcpHead::FrameSize(carry_.data());
      if (carried_ >= size) {
        carried_ = 0;
        Deliver(carry_.data(), size, sink);
        // Bytes copied beyond the frame are scanned again from the read. With 4 bytes carried, a
        // read of 20 and a frame of 15, i becomes 11 and 9 bytes remain. Deliver has already
        // thrown for a size below 10, so the subtraction cannot wrap.
        i = size - before;
        delivered = true;
      }
    }
    if (!delivered) {
      // Bytes that did not fit would be lost without a word: the frame cannot fit the buffer at all.
      if (k < n) throw ReceiveFailure("frame larger than " + std::to_string(carry_.size()) + " bytes");
      return;
    }
  }

  while (i < n) {
    const size_t rest = n - i;
    if (rest < kFrameHeadSize) {
      Keep(data + i, rest);
      return;
    }
    const size_t size = TcpHead::FrameSize(data + i);
    if (i + size > n) {
      Keep(data + i, rest);
      return;
    }
    Deliver(data + i, size, sink);
    i += size;
  }
}

}  // namespace Net
