#pragma once
// The request of an asynchronous bundle load. The archive is opened on a background thread; the bundle is
// adopted and the request marked done on the main thread, on a later frame. A failed load completes with
// a null bundle.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/bundles/asset_bundle.h"
#include "engine/core/async_operation.h"

namespace engine {

class AssetBundleCreateRequest final : public AsyncOperation {
 public:
  // Opens the reader; throws on failure. Runs on the background thread.
  using Opener = std::function<BundleReader()>;

  // Use AssetBundle::Load...Async; public only for std::make_shared.
  struct Token {
    explicit Token() = default;
  };
  explicit AssetBundleCreateRequest(Token) {}

  // keyPath: the file whose canonical form claims the bundle's path (empty for a load from memory); it is
  // resolved on the background thread with the opening, so the main thread makes no path look-ups for it.
  static std::shared_ptr<AssetBundleCreateRequest> Start(Opener opener, std::filesystem::path keyPath,
                                                         std::string description,
                                                         AsyncLoadContext context);

  // Null until done, and after a failed load.
  const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }

 private:
  std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace engine
