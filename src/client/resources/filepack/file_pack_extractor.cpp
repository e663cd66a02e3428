/*
 * Unpacks a pack held in memory into files. Both entry points call ReadLayout to check the header
 * and parse the listing, then WriteEntries, which walks the data area in listing order and asks a
 * callback for each key's destination. Entries carry a length but their offset is the running sum
 * of the lengths before them, so order matters. Bad headers and negative lengths throw, while a
 * file that cannot be written is added to the result's failures.
 */
#include "client/resources/filepack/file_pack_extractor.h"

#include <algorithm>
#include <cstring>

#include "client/resources/filepack/file_pack_error.h"
#include "client/resources/filepack/file_pack_listing.h"
#include "client/core/crypto/file_io.h"
#include "client/core/files/safe_path.h"
#include "client/core/log/log_manager.h"

namespace fs = std::filesystem;

namespace {

// Reads four bytes, lowest first: 2C 01 00 00 gives 44 + 256 = 300. There is no bounds check here,
// so callers must know that at + 4 bytes exist; ReadLayout's header test ensures it.
int32_t ReadInt32(std::span<const uint8_t> bytes, size_t at) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k) v |= static_cast<uint32_t>(bytes[at + k]) << (8 * k);
  return static_cast<int32_t>(v);
}

struct Layout {
  std::vector<FilePackEntry> entries;
  size_t dataStart = 0;
};

Layout ReadLayout(std::span<const uint8_t> bytes, size_t headerSize) {
  if (bytes.size() < headerSize) throw FilePackError("the pack is shorter than its header");
  // The listing length is the last word of either header: offset 8 in the 12-byte one, offset 4 in
  // the 8-byte one.
  const int32_t listingLength = ReadInt32(bytes, headerSize - 4);
  if (listingLength < 0) throw FilePackError("negative listing length");
  // Comparing with the bytes left after the header avoids an overflowing sum, and the subtraction
  // cannot wrap because the size was checked above.
  if (static_cast<uint64_t>(listingLength) > bytes.size() - headerSize) throw FilePackError("the listing runs past the end of the pack");
  Layout layout;
  layout.entries = FilePackListing::Parse(bytes.subspan(headerSize, static_cast<size_t>(listingLength)));
  layout.dataStart = headerSize + static_cast<size_t>(listingLength);
  return layout;
}

void WriteFile(const fs::path& target, std::span<const uint8_t> bytes) {
  fs::create_directories(target.parent_path());
  TemplatePlugins::Utility::Crypto::AtomicOutputFile out(target);
  out.Write(bytes);
  out.Commit();
}

void Fail(FilePackExtractResult& result, const std::string& key, const std::string& reason) {
  TemplatePlugins::Log::LogManager::GetInstance().error("extract file failed [{0}] : {1}", key, reason);
  result.failures.push_back(key + ": " + reason);
}

// Writes each entry's slice to target(key); the data position moves by the listed length either way.
template <typename Target, typename Progress>
FilePackExtractResult WriteEntries(std::span<const uint8_t> bytes, const Layout& layout, Target&& target, Progress&& progress) {
  FilePackExtractResult result;
  uint64_t position = layout.dataStart;
  for (size_t i = 0; i < layout.entries.size(); ++i) {
    const FilePackEntry& entry = layout.entries[i];
    // A negative length would move the data position backwards and cut every later file wrongly.
    if (entry.length < 0) throw FilePackError("negative length of \"" + entry.key + "\"");
    const uint64_t start = position;
    // With dataStart 40 and lengths 10 and 5, the slices start at 40 and 50 and position ends at
    // 55. It moves before any write is tried, so a failed file does not shift the ones after it.
    position += static_cast<uint64_t>(entry.length);
    if (position > bytes.size()) {
      Fail(result, entry.key, "its bytes run past the end of the pack");
    } else {
      try {
        WriteFile(target(entry.key), bytes.subspan(static_cast<size_t>(start), static_cast<size_t>(entry.length)));
        ++result.written;
      } catch (const std::exception& e) {
        Fail(result, entry.key, e.what());
      }
    }
    progress(i);
  }
  return result;
}

std::string Slashed(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

}  // namespace

FilePackExtractResult FilePackExtractor::ExtractPart(std::span<const uint8_t> part, const fs::path& dataRoot,
                                                     const std::function<void(float)>& progress) {
  // This must come before the two header reads below, since it proves that the 12 bytes are there.
  Layout layout = ReadLayout(part, 12);
  const int32_t firstIndex = ReadInt32(part, 0);
  const int32_t totalCount = ReadInt32(part, 4);
  return WriteEntries(
      part, layout, [&](const std::string& key) { return hx::SafeJoinOrThrow(dataRoot, key); },
      [&](size_t i) {
        if (!progress || totalCount == 0) return;
        // With firstIndex 3, totalCount 10 and i 1 this is (3 + 1 + 1) / 10 = 0.5. Header values
        // are not checked against the listing, hence the clamp.
        float fraction = (static_cast<float>(firstIndex) + static_cast<float>(i) + 1.0f) / static_cast<float>(totalCount);
        progress(std::clamp(fraction, 0.0f, 1.0f));
      });
}

FilePackExtractResult FilePackExtractor::ExtractCsvPack(std::span<const uint8_t> pack, const std::string& packFileName,
                                                        const fs::path& dataRoot) {
  if (packFileName.empty()) throw FilePackError("no pack name");
  const std::string name = Slashed(packFileName);
  const size_t slash = name.find_last_of('/');
  // A bare file name or one directly under "/" is refused, because the keys need a named folder to
  // be appended to.
  if (slash == std::string::npos || slash == 0) throw FilePackError("the pack name has no folder: " + packFileName);
  const std::string folder = name.substr(0, slash);
  const size_t parentSlash = folder.find_last_of('/');
  // For "data/packs/tables.pack" the parent is "data/" and the folder name "packs", so key
  // "/a.csv" gives "packs/a.csv" and key "a.csv" gives "packsa.csv" under the parent. A folder
  // without a slash gets "." as its parent.
  const std::string parent = parentSlash == std::string::npos ? std::string(".") : folder.substr(0, parentSlash + 1);
  const std::string folderName = parentSlash == std::string::npos ? folder : folder.substr(parentSlash + 1);
  Layout layout = ReadLayout(pack, 8);
  return WriteEntries(
      pack, layout,
      [&](const std::string& key) {
        // The folder's name and the key joined as they are, then confined like any pack key.
        fs::path joined = hx::SafeJoinOrThrow(parent, folderName + key);
        return hx::ConfineToRootOrThrow(dataRoot, joined.string());
      },
      [](size_t) {});
}
