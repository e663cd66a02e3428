#pragma once
// The listing of a file pack: one "relative/path=length" line per file, in data order.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct FilePackEntry {
  std::string key;
  int32_t length = 0;
};

class FilePackListing {
 public:
  // Lines end at LF or CR, control bytes in front of a line are skipped, "//" lines and lines without
  // a key, a value or "=" are ignored, both sides are trimmed, "\n" in the value becomes a line feed,
  // a repeated key takes the later length at its first position. A length that is no 32-bit decimal
  // throws FilePackError.
  static std::vector<FilePackEntry> Parse(std::span<const uint8_t> listing);
  // "key=length\n".
  static void AppendLine(std::string& listing, const std::string& key, int64_t length);
};
