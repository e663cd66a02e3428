#pragma once
// The records of the resource loader: one cache entry per loaded bundle, and the marker of one request task
// in flight.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "client/resources/manager/local_res_type.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/core/object.h"

class ResLoadInfo {
 public:
  // The bundle path; key of the dependency lists.
  std::string depKey;
  // The first asset of the bundle (a template is built into a scene-object template); may be null.
  std::shared_ptr<engine::Object> mResObj;
  // Real time since start of the last load, cache hit or use as a dependency.
  float fLastUse = 0;
  float fLoadCost = 0;
  int32_t nUsed = 1;
  // Never released, not even by a full clear.
  bool bInitialnize = false;
  // Kept by the idle release while a game runs.
  bool bInitialnizeGame = false;
  std::shared_ptr<engine::AssetBundle> assetBundle;
  CS::LOCAL_RES_TYPE restype = CS::LOCAL_RES_TYPE::UNKNOWN;
  // Whether this entry raised the use counts of its dependencies: a release lowers only what was raised.
  bool depsCounted = false;
};

class LoadingInfo {
 public:
  // Set by a full clear: a task waiting on a dependency group stops waiting and skips its own load.
  bool bDeleted = false;
  // Where the loader keeps this marker in its list of requests in flight, so the end of a request takes it
  // out without a search.
  size_t listIndex = 0;
};
