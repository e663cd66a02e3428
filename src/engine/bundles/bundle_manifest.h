#pragma once
// manifest.json of a bundle: the bundle's name and its assets in order.
//
//   {"format": "hxbundle", "version": 1, "name": "ui/login",
//    "assets": [{"name": "LoginView", "type": "template", "file": "assets/LoginView.json",
//                "metadata": {...}}, ...]}
//
// "file" is optional for types that live in their metadata (shader, material, data); "metadata" is optional.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_type.h"

namespace engine {

struct ManifestEntry {
  std::string name;
  AssetType type = AssetType::Data;
  std::string file;  // empty: no payload
  nlohmann::json metadata = nlohmann::json::object();
};

struct BundleManifest {
  std::string name;
  std::vector<ManifestEntry> assets;

  // Throws BundleError on anything but a well-formed manifest with unique asset names, archive-relative
  // payload names and no more assets than a bundle may hold entries.
  static BundleManifest Parse(std::span<const uint8_t> json);
  nlohmann::json ToJson() const;

  // A parsed manifest finds a name in constant time; one assembled by hand (the packer) walks its list.
  const ManifestEntry* Find(std::string_view assetName) const;

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index_;  // name -> position in assets
};

// A payload name inside the archive: relative, "/"-separated, no empty, "." or ".." segment, no control
// characters or backslashes.
bool IsValidEntryName(std::string_view name);

}  // namespace engine
