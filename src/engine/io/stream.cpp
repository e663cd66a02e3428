/*
 * Moves raw bytes and little-endian numbers through a Stream that has one position for reading and
 * writing. That position is the read position of the underlying std::istream, so a reader and a
 * writer on the same Stream each carry on where the other stopped. Numbers pass through
 * ReadLittleEndian and WriteLittleEndian, which build and split them byte by byte and so don't
 * depend on the machine's byte order. Readers and writers share ownership of the stream and keep
 * it alive.
 */
#include "engine/io/stream.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace engine {

// A read that ran into the end leaves failbit set, and tellg would then answer -1, so the end and
// fail flags are cleared first. badbit is kept; tellg fails in that case and the length is
// reported instead.
int64_t Stream::Position() {
  std::istream& in = istream();
  in.clear(in.rdstate() & ~std::ios::failbit & ~std::ios::eofbit);
  const auto position = in.tellg();
  return position < 0 ? Length() : static_cast<int64_t>(position);
}

void Stream::set_Position(int64_t position) {
  // Length itself is allowed: it is the end, where the next write appends.
  if (position < 0 || position > Length()) throw std::out_of_range("the position lies outside the stream");
  std::istream& in = istream();
  in.clear();
  in.seekg(position);
}

void Stream::Write(const uint8_t*, size_t) { throw std::logic_error("the stream cannot be written"); }

MemoryStream::MemoryStream() : stream_(std::ios::in | std::ios::out | std::ios::binary) {}

// The position starts at 0, so a first Write overwrites the given bytes instead of appending to
// them.
MemoryStream::MemoryStream(const std::vector<uint8_t>& bytes)
    : stream_(std::string(bytes.begin(), bytes.end()), std::ios::in | std::ios::out | std::ios::binary),
      size_(bytes.size()) {}

// Reads and writes share one position: the write starts where the next read would.
void MemoryStream::Write(const uint8_t* bytes, size_t count) {
  const int64_t at = Position();
  // seekp and write do nothing on a failed stream, so leftover flags must go before them.
  stream_.clear();
  stream_.seekp(at);
  stream_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
  // Overwriting inside the stream keeps its length: with 10 bytes, writing 4 at 2 leaves 10, while
  // writing 4 at 8 gives 12.
  size_ = std::max(size_, static_cast<size_t>(at) + count);
  stream_.seekg(at + static_cast<int64_t>(count));
}

std::vector<uint8_t> MemoryStream::ToArray() const {
  const std::string text = stream_.str();
  return std::vector<uint8_t>(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(size_, text.size())));
}

BinaryReader::BinaryReader(std::shared_ptr<Stream> stream) : stream_(std::move(stream)) {
  if (!stream_) throw std::invalid_argument("a binary reader needs a stream");
}

uint8_t BinaryReader::ReadByte() { return static_cast<uint8_t>(ReadLittleEndian(1)); }

std::vector<uint8_t> BinaryReader::ReadBytes(int32_t count) {
  if (count < 0) throw std::out_of_range("a byte count below 0");
  const int64_t left = stream_->Length() - stream_->Position();
  // Asking for more than is left is no error here: 4 asked with 1 left gives 1 byte. Position has
  // also cleared the flags of an earlier short read, so the read below can proceed.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::min<int64_t>(count, left)));
  istream().read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(istream().gcount()));
  return bytes;
}

int32_t BinaryReader::ReadInt32() { return static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian(4))); }
int64_t BinaryReader::ReadInt64() { return static_cast<int64_t>(ReadLittleEndian(8)); }
float BinaryReader::ReadSingle() { return std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(4))); }
double BinaryReader::ReadDouble() { return std::bit_cast<double>(ReadLittleEndian(8)); }

uint64_t BinaryReader::ReadLittleEndian(size_t size) {
  uint8_t bytes[8] = {};
  istream().read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size));
  // A short read has already used up the remaining bytes, so after this throw the stream stands at
  // its end.
  if (static_cast<size_t>(istream().gcount()) != size) throw std::out_of_range("the stream ended before the value");
  uint64_t value = 0;
  // The highest byte comes last in the stream, so the loop runs backwards: FE FF FF FF gives
  // 0xFFFFFFFE, which ReadInt32 turns into -2.
  for (size_t i = size; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

BinaryWriter::BinaryWriter(std::shared_ptr<Stream> stream) : stream_(std::move(stream)) {
  if (!stream_) throw std::invalid_argument("a binary writer needs a stream");
  // Refuses a read-only stream at construction, before the first Write could throw.
  if (!stream_->CanWrite()) throw std::invalid_argument("a binary writer needs a stream that can be written");
}

void BinaryWriter::WriteInt32(int32_t value) { WriteLittleEndian(static_cast<uint32_t>(value), 4); }
void BinaryWriter::WriteInt64(int64_t value) { WriteLittleEndian(static_cast<uint64_t>(value), 8); }
void BinaryWriter::WriteSingle(float value) { WriteLittleEndian(std::bit_cast<uint32_t>(value), 4); }
void BinaryWriter::WriteDouble(double value) { WriteLittleEndian(std::bit_cast<uint64_t>(value), 8); }

void BinaryWriter::WriteLittleEndian(uint64_t value, size_t size) {
  uint8_t bytes[8];
  // The lowest byte goes first, and size must not exceed the 8 bytes of the buffer.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  stream_->Write(bytes, size);
}

}  // namespace engine
