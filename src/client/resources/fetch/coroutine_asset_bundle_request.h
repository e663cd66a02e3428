#pragma once
// Task record of one bundle fetch: the loader makes it, the fetch fills it.

#include <memory>
#include <string>

#include "client/resources/manager/local_res_type.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/bundle_load_request.h"

class CoroutineAssetBundleRequest {
 public:
  // The engine load the fetch is waiting for; null when none is pending.
  std::shared_ptr<engine::AssetBundleCreateRequest> request;
  // The fetched bundle; empty when the fetch failed or was cancelled.
  std::shared_ptr<engine::AssetBundle> assetBundle;
  std::string sFile;
  bool bInitialize = false;
  bool bInitializeGame = false;
  // Set by a full clear: the fetch unloads whatever arrives.
  bool bDelete = false;
  // The type of the cache entry the fetch is for.
  CS::LOCAL_RES_TYPE restype = CS::LOCAL_RES_TYPE::UNKNOWN;
};
