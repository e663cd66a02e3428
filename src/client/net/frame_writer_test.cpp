/*
 * Checks the exact bytes of a small frame and the payload sizes around the limit.
 */
#include "client/net/frame_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/net/tcp_head.h"

namespace Net {
namespace {

// The version 10100 is 0x2774, seen low byte first as 0x74, 0x27 at the end of the expected
// header.
const FrameSettings kSettings{10100, hx::ScramblerConstants{7, 5, 3}};

TEST(FrameWriter, TwoBytePayloadGoesOutAsFourteenBytesWithClearHeader) {
  std::vector<uint8_t> out(kFrameBufferSize);
  const std::vector<uint8_t> payload{0xDE, 0xAD};
  const size_t n = FrameWriter::Build(out, 5, 7, 0x0102, payload, kSettings);
  ASSERT_EQ(n, 14u);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 10),
            (std::vector<uint8_t>{0x00, 0x01, 0x04, 0x00, 0x05, 0x00, 0x07, 0x00, 0x74, 0x27}));

  std::vector<uint8_t> body(out.begin() + 10, out.begin() + 14);
  const std::vector<uint8_t> clear{0x02, 0x01, 0xDE, 0xAD};
  EXPECT_NE(body, clear);
  // Applying the scrambler a second time must give back the token, low byte first, and the
  // payload.
  hx::DataScrambler::Apply(body, kSettings.scrambler);
  EXPECT_EQ(body, clear);

  // A second build with the same input must match byte for byte, so no scrambler state may carry
  // over between frames.
  std::vector<uint8_t> again(kFrameBufferSize);
  FrameWriter::Build(again, 5, 7, 0x0102, payload, kSettings);
  EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + 14), std::vector<uint8_t>(out.begin(), out.begin() + 14));
}

TEST(FrameWriter, PayloadLimits) {
  std::vector<uint8_t> out(kFrameBufferSize);
  struct Case {
    size_t payload;
    size_t frame;  // 0: refused
  };
  // 51188 + 12 fills the buffer exactly and 51189 is one too many. 70000 would wrap in the 16-bit
  // size field if it were not refused.
  for (const Case& c : {Case{0, 12}, Case{51188, 51200}, Case{51189, 0}, Case{70000, 0}}) {
    std::vector<uint8_t> payload(c.payload, 0x42);
    if (c.frame == 0) {
      std::fill(out.begin(), out.end(), 0xEE);
      EXPECT_THROW(FrameWriter::Build(out, 1, 1, 1, payload, kSettings), SendFailure) << c.payload;
      EXPECT_EQ(out[0], 0xEE) << "nothing written for a refused payload";
    } else {
      EXPECT_EQ(FrameWriter::Build(out, 1, 1, 1, payload, kSettings), c.frame);
      EXPECT_EQ(TcpHead::Parse(out.data()).wPacketSize, c.payload + 2);
    }
  }
}

}  // namespace
}  // namespace Net
