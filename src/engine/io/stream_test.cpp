/*
 * Checks that a writer and a reader on one MemoryStream share its position, that writing past the
 * end grows it, and how reads behave once the data runs out.
 */
#include "engine/io/stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

TEST(StreamTest, AWriterAndAReaderShareTheMemoryStreamsPosition) {
  auto stream = std::make_shared<MemoryStream>(std::vector<uint8_t>{9, 9, 9, 9, 9, 9});
  BinaryWriter writer(stream);
  stream->set_Position(2);
  writer.WriteInt32(-2);  // overwrites bytes 2..5 in little-endian order
  writer.WriteSingle(1.5f);  // and grows the stream past its end
  // Of the 6 starting bytes the integer replaces 2 to 5; the float then adds 6 to 9.
  EXPECT_EQ(stream->Length(), 10);
  EXPECT_EQ(stream->ToArray()[2], 0xFE);
  stream->set_Position(0);
  BinaryReader reader(stream);
  EXPECT_EQ(reader.ReadByte(), 9);
  EXPECT_EQ(reader.ReadByte(), 9);
  EXPECT_EQ(reader.ReadInt32(), -2);
  EXPECT_FLOAT_EQ(reader.ReadSingle(), 1.5f);
  EXPECT_THROW(reader.ReadInt32(), std::out_of_range);
  // At the end a number throws, but ReadBytes returns what is left, here nothing.
  EXPECT_EQ(reader.ReadBytes(4).size(), 0u);
}

}  // namespace
}  // namespace engine
