#pragma once
// An asset bundle: a loaded archive whose assets are made on demand, in manifest order for LoadAllAssets.
// Loading fails cleanly (null and an engine log error) for anything that is not a readable bundle, and
// for a bundle whose name or source file is already loaded. Main thread only, apart from the background
// half of an asynchronous load.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_type.h"
#include "engine/bundles/async_load_context.h"
#include "engine/bundles/bundle_format.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/bundle_reader.h"
#include "engine/core/object.h"

namespace engine {

class AssetBundleCreateRequest;

// A package path (dataPath + "!assets/...") as a file of the current world's package folder.
std::filesystem::path ResolvePackagePath(const std::filesystem::path& path);

class AssetBundle final : public Object {
 public:
  struct Token {
    explicit Token() = default;
  };
  // Use the Load functions; public only for std::make_shared.
  AssetBundle(Token, BundleReader reader, std::string pathKey);
  ~AssetBundle() override;

  // The archive starts `offset` bytes into the file (the bundle header's size by default).
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path,
                                                   uint64_t offset = kBundleHeaderSize);
  // The bytes of the archive itself, without the header.
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes);
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::shared_ptr<const std::vector<uint8_t>> bytes);

  // Read on a background thread; the request completes on the main thread on a later frame.
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& path,
                                                                     uint64_t offset, AsyncLoadContext context);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& path,
                                                                     uint64_t offset = kBundleHeaderSize);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes,
                                                                       AsyncLoadContext context);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes);

  const char* TypeName() const override { return "AssetBundle"; }
  // The bundle's name from its manifest (also the object's name).
  const std::string& bundleName() const { return name(); }

  bool Contains(std::string_view assetName) const;
  // In manifest order.
  std::vector<std::string> GetAllAssetNames() const;

  // The same object on every call while the bundle is loaded. Null (and logged) when the bundle has no such
  // asset, it is of another type, its payload is damaged, or the bundle was unloaded.
  std::shared_ptr<Object> LoadAsset(std::string_view assetName);
  std::shared_ptr<Object> LoadAsset(std::string_view assetName, AssetType type);
  template <typename T>
  std::shared_ptr<T> LoadAsset(std::string_view assetName) {
    return std::dynamic_pointer_cast<T>(LoadAsset(assetName));
  }
  // Every asset that loads, in manifest order.
  std::vector<std::shared_ptr<Object>> LoadAllAssets();

  // The loaded bundle of that name (null when none is), and the bundle and name of an asset made by a
  // loaded bundle: how templates name the assets they reference.
  static std::shared_ptr<AssetBundle> FindLoaded(const std::string& bundleName);
  struct AssetName {
    std::string bundle;
    std::string asset;
  };
  static std::optional<AssetName> Locate(const Object& asset);

  // Frees the archive and the bundle's name. With `unloadAllLoadedObjects` every asset made from it is
  // destroyed too; otherwise they live on with whoever holds them.
  void Unload(bool unloadAllLoadedObjects);
  bool unloaded() const { return !reader_; }

 protected:
  void OnMarkedDestroyed() override;

 private:
  std::shared_ptr<Object> LoadEntry(const ManifestEntry& entry);
  friend class AssetBundleCreateRequest;
  // Claims the name and path; null and logged when either is already loaded.
  static std::shared_ptr<AssetBundle> Adopt(BundleReader reader, std::string pathKey);
  static std::string PathKey(const std::filesystem::path& path);

  std::unique_ptr<BundleReader> reader_;
  std::string pathKey_;
  std::map<std::string, std::shared_ptr<Object>, std::less<>> loaded_;
};

}  // namespace engine
