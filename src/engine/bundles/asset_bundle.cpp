/*
 * Turns an opened archive into a shared AssetBundle and makes its assets on demand. The load
 * functions open a reader and pass it to Adopt, which claims the name and path key in
 * LoadedBundles before the bundle exists, then attaches it. LoadAsset and LoadAllAssets both end
 * in LoadEntry, which fills the loaded_ cache. A non-null reader_ marks the bundle as loaded;
 * Unload or the destructor, whichever comes first, releases the claim.
 */
#include "engine/bundles/asset_bundle.h"

#include "engine/app/application.h"
#include "engine/core/world.h"

#include "engine/assets/asset_error.h"
#include "engine/assets/asset_factory.h"
#include "engine/bundles/loaded_bundles.h"
#include "engine/log/engine_log.h"

namespace engine {

// The base class is initialised before the members, so it gets the name before the reader is moved
// from. That also keeps name() usable after Unload has freed the reader.
AssetBundle::AssetBundle(Token, BundleReader reader, std::string pathKey)
    : Object(reader.manifest().name),
      reader_(std::make_unique<BundleReader>(std::move(reader))),
      pathKey_(std::move(pathKey)) {}

// After Unload, reader_ is null and the claim is already released. Releasing again here could hit
// a bundle that has since claimed the same name.
AssetBundle::~AssetBundle() {
  if (reader_) LoadedBundles::Release(pathKey_, name());
}

// Different spellings of one file give one key, for example "d/./a.ast" and "d/a.ast". A path that
// can't be resolved is used as given.
std::string AssetBundle::PathKey(const std::filesystem::path& path) {
  std::error_code ec;
  auto canonical = std::filesystem::weakly_canonical(path, ec);
  return (ec ? path : canonical).string();
}

std::shared_ptr<AssetBundle> AssetBundle::Adopt(BundleReader reader, std::string pathKey) {
  // Copied because the reader is moved into the bundle before Attach needs the name.
  const std::string bundleName = reader.manifest().name;
  if (!LoadedBundles::Claim(pathKey, bundleName)) {
    EngineLog::Error("The AssetBundle '" + (pathKey.empty() ? bundleName : pathKey) +
                     "' can't be loaded because another AssetBundle with the same name or file is already loaded.");
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>(Token{}, std::move(reader), std::move(pathKey));
  LoadedBundles::Attach(bundleName, bundle);
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::FindLoaded(const std::string& bundleName) {
  return LoadedBundles::Find(bundleName);
}

std::optional<AssetBundle::AssetName> AssetBundle::Locate(const Object& asset) {
  // Matches by address against the caches of the loaded bundles, so an asset is no longer found
  // once its bundle is unloaded.
  for (const auto& bundle : LoadedBundles::All()) {
    for (const auto& [assetName, loaded] : bundle->loaded_) {
      if (loaded.get() == &asset) return AssetName{bundle->bundleName(), assetName};
    }
  }
  return std::nullopt;
}

std::filesystem::path ResolvePackagePath(const std::filesystem::path& path) {
  const World* world = World::TryCurrent();
  return world != nullptr ? std::filesystem::path(const_cast<World*>(world)->application().ResolvePackagePath(path.string()))
                          : path;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& requested, uint64_t offset) {
  const std::filesystem::path path = ResolvePackagePath(requested);
  try {
    // Adopt logs a duplicate itself and returns null, so the handler below logs only failures that
    // throw.
    return Adopt(BundleReader::OpenFile(path, offset), PathKey(path));
  } catch (const std::exception& e) {
    EngineLog::Error(std::string("Unable to open AssetBundle: ") + e.what());
    return nullptr;
  }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes) {
  return LoadFromMemory(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  try {
    return Adopt(BundleReader::OpenMemory(std::move(bytes)), std::string());
  } catch (const std::exception& e) {
    EngineLog::Error(std::string("Unable to open AssetBundle from memory: ") + e.what());
    return nullptr;
  }
}

bool AssetBundle::Contains(std::string_view assetName) const {
  return reader_ && reader_->manifest().Find(assetName) != nullptr;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (!reader_) return names;
  for (const auto& entry : reader_->manifest().assets) names.push_back(entry.name);
  return names;
}

std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view assetName) {
  if (!reader_) {
    EngineLog::Error("AssetBundle '" + name() + "' was unloaded; cannot load '" + std::string(assetName) + "'");
    return nullptr;
  }
  if (auto it = loaded_.find(assetName); it != loaded_.end()) return it->second;
  const ManifestEntry* entry = reader_->manifest().Find(assetName);
  if (!entry) return nullptr;
  return LoadEntry(*entry);
}

std::shared_ptr<Object> AssetBundle::LoadEntry(const ManifestEntry& entry) {
  // LoadAllAssets comes here without a cache check of its own, so this lookup keeps it to one
  // object per name.
  if (auto it = loaded_.find(entry.name); it != loaded_.end()) return it->second;
  try {
    auto asset = CreateAsset(entry.type, entry.name, reader_->ReadPayload(entry), entry.metadata);
    // Reached only if reading and creating didn't throw, so a failed asset isn't cached and the
    // next request tries again.
    loaded_.emplace(entry.name, asset);
    return asset;
  } catch (const std::exception& e) {
    EngineLog::Error("AssetBundle '" + name() + "': cannot load '" + entry.name + "': " + e.what());
    return nullptr;
  }
}

std::shared_ptr<Object> AssetBundle::LoadAsset(std::string_view assetName, AssetType type) {
  // The untyped overload logs the use of an unloaded bundle.
  if (!reader_) return LoadAsset(assetName);
  const ManifestEntry* entry = reader_->manifest().Find(assetName);
  // The type is compared before the payload is read, so a mismatch creates nothing.
  if (!entry || entry->type != type) return nullptr;
  return LoadAsset(assetName);
}

std::vector<std::shared_ptr<Object>> AssetBundle::LoadAllAssets() {
  std::vector<std::shared_ptr<Object>> assets;
  if (!reader_) return assets;
  // Entry by entry, without looking each name up again.
  assets.reserve(reader_->manifest().assets.size());
  for (const auto& entry : reader_->manifest().assets) {
    // Assets that fail to load are left out, so the result can be shorter than the manifest.
    if (auto asset = LoadEntry(entry)) assets.push_back(std::move(asset));
  }
  return assets;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!reader_) return;
  // Cleared before anything is marked destroyed, so a nested call through OnMarkedDestroyed
  // returns at once.
  reader_.reset();
  LoadedBundles::Release(pathKey_, name());
  // Moved to a local so that the cache is already empty while the assets are being marked. The
  // references it held end with this function.
  auto loaded = std::move(loaded_);
  loaded_.clear();
  if (unloadAllLoadedObjects) {
    for (auto& [assetName, asset] : loaded) MarkDestroyed(*asset);
  }
  MarkDestroyed(*this);
}

void AssetBundle::OnMarkedDestroyed() { Unload(false); }

}  // namespace engine
