#pragma once
// Writes a whole file beside its destination and renames it into place, so a reader never sees a cut
// file and a failed write leaves the old one as it was.

#include <cstdint>
#include <filesystem>
#include <span>

namespace hx {

// Throws std::runtime_error (or std::filesystem::filesystem_error) with the reason; the temporary file
// is removed on failure.
void ReplaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace hx
