// libFuzzer target: any bytes given to the bundle reader, as a memory archive and as a file at the header
// offset, must load cleanly or fail cleanly. Built and run by scripts/fuzz.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/loaded_bundles.h"
#include "engine/log/engine_log.h"

namespace {

void Exercise(const std::shared_ptr<engine::AssetBundle>& bundle) {
  if (!bundle) return;
  for (const auto& name : bundle->GetAllAssetNames()) bundle->LoadAsset(name);
  bundle->LoadAllAssets();
  bundle->Unload(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("hx-bundle-fuzz-" + std::to_string(::getpid()) + ".ast");
  engine::LoadedBundles::Reset();
  engine::EngineLog::Reset();

  std::vector<uint8_t> bytes(data, data + size);
  Exercise(engine::AssetBundle::LoadFromMemory(bytes));

  {
    auto withHeader = engine::BundleHeader();
    withHeader.insert(withHeader.end(), bytes.begin(), bytes.end());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(withHeader.data()), static_cast<std::streamsize>(withHeader.size()));
  }
  Exercise(engine::AssetBundle::LoadFromFile(file));
  return 0;
}
