#pragma once
// The class library's byte streams, as the scripts and native helpers hand them around: a stream base over
// std::istream, a memory stream over bytes that can also be written, and binary readers and writers on a
// stream (little-endian numbers).

#include <cstdint>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/remoting_object.h"

namespace engine {

class Stream : public RemotingObject {
 public:
  virtual std::istream& istream() = 0;
  virtual int64_t Length() = 0;
  int64_t Position();
  // Throws std::out_of_range for a position outside [0, Length].
  void set_Position(int64_t position);
  virtual bool CanWrite() const { return false; }
  // Writes at the position and moves it past the bytes; throws std::logic_error on a read-only stream.
  virtual void Write(const uint8_t* bytes, size_t count);
};

class MemoryStream final : public Stream {
 public:
  MemoryStream();
  explicit MemoryStream(const std::vector<uint8_t>& bytes);
  std::istream& istream() override { return stream_; }
  int64_t Length() override { return static_cast<int64_t>(size_); }
  bool CanWrite() const override { return true; }
  void Write(const uint8_t* bytes, size_t count) override;
  std::vector<uint8_t> ToArray() const;

 private:
  std::stringstream stream_;
  size_t size_ = 0;
};

class BinaryReader {
 public:
  // Throws std::invalid_argument for no stream.
  explicit BinaryReader(std::shared_ptr<Stream> stream);
  const std::shared_ptr<Stream>& BaseStream() const { return stream_; }
  std::istream& istream() { return stream_->istream(); }

  // Each throws std::out_of_range when the stream ends first.
  uint8_t ReadByte();
  std::vector<uint8_t> ReadBytes(int32_t count);
  bool ReadBoolean() { return ReadByte() != 0; }
  int32_t ReadInt32();
  int64_t ReadInt64();
  float ReadSingle();
  double ReadDouble();

 private:
  uint64_t ReadLittleEndian(size_t size);
  std::shared_ptr<Stream> stream_;
};

class BinaryWriter {
 public:
  // Throws std::invalid_argument for no stream or one that cannot be written.
  explicit BinaryWriter(std::shared_ptr<Stream> stream);
  const std::shared_ptr<Stream>& BaseStream() const { return stream_; }

  void Write(const std::vector<uint8_t>& bytes) { stream_->Write(bytes.data(), bytes.size()); }
  void WriteByte(uint8_t value) { stream_->Write(&value, 1); }
  void WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
  void WriteInt32(int32_t value);
  void WriteInt64(int64_t value);
  void WriteSingle(float value);
  void WriteDouble(double value);

 private:
  void WriteLittleEndian(uint64_t value, size_t size);
  std::shared_ptr<Stream> stream_;
};

}  // namespace engine
