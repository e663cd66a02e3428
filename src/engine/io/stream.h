#pragma once
// The class library's readable byte streams, as the scripts and native helpers hand them around: a
// stream base over std::istream, a memory stream over bytes, and a binary reader on a stream.

#include <cstdint>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

class Stream {
 public:
  virtual ~Stream() = default;
  virtual std::istream& istream() = 0;
  virtual int64_t Length() = 0;
  int64_t Position();
  // Throws std::out_of_range for a position outside [0, Length].
  void set_Position(int64_t position);
};

class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(const std::vector<uint8_t>& bytes);
  std::istream& istream() override { return stream_; }
  int64_t Length() override { return static_cast<int64_t>(size_); }
  std::vector<uint8_t> ToArray() const;

 private:
  std::istringstream stream_;
  size_t size_ = 0;
};

class BinaryReader {
 public:
  // Throws std::invalid_argument for no stream.
  explicit BinaryReader(std::shared_ptr<Stream> stream);
  const std::shared_ptr<Stream>& BaseStream() const { return stream_; }
  std::istream& istream() { return stream_->istream(); }

 private:
  std::shared_ptr<Stream> stream_;
};

}  // namespace engine
