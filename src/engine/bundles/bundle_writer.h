#pragma once
// Writes bundles: the header, then a ZIP archive of manifest.json and the payloads, in the order added.
// Used by the packer tool, the build's fixtures and tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_type.h"
#include "engine/bundles/bundle_manifest.h"

namespace engine {

class BundleWriter {
 public:
  explicit BundleWriter(std::string bundleName);

  // `file` empty: an asset without a payload (its metadata is the asset). Throws BundleError on a bad or
  // repeated asset name or payload name.
  void Add(std::string assetName, AssetType type, std::string file, std::vector<uint8_t> payload,
           nlohmann::json metadata = nlohmann::json::object());

  // The archive alone, as LoadFromMemory takes it.
  std::vector<uint8_t> ArchiveBytes() const;
  // Header and archive, as a bundle file holds them.
  std::vector<uint8_t> FileBytes() const;
  // Writes FileBytes to `path` through a temporary file renamed into place. Throws BundleError.
  void WriteFile(const std::filesystem::path& path) const;

  const BundleManifest& manifest() const { return manifest_; }

 private:
  BundleManifest manifest_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> payloads_;  // name, bytes
};

// A plain ZIP archive of the given entries, in order (the writer's archive, and foreign archives in tests).
using ZipEntry = std::pair<std::string, std::vector<uint8_t>>;
std::vector<uint8_t> ZipEntries(const std::vector<ZipEntry>& entries);

// The 711-byte header: magic, version (little-endian 32-bit), zeros.
std::vector<uint8_t> BundleHeader();

}  // namespace engine
