#pragma once
// The bundle file format: a 711-byte header (magic and version first, the rest zero), then a ZIP archive
// holding manifest.json and the payloads. Readers open the archive at the header's end and never
// interpret the header itself; it only marks the file for tools.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace engine {

inline constexpr uint64_t kBundleHeaderSize = 711;
inline constexpr std::array<uint8_t, 8> kBundleMagic{'H', 'X', 'B', 'U', 'N', 'D', 'L', 'E'};
inline constexpr uint32_t kBundleFormatVersion = 1;
inline constexpr const char* kManifestFileName = "manifest.json";
inline constexpr const char* kManifestFormat = "hxbundle";

// Limits on sizes an archive claims, checked before any buffer is sized from them.
inline constexpr uint64_t kMaxManifestBytes = 4u << 20;
inline constexpr uint64_t kMaxPayloadBytes = 256u << 20;
inline constexpr uint64_t kMaxBundleEntries = 65536;

class BundleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
