/*
 * Converts path files between bytes and PathFile, and handles their names and their writing to
 * disk. Decode pulls fields through a bounds-checked ByteReader in exactly the order Encode pushes
 * them through ByteWriter, so a change to one needs the same change in the other. Read adds file
 * access and puts the path into error messages. Bytes are assembled by shifts, so the format
 * doesn't depend on the machine's byte order.
 */
#include "client/ui/curves/path_file.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/prefs/atomic_file.h"
#include "engine/text/decimal.h"

namespace curves {

namespace {

constexpr std::string_view kExtension = ".dat";
constexpr size_t kIdLength = 5;

// Keeps position_ <= bytes_.size(), which is why the subtractions below can't wrap round. It only
// views the bytes, so their owner must outlive it.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  int32_t Int32() { return static_cast<int32_t>(Uint32()); }
  float Float() { return std::bit_cast<float>(Uint32()); }
  // Any non-zero byte reads as true, while ByteWriter writes 1, so decoding and encoding again can
  // change such a byte.
  bool Bool() { return Take(1)[0] != 0; }
  // A count of items of `itemSize` bytes, checked against what is left before anything is allocated.
  size_t Count(size_t itemSize) {
    const int32_t count = Int32();
    if (count < 0) throw PathFileError("negative count in a path file");
    // Dividing what is left avoids the overflow that count * itemSize could have. With 20 bytes
    // left and 8-byte points, a count of 2 passes and 3 throws.
    if (static_cast<size_t>(count) > (bytes_.size() - position_) / itemSize) throw PathFileError("path file too short");
    return static_cast<size_t>(count);
  }
  bool AtEnd() const { return position_ == bytes_.size(); }

 private:
  uint32_t Uint32() {
    const auto b = Take(4);
    // Low byte first: 42 27 00 00 in hexadecimal gives 0x2742, which is 10050.
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  }
  std::span<const uint8_t> Take(size_t n) {
    if (bytes_.size() - position_ < n) throw PathFileError("path file too short");
    auto part = bytes_.subspan(position_, n);
    position_ += n;
    return part;
  }

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

// The tangents come before time and value, unlike the argument order of the Keyframe constructor.
// ReadKeys relies on this order and on 16 bytes a key.
void WriteCurve(ByteWriter& out, const PathPart& part) {
  out.Int32(static_cast<int32_t>(part.keys.size()));
  for (const auto& key : part.keys) {
    out.Float(key.inTangent);
    out.Float(key.outTangent);
    out.Float(key.time);
    out.Float(key.value);
  }
}

std::vector<engine::Keyframe> ReadKeys(ByteReader& in) {
  std::vector<engine::Keyframe> keys(in.Count(16));
  for (auto& key : keys) {
    key.inTangent = in.Float();
    key.outTangent = in.Float();
    key.time = in.Float();
    key.value = in.Float();
  }
  return keys;
}

std::vector<engine::Vector2> ReadPoints(ByteReader& in) {
  std::vector<engine::Vector2> points(in.Count(8));
  for (auto& point : points) {
    point.x = in.Float();
    point.y = in.Float();
  }
  return points;
}

}  // namespace

void ByteWriter::Int32(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
}

// Stores the bit pattern, so negative zero and infinities come back unchanged.
void ByteWriter::Float(float value) { Int32(std::bit_cast<int32_t>(value)); }

void ByteWriter::Points(const std::vector<engine::Vector2>& points) {
  Int32(static_cast<int32_t>(points.size()));
  for (const auto& p : points) {
    Float(p.x);
    Float(p.y);
  }
}

// An empty one-part file takes 11 bytes: two counts and three bools. Contents of `second` are
// dropped when selectSecond is false, so such an object doesn't compare equal after a round trip.
std::vector<uint8_t> PathFile::Encode() const {
  ByteWriter out;
  WriteCurve(out, first);
  out.Bool(reverse1);
  out.Points(first.points);
  out.Bool(selectSecond);
  out.Bool(reverse2);
  if (selectSecond) {
    WriteCurve(out, second);
    out.Points(second.points);
  }
  // bytes() returns a reference, so without the move the whole buffer would be copied.
  return std::move(out.bytes());
}

PathFile PathFile::Decode(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  PathFile file;
  file.first.keys = ReadKeys(in);
  file.reverse1 = in.Bool();
  file.first.points = ReadPoints(in);
  file.selectSecond = in.Bool();
  file.reverse2 = in.Bool();
  if (file.selectSecond) {
    file.second.keys = ReadKeys(in);
    file.second.points = ReadPoints(in);
  }
  if (!in.AtEnd()) throw PathFileError("bytes after the end of a path file");
  return file;
}

PathFile PathFile::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PathFileError("cannot read the path file " + path);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw PathFileError("cannot read the path file " + path);
  try {
    return Decode(bytes);
  } catch (const PathFileError& e) {
    // Decode doesn't know the file's name, so the path is put in front of its message here.
    throw PathFileError(path + ": " + e.what());
  }
}

int32_t PathFile::PointCount() const {
  return static_cast<int32_t>(first.points.size() + (selectSecond ? second.points.size() : 0));
}

// Takes characters by position only and checks neither the extension nor that they are digits:
// "10050.txt" also yields "10050". IsPathFileName is the strict test.
std::optional<std::string> IdCharacters(std::string_view path) {
  if (path.size() < kIdLength + kExtension.size()) return std::nullopt;
  return std::string(path.substr(path.size() - kIdLength - kExtension.size(), kIdLength));
}

std::optional<int32_t> ParseId(std::string_view idCharacters) { return engine::ParseDecimal<int32_t>(idCharacters); }

bool IsPathFileName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The length is tested first, so "110050.dat" fails here although its last nine characters look
  // right, and substr stays within the name.
  if (name.size() != kIdLength + kExtension.size() || name.substr(kIdLength) != kExtension) return false;
  const std::string_view id = name.substr(0, kIdLength);
  return id.find_first_not_of("0123456789") == std::string_view::npos;
}

void WriteFileWhole(const std::string& path, std::string_view bytes) {
  engine::AtomicFileWriter writer(path);
  writer.Write(bytes);
  writer.CommitReplace();
  using std::filesystem::perms;
  // Set after the commit, on the file that is now at `path`. This replaces the whole mode, giving
  // 0644. A failure here throws with the new content already in place.
  std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
}

void WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFileWhole(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace curves
