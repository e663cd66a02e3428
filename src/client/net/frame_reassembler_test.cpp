#include "client/net/frame_reassembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/net/protocol_test_server.h"

namespace Net {
namespace {

using testing::Bytes;
using testing::ServerFrame;

class Collect : public FrameSink {
 public:
  std::vector<Bytes> frames;
  void onFrame(const uint8_t* frame, size_t length) override { frames.emplace_back(frame, frame + length); }
};

// Feeds `stream` as reads of the given sizes (the last read takes the rest).
std::vector<Bytes> FeedInReads(FrameReassembler& r, const Bytes& stream, std::vector<size_t> reads) {
  Collect sink;
  size_t at = 0;
  for (size_t size : reads) {
    size = std::min(size, stream.size() - at);
    r.Feed(stream.data() + at, size, sink);
    at += size;
  }
  if (at < stream.size()) r.Feed(stream.data() + at, stream.size() - at, sink);
  return sink.frames;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(FrameReassembler, OneReadOneFrameWithJunkHeaderFields) {
  const Bytes wire{0x07, 0x09, 0x03, 0x00, 0x0A, 0x00, 0x0B, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC};
  FrameReassembler r;
  auto frames = FeedInReads(r, wire, {wire.size()});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], wire);
  EXPECT_EQ(r.carried(), 0u);
}

// Three frames (one with an empty body) cut into two reads at every byte position, and into three reads
// at every pair of positions: the frames come out whole, in order, and nothing is left over.
TEST(FrameReassembler, EverySplitPositionGivesTheSameFrames) {
  const Bytes a = ServerFrame(1, 2, {1, 2, 3, 4, 5, 6, 7});
  const Bytes b = ServerFrame(3, 4, {});
  const Bytes c = ServerFrame(5, 6, Bytes(23, 0x5A));
  const Bytes stream = Concat({a, b, c});
  const std::vector<Bytes> expected{a, b, c};
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    FrameReassembler r;
    EXPECT_EQ(FeedInReads(r, stream, {cut}), expected) << "cut " << cut;
    EXPECT_EQ(r.carried(), 0u);
    for (size_t second = 0; cut + second <= stream.size(); ++second) {
      FrameReassembler r3;
      ASSERT_EQ(FeedInReads(r3, stream, {cut, second}), expected) << "cuts " << cut << "+" << second;
    }
  }
}

TEST(FrameReassembler, HeaderInThreeReadsOfThreeFourAndTheRest) {
  const Bytes a = ServerFrame(9, 9, Bytes(40, 1));
  FrameReassembler r;
  EXPECT_EQ(FeedInReads(r, a, {3, 4}), std::vector<Bytes>{a});
}

TEST(FrameReassembler, ManyFramesInOneReadAndATailCarried) {
  Bytes stream;
  std::vector<Bytes> expected;
  for (uint16_t i = 0; i < 500; ++i) {
    expected.push_back(ServerFrame(i, static_cast<uint16_t>(i * 3), Bytes(i % 90, static_cast<uint8_t>(i))));
    stream.insert(stream.end(), expected.back().begin(), expected.back().end());
  }
  const Bytes tail = ServerFrame(7, 7, Bytes(100, 7));
  stream.insert(stream.end(), tail.begin(), tail.begin() + 50);
  ASSERT_LE(stream.size(), kFrameBufferSize);
  FrameReassembler r;
  Collect sink;
  r.Feed(stream.data(), stream.size(), sink);
  EXPECT_EQ(sink.frames, expected);
  EXPECT_EQ(r.carried(), 50u);
  r.Feed(tail.data() + 50, tail.size() - 50, sink);
  EXPECT_EQ(sink.frames.back(), tail);
}

// wPacketSize 51190 is the longest frame; 51191 fails once the collected bytes pass 51200.
TEST(FrameReassembler, SizeLimitAtTheBufferLength) {
  for (size_t firstRead : {size_t{3}, size_t{10}, size_t{4000}, size_t{51200}}) {
    const Bytes largest = ServerFrame(1, 1, Bytes(51190, 0x11));
    FrameReassembler ok;
    EXPECT_EQ(FeedInReads(ok, largest, {firstRead}), std::vector<Bytes>{largest}) << firstRead;

    const Bytes tooLarge = ServerFrame(1, 1, Bytes(51191, 0x22));
    FrameReassembler bad;
    Collect sink;
    const size_t first = std::min(firstRead, kFrameBufferSize);
    bad.Feed(tooLarge.data(), first, sink);
    const size_t rest = tooLarge.size() - first;
    EXPECT_THROW(bad.Feed(tooLarge.data() + first, std::min(rest, kFrameBufferSize), sink), ReceiveFailure) << firstRead;
    EXPECT_TRUE(sink.frames.empty());
  }
}

// Sizes from 65526 wrap the 16-bit frame size below 10: the frame fails as soon as its header is in,
// whether the header arrives whole or in pieces.
TEST(FrameReassembler, WrappingSizesFailWhenTheHeaderIsComplete) {
  for (uint32_t size = 65526; size <= 65535; ++size) {
    const Bytes header = ServerFrame(2, 2, {}, static_cast<uint16_t>(size));
    for (size_t cut : {size_t{0}, size_t{4}, size_t{9}}) {
      FrameReassembler r;
      Collect sink;
      if (cut > 0) r.Feed(header.data(), cut, sink);
      EXPECT_THROW(r.Feed(header.data() + cut, header.size() - cut, sink), ReceiveFailure) << size << " cut " << cut;
    }
  }
}

// A header piece followed by a read that nearly fills the buffer: a frame that cannot fit must fail
// here, not drop the bytes that did not fit into the carry buffer.
TEST(FrameReassembler, OverlongReadAfterHeaderPieceFailsInsteadOfDroppingBytes) {
  const Bytes frame = ServerFrame(1, 1, Bytes(60000, 0x33));
  FrameReassembler r;
  Collect sink;
  r.Feed(frame.data(), 3, sink);
  EXPECT_THROW(r.Feed(frame.data() + 3, kFrameBufferSize, sink), ReceiveFailure);
}

// The same situation with a frame that does fit: it is delivered and the rest of the read is scanned.
TEST(FrameReassembler, NearlyFullReadAfterHeaderPieceKeepsScanning) {
  const Bytes big = ServerFrame(1, 1, Bytes(51000, 0x44));
  const Bytes small = ServerFrame(2, 2, Bytes(150, 0x55));
  const Bytes stream = Concat({big, small});
  FrameReassembler r;
  EXPECT_EQ(FeedInReads(r, stream, {5, kFrameBufferSize}), (std::vector<Bytes>{big, small}));
}

}  // namespace
}  // namespace Net
