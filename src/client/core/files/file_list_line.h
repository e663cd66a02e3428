#pragma once
// One line of a file list: path=md5=length[=versionCode], blanks (and a line end) around each field
// ignored.

#include <cstdint>
#include <string>

// The most a file list read whole may hold: room for 200,000 files at 320 bytes a line (a path, its
// digest, length and version), far beyond any package. A larger list is damaged or planted.
inline constexpr uint64_t kMaxFileListBytes = uint64_t{200'000} * 320;
// The largest length a line may give (a terabyte): no file of a package comes near it, and totals of
// listed lengths stay far from the int64 range.
inline constexpr int64_t kMaxListedLength = int64_t{1} << 40;

class CommonVariableFileList {
 public:
  // False for an empty line, fewer than three fields, or more than four (not a line the lists carry:
  // skipped rather than guessed at). A length that is no decimal integer, is negative or is beyond
  // kMaxListedLength throws std::invalid_argument.
  // The path is not checked here: whoever makes it a path goes through hx::SafeJoin.
  static bool GetFileMD5(const std::string& str, std::string& file, std::string& md5, int64_t& length,
                         std::string& versionCode);
};
