// libFuzzer target for the two name lists that steer fetching, "randfilelist.config" (logical name ->
// stored name) and "filesplitlist.config" (names fetched from the update server): any text is read or
// ends its list with a logged error, and every name the lists hold becomes a path in the package or the
// data folder only under that folder, or not at all.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/core/common_variable.h"
#include "client/resources/fetch/data_folder_source.h"
#include "client/resources/fetch/package_source.h"
#include "client/resources/fetch/resource_manager_paths.h"
#include "client/testing/fuzz_world.h"
#include "engine/log/engine_log.h"

namespace {

void ExpectUnder(const std::string& root, const std::optional<std::string>& path) {
  if (!path) return;
  const std::string prefix = std::filesystem::path(root).generic_string();
  if (!path->starts_with(prefix) || path->find("/../") != std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hx::testing::FuzzWorld();
  ResourceManagerPaths::ResetStatics();
  engine::EngineLog::ClearRecent();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ResourceManagerPaths::ReadRandomFileList(text);
  ResourceManagerPaths::ReadSplitFileList(text);
  for (const auto& [logical, stored] : ResourceManagerPaths::mResIOSPathBlur) {
    ExpectUnder(CommonVariable::ApplactionDataPath(), hx::PackageSource::FilePathOf(stored));
    ExpectUnder(CommonVariable::AssetBundleLoadPath(), hx::PackageSource::BundlePathOf(stored));
    ExpectUnder(CommonVariable::PersistentDataPath(), hx::DataFolderSource::PathOf(logical));
  }
  for (const auto& [name, split] : ResourceManagerPaths::splitResTable) {
    ExpectUnder(CommonVariable::PersistentDataPath(), hx::DataFolderSource::PathOf(name));
    ExpectUnder(CommonVariable::AssetBundleLoadPath(), hx::PackageSource::BundlePathOf(name));
  }
  return 0;
}
