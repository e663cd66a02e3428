#pragma once
// One line of a file list: path=md5=length[=versionCode], blanks (and a line end) around each field
// ignored.

#include <cstdint>
#include <string>

class CommonVariableFileList {
 public:
  // False for an empty line, fewer than three fields, or more than four (not a line the lists carry:
  // skipped rather than guessed at). A length that is no decimal integer throws std::invalid_argument.
  // The path is not checked here: whoever makes it a path goes through hx::SafeJoin.
  static bool GetFileMD5(const std::string& str, std::string& file, std::string& md5, int64_t& length,
                         std::string& versionCode);
};
