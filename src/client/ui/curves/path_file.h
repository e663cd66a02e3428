#pragma once
// The path file: a path across the screen as its curves' keys and their sampled points, little-endian.
//
//   int32 keyCount1, keyCount1 × (float inTangent, outTangent, time, value), bool reverse1,
//   int32 pointCount1, pointCount1 × (float x, y), bool selectSecond, bool reverse2,
//   and only when selectSecond: keyCount2, keys2, pointCount2, points2 as above.
//
// A path file is named by its five-digit id and ".dat" ("10050.dat").

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/core/math.h"

namespace curves {

// A file that is not a whole path file.
class PathFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PathPart {
  std::vector<engine::Keyframe> keys;
  std::vector<engine::Vector2> points;  // as stored: already reversed when the part is
  friend bool operator==(const PathPart&, const PathPart&) = default;
};

struct PathFile {
  PathPart first;
  bool reverse1 = false;
  bool selectSecond = false;
  bool reverse2 = false;
  PathPart second;  // only stored when selectSecond

  std::vector<uint8_t> Encode() const;
  // Throws PathFileError for a short file, a negative count or bytes left over.
  static PathFile Decode(std::span<const uint8_t> bytes);
  // Reads and decodes; PathFileError also when the file cannot be read.
  static PathFile Read(const std::string& path);

  // Points of both parts (the second counted only when there is one).
  int32_t PointCount() const;

  friend bool operator==(const PathFile&, const PathFile&) = default;
};

// The id characters of a path: the five before the trailing ".dat" (of "…/10050.dat", "10050"); absent when
// the path is shorter than a path file's name.
std::optional<std::string> IdCharacters(std::string_view path);
// The id characters read as a decimal number (blanks around it and a sign allowed); absent when they are none.
std::optional<int32_t> ParseId(std::string_view idCharacters);
// Whether the path names a path file: its file name is five decimal digits and ".dat".
bool IsPathFileName(std::string_view path);

// Writes the bytes to a temporary file beside `path` that replaces it only once complete, readable by all
// (path files and pictures are content, not secrets). Throws std::system_error.
void WriteFileWhole(const std::string& path, std::string_view bytes);
void WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);

// Little-endian fields, shared by the path file and the aggregate of path files.
class ByteWriter {
 public:
  void Int32(int32_t value);
  void Float(float value);
  void Bool(bool value) { bytes_.push_back(value ? 1 : 0); }
  void Points(const std::vector<engine::Vector2>& points);
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace curves
