#pragma once
// A folder (all sub-folders, nothing left out) as one standard ZIP archive, on libzip.

#include <string>

class ZipFolderWriter {
 public:
  // Entries are named by their path below the folder ("sub/a.txt"). An empty folder gives an empty
  // archive. Throws FilePackError on any failure; the target is replaced only by a complete archive.
  static void Write(const std::string& zippedFilePath, const std::string& dirWithSeparator);
};
