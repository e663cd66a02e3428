/*
 * Builds package paths by joining the given name under one of two root folders; JoinUnder decides
 * whether a name is refused.
 */
#include "client/resources/fetch/package_source.h"

#include "client/resources/fetch/fetch_names.h"
#include "client/core/common_variable.h"

namespace hx {

std::optional<std::string> PackageSource::BundlePathOf(const std::string& name) {
  return JoinUnder(CommonVariable::AssetBundleLoadPath(), name);
}

std::optional<std::string> PackageSource::FilePathOf(const std::string& name) {
  return JoinUnder(CommonVariable::ApplactionDataPath(), name);
}

}  // namespace hx
