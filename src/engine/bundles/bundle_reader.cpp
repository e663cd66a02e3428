/*
 * Opens a bundle from a file or from memory and lets it out only after its contents have been
 * checked against its manifest. Both ways in meet in FromArchive, which limits the entry count
 * first, then parses the manifest, then looks up each payload it names.
 */
#include "engine/bundles/bundle_reader.h"

#include "engine/bundles/bundle_format.h"

namespace engine {

BundleReader BundleReader::OpenFile(const std::filesystem::path& path, uint64_t offset) {
  return FromArchive(ZipArchive::OpenFile(path, offset));
}

BundleReader BundleReader::OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  return FromArchive(ZipArchive::OpenMemory(std::move(bytes)));
}

BundleReader BundleReader::FromArchive(ZipArchive archive) {
  if (archive.entryCount() > kMaxBundleEntries) throw BundleError("bundle has too many entries");
  if (!archive.Contains(kManifestFileName)) throw BundleError("bundle has no manifest");
  auto manifest = BundleManifest::Parse(archive.Read(kManifestFileName, kMaxManifestBytes));
  for (const auto& entry : manifest.assets) {
    if (entry.file.empty()) continue;
    const auto size = archive.EntrySize(entry.file);
    if (!size) throw BundleError("bundle has no payload '" + entry.file + "' for asset '" + entry.name + "'");
    // This tests the size the archive states, without unpacking anything; ReadPayload passes the
    // same limit again when the bytes are really read.
    if (*size > kMaxPayloadBytes) throw BundleError("payload '" + entry.file + "' claims an absurd size");
  }
  return BundleReader(std::move(archive), std::move(manifest));
}

std::vector<uint8_t> BundleReader::ReadPayload(const ManifestEntry& entry) const {
  if (entry.file.empty()) return {};
  return archive_.Read(entry.file, kMaxPayloadBytes);
}

}  // namespace engine
