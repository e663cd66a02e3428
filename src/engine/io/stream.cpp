#include "engine/io/stream.h"

#include <stdexcept>

namespace engine {

int64_t Stream::Position() {
  std::istream& in = istream();
  in.clear(in.rdstate() & ~std::ios::failbit & ~std::ios::eofbit);
  const auto position = in.tellg();
  return position < 0 ? Length() : static_cast<int64_t>(position);
}

void Stream::set_Position(int64_t position) {
  if (position < 0 || position > Length()) throw std::out_of_range("the position lies outside the stream");
  std::istream& in = istream();
  in.clear();
  in.seekg(position);
}

MemoryStream::MemoryStream(const std::vector<uint8_t>& bytes)
    : stream_(std::string(bytes.begin(), bytes.end()), std::ios::binary), size_(bytes.size()) {}

std::vector<uint8_t> MemoryStream::ToArray() const {
  const std::string& text = stream_.str();
  return std::vector<uint8_t>(text.begin(), text.end());
}

BinaryReader::BinaryReader(std::shared_ptr<Stream> stream) : stream_(std::move(stream)) {
  if (!stream_) throw std::invalid_argument("a binary reader needs a stream");
}

}  // namespace engine
