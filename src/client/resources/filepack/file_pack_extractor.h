#pragma once
// Unpacks the two pack layouts: a pack part (12-byte header: first index, total count, listing
// length) into the data folder, and a CSV pack (8-byte header: an unused word, listing length) beside
// its pack file. Every key becomes a path only through the safe-path rule; a refused key or a file that
// cannot be written is reported and the rest still unpack.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct FilePackExtractResult {
  int32_t written = 0;
  // "key: reason" for each file that was not written.
  std::vector<std::string> failures;
  bool whole() const { return failures.empty(); }
};

class FilePackExtractor {
 public:
  // Throws FilePackError for a header or listing that cannot be read; files written before stay.
  // `progress` gets (first index + i + 1) / total count after each file when the count is not 0.
  static FilePackExtractResult ExtractPart(std::span<const uint8_t> part, const std::filesystem::path& dataRoot,
                                           const std::function<void(float)>& progress);
  // Keys are appended to the folder of the pack file as they are ("/a.csv" lands in it, "a.csv"
  // beside it with the folder's name in front); the result must stay inside `dataRoot`.
  static FilePackExtractResult ExtractCsvPack(std::span<const uint8_t> pack, const std::string& packFileName,
                                              const std::filesystem::path& dataRoot);
};
