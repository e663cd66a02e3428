#pragma once
// The update server: bundles split off the package, downloaded the first time they are needed and
// stored whole (header included) in the data folder. A body is stored only after it has loaded as a
// bundle, so an error page or a cut body never lands on disk.

#include <memory>
#include <string>

#include "client/resources/fetch/bundle_load_steps.h"
#include "engine/tasks/task.h"

namespace hx {

class UpdateServerSource {
 public:
  // HttpDataDownLoadPath + platform folder + "/" + the name with its segments percent-encoded.
  static std::string UrlOf(const std::string& name);

  // Downloads `name` (within the in-flight limit), loads it from memory and, once it is a bundle, stores
  // it at storePath. The bundle goes to *out, null when there is none.
  static engine::Task FetchSplitBundle(std::string name, std::string storePath,
                                       std::shared_ptr<CoroutineAssetBundleRequest> param, BundleSlot out);

  static constexpr double kSlowSeconds = 5;
  static constexpr double kTimeoutSeconds = 20;
};

}  // namespace hx
