// Fuzz target for the frame reassembler: the input is cut into reads of fuzzer-chosen sizes and fed in.
// A reference parser over the whole stream says which frames must come out; the reassembler may stop
// with a receive failure only at a frame that cannot be valid.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/net/frame_reassembler.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Collect : public Net::FrameSink {
 public:
  std::vector<Bytes> frames;
  void onFrame(const uint8_t* frame, size_t length) override { frames.emplace_back(frame, frame + length); }
};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<size_t> reads;
  const size_t cuts = input.ConsumeIntegralInRange<size_t>(1, 64);
  for (size_t i = 0; i < cuts; ++i) reads.push_back(input.ConsumeIntegralInRange<size_t>(1, Net::kFrameBufferSize));
  const Bytes stream = input.ConsumeRemainingBytes<uint8_t>();

  // Reference: complete valid frames in order, then whether a bad header stops the stream.
  std::vector<Bytes> expected;
  bool badFrame = false;
  size_t at = 0;
  while (stream.size() - at >= Net::kFrameHeadSize) {
    const size_t frameSize = Net::TcpHead::FrameSize(stream.data() + at);
    if (frameSize < Net::kFrameHeadSize || frameSize > Net::kFrameBufferSize) {
      badFrame = true;
      break;
    }
    if (stream.size() - at < frameSize) break;
    expected.emplace_back(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + frameSize));
    at += frameSize;
  }

  Net::FrameReassembler reassembler;
  Collect sink;
  bool failed = false;
  size_t fed = 0;
  for (size_t i = 0; fed < stream.size() && !failed; ++i) {
    const size_t n = std::min(reads[i % reads.size()], stream.size() - fed);
    try {
      reassembler.Feed(stream.data() + fed, n, sink);
    } catch (const Net::ReceiveFailure&) {
      failed = true;
    }
    fed += n;
  }

  // Whatever came out is the reference's frames, in order.
  Check(sink.frames.size() <= expected.size());
  for (size_t i = 0; i < sink.frames.size(); ++i) Check(sink.frames[i] == expected[i]);
  if (failed) {
    Check(badFrame && sink.frames.size() == expected.size());
  } else {
    Check(sink.frames.size() == expected.size());
    Check(reassembler.carried() == stream.size() - at);
    // A header that wraps below 10 bytes fails as soon as it is complete.
    if (badFrame) Check(Net::TcpHead::FrameSize(stream.data() + at) > Net::kFrameBufferSize);
  }
  return 0;
}
