#pragma once
// An opened bundle: its archive and manifest, checked on opening so that every payload the manifest
// names is present and of a plausible size. Opening is the slow part of a load and may run on a worker.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/zip_archive.h"

namespace engine {

class BundleReader {
 public:
  // Both throw BundleError with the reason when the source is not a readable bundle.
  static BundleReader OpenFile(const std::filesystem::path& path, uint64_t offset);
  static BundleReader OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes);

  const BundleManifest& manifest() const { return manifest_; }
  // The entry's payload; empty for an entry without one. Throws BundleError when it cannot be read.
  std::vector<uint8_t> ReadPayload(const ManifestEntry& entry) const;

 private:
  BundleReader(ZipArchive archive, BundleManifest manifest) : archive_(std::move(archive)), manifest_(std::move(manifest)) {}
  static BundleReader FromArchive(ZipArchive archive);

  ZipArchive archive_;
  BundleManifest manifest_;
};

}  // namespace engine
