/*
 * Turns manifest bytes into a checked list of assets and back into JSON. Parsing goes from the
 * outside in: the document, its format and version, the bundle name, then one entry after another,
 * and the first problem ends it with a BundleError, so no half-read manifest gets out. Alongside
 * the list it fills a name index, which Find uses only while it covers the whole list.
 */
#include "engine/bundles/bundle_manifest.h"


#include "engine/bundles/bundle_format.h"
#include "engine/text/bounded_json.h"

namespace engine {
namespace {

std::string RequireText(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) throw BundleError(std::string("manifest: '") + key + "' is not a text");
  return it->get<std::string>();
}

ManifestEntry ParseEntry(const nlohmann::json& json) {
  if (!json.is_object()) throw BundleError("manifest: an asset is not an object");
  ManifestEntry entry;
  entry.name = RequireText(json, "name");
  if (entry.name.empty()) throw BundleError("manifest: an asset has an empty name");
  const std::string type = RequireText(json, "type");
  auto parsed = ParseAssetType(type);
  if (!parsed) throw BundleError("manifest: asset '" + entry.name + "' has unknown type '" + type + "'");
  entry.type = *parsed;
  // An absent "file" means no payload, but a present one must be a valid name, so "file": "" is
  // refused and not read as absent.
  if (json.contains("file")) {
    entry.file = RequireText(json, "file");
    if (!IsValidEntryName(entry.file)) {
      throw BundleError("manifest: asset '" + entry.name + "' names a bad payload '" + entry.file + "'");
    }
  }
  if (auto meta = json.find("metadata"); meta != json.end()) {
    // Only a missing key keeps the default empty object; an explicit null is refused here.
    if (!meta->is_object()) throw BundleError("manifest: metadata of '" + entry.name + "' is not an object");
    entry.metadata = *meta;
  }
  return entry;
}

}  // namespace

bool IsValidEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  // The bound includes name.size() so that a trailing slash is caught: for "a/" the second round
  // starts at 2, finds an empty segment and fails. For "a/b" the last round sets start to 4, past
  // the size of 3, and the loop ends.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const auto segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    // Read as unsigned, bytes of 0x80 and above pass, so UTF-8 names are accepted; a signed char
    // would make them negative and fail the control character test.
    for (unsigned char c : segment) {
      if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
    }
    start = end + 1;
  }
  return true;
}

BundleManifest BundleManifest::Parse(std::span<const uint8_t> bytes) {
  nlohmann::json json;
  try {
    json = ParseJson(bytes);
  } catch (const JsonReadError& e) {
    throw BundleError(std::string("manifest: ") + e.what());
  }
  if (!json.is_object()) throw BundleError("manifest is not a JSON object");
  if (RequireText(json, "format") != kManifestFormat) throw BundleError("manifest is not a bundle manifest");
  auto version = json.find("version");
  // The type is tested before the value is read, so a negative number, a fraction or a text counts
  // as unsupported.
  if (version == json.end() || !version->is_number_unsigned() || version->get<uint64_t>() != kBundleFormatVersion) {
    throw BundleError("manifest has an unsupported version");
  }
  BundleManifest manifest;
  manifest.name = RequireText(json, "name");
  if (manifest.name.empty()) throw BundleError("manifest: the bundle has an empty name");
  auto assets = json.find("assets");
  if (assets == json.end() || !assets->is_array()) throw BundleError("manifest has no asset list");
  // Capped like the archive's entries, before anything is sized from the list.
  if (assets->size() > kMaxBundleEntries) throw BundleError("manifest lists too many assets");
  manifest.assets.reserve(assets->size());
  manifest.index_.reserve(assets->size());
  for (const auto& item : *assets) {
    auto entry = ParseEntry(item);
    // The position is the list's size before the push below, so the first asset gets 0. The two
    // steps must stay paired, or the index would point at the wrong entries.
    if (!manifest.index_.emplace(entry.name, manifest.assets.size()).second) {
      throw BundleError("manifest: asset '" + entry.name + "' is listed twice");
    }
    manifest.assets.push_back(std::move(entry));
  }
  return manifest;
}

nlohmann::json BundleManifest::ToJson() const {
  nlohmann::json assetList = nlohmann::json::array();
  for (const auto& entry : assets) {
    nlohmann::json item{{"name", entry.name}, {"type", AssetTypeName(entry.type)}};
    if (!entry.file.empty()) item["file"] = entry.file;
    if (!entry.metadata.empty()) item["metadata"] = entry.metadata;
    assetList.push_back(std::move(item));
  }
  return {{"format", kManifestFormat}, {"version", kBundleFormatVersion}, {"name", name}, {"assets", assetList}};
}

const ManifestEntry* BundleManifest::Find(std::string_view assetName) const {
  // A list filled by hand has an empty index: with two assets, 0 differs from 2 and the list is
  // walked. Equal sizes are taken as proof that the index is current, so renaming an asset of a
  // parsed manifest would leave its old name in the index.
  if (index_.size() == assets.size()) {
    auto it = index_.find(assetName);
    return it == index_.end() ? nullptr : &assets[it->second];
  }
  for (const auto& entry : assets) {
    if (entry.name == assetName) return &entry;
  }
  return nullptr;
}

}  // namespace engine
