// libFuzzer target for the file-pack readers. The first byte chooses the layout (even: a pack part,
// odd: a CSV pack); the rest is the pack. Every pack must unpack or be refused with FilePackError, and
// nothing may be written outside the data folder.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <unistd.h>

#include "client/resources/filepack/file_pack_error.h"
#include "client/resources/filepack/file_pack_extractor.h"
#include "client/resources/filepack/file_pack_listing.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const fs::path sandbox = fs::temp_directory_path() / ("hx-pack-fuzz-" + std::to_string(::getpid()));
  const fs::path root = sandbox / "data";
  fs::remove_all(sandbox);
  fs::create_directories(root / "packs");
  const std::span<const uint8_t> pack(data + 1, size - 1);
  try {
    FilePackListing::Parse(pack);
  } catch (const FilePackError&) {
  }
  try {
    if (data[0] % 2 == 0) {
      FilePackExtractor::ExtractPart(pack, root, [](float) {});
    } else {
      FilePackExtractor::ExtractCsvPack(pack, (root / "packs" / "tables.pack").string(), root);
    }
  } catch (const FilePackError&) {
  }
  // The sandbox holds the data folder and nothing beside it.
  for (const auto& entry : fs::directory_iterator(sandbox)) {
    if (entry.path() != root) __builtin_trap();
  }
  fs::remove_all(sandbox);
  return 0;
}
