#pragma once
// Where a table file's bytes come from. With dynamic loading the path is relative and the file fetch
// reads it (the lower-cased path in the data folder, then in the package through the path-blur map);
// otherwise the path is read directly.
// ".et" bytes are unscrambled (on phones) right after reading.

#include <string>

#include "client/core/files/common_variable_files.h"

class TableFileSource {
 public:
  // The table's path: the fixed project path for "pkwz_packageconfig", otherwise the table folder +
  // the lower-cased name + the platform's table extension. A name that is not a plain relative file
  // name throws hx::UnsafePathError.
  static std::string TablePath(const std::string& lowerName);
  // The bytes, or none when neither copy can be read.
  static ByteBuffer Fetch(const std::string& path, bool bEncrypt);
};
