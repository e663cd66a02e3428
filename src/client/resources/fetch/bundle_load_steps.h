#pragma once
// The engine bundle loads of a fetch: started asynchronously and kept in the request record while
// pending, then taken back out, and the hand-over of the result to the record.
//
//   auto load = BundleLoadSteps::StartFile(path, *param);
//   co_await load;
//   auto bundle = BundleLoadSteps::Take(*param, load);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/resources/fetch/coroutine_asset_bundle_request.h"

namespace hx {

// Where a nested fetch step leaves its bundle; shared so a stopped caller cannot dangle.
using BundleSlot = std::shared_ptr<std::shared_ptr<engine::AssetBundle>>;

class BundleLoadSteps {
 public:
  using Load = std::shared_ptr<engine::AssetBundleCreateRequest>;

  // From the bundle offset of the file.
  static Load StartFile(const std::string& path, CoroutineAssetBundleRequest& param);
  // `archive` is the bundle without its header.
  static Load StartMemory(std::vector<uint8_t> archive, CoroutineAssetBundleRequest& param);
  // Clears the pending load from the record; the bundle, or null when the load failed.
  static std::shared_ptr<engine::AssetBundle> Take(CoroutineAssetBundleRequest& param, const Load& load);

  // Into the record, or unloaded with its objects when a full clear asked for it meanwhile.
  static void Deliver(CoroutineAssetBundleRequest& param, std::shared_ptr<engine::AssetBundle> bundle);
};

}  // namespace hx
