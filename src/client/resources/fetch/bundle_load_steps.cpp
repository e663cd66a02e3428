/*
 * Carries a bundle load through its record: a Start method leaves the pending load there, Take
 * removes it after the wait, and Deliver settles what becomes of the bundle.
 */
#include "client/resources/fetch/bundle_load_steps.h"

#include "client/core/common_variable.h"

namespace hx {

BundleLoadSteps::Load BundleLoadSteps::StartFile(const std::string& path, CoroutineAssetBundleRequest& param) {
  param.request = engine::AssetBundle::LoadFromFileAsync(path, CommonVariable::abOffset);
  return param.request;
}

BundleLoadSteps::Load BundleLoadSteps::StartMemory(std::vector<uint8_t> archive, CoroutineAssetBundleRequest& param) {
  param.request = engine::AssetBundle::LoadFromMemoryAsync(std::move(archive));
  return param.request;
}

std::shared_ptr<engine::AssetBundle> BundleLoadSteps::Take(CoroutineAssetBundleRequest& param, const Load& load) {
  // A different load in the record is not this caller's and stays.
  if (param.request == load) param.request.reset();
  return load ? load->assetBundle() : nullptr;
}

void BundleLoadSteps::Deliver(CoroutineAssetBundleRequest& param, std::shared_ptr<engine::AssetBundle> bundle) {
  if (param.bDelete) {
    if (bundle) bundle->Unload(true);
    // Drops an earlier bundle too, so the record ends up empty.
    param.assetBundle.reset();
    return;
  }
  param.assetBundle = std::move(bundle);
}

}  // namespace hx
