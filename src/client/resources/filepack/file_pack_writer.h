#pragma once
// Writes a folder (all sub-folders) as a set of pack parts: target, target + "1", target + "2", ...
// Each part holds whole files and closes once its data pass partMaxSize MiB (or at the last file).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class FilePackWriter {
 public:
  // Files under `dirWithSeparator` in directory-listing order; both passes of a write use this list.
  static std::vector<std::filesystem::path> ListFiles(const std::string& dirWithSeparator);
  // Left out of pack parts: an extension containing "meta", "filelist.list" or ".unpack" in the path.
  static bool LeftOut(const std::filesystem::path& file);
  // The number of parts written. Throws on a file that cannot be listed or read (parts written before
  // stay); a part that cannot be written is logged by the file writer and still counted.
  static int32_t WriteParts(const std::string& zippedFilePath, const std::string& zippingDir, int32_t partMaxSize);
  // The path relative to the packed folder, every occurrence of the folder removed, with "/".
  static std::string RelativeKey(const std::string& fullPath, const std::string& dirWithSeparator);
};
