// The demo's built package and update area as the client will read them: every listed file exists,
// every bundle opens at the bundle offset, every script compiles, and every template builds with the
// system's and the toolkit's component types, their fields and their references.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/process_state.h"
#include "engine/assets/template_builder.h"
#include "engine/assets/template_model.h"
#include "engine/core/world.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/bundle_format.h"
#include "engine/bundles/bundle_reader.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(HX_BUILD_DIR) / "demo";

void ExpectBundleReadable(const fs::path& file) {
  SCOPED_TRACE(file.string());
  const auto reader = engine::BundleReader::OpenFile(file, engine::kBundleHeaderSize);
  ASSERT_FALSE(reader.manifest().assets.empty());
  for (const auto& entry : reader.manifest().assets) {
    const auto payload = reader.ReadPayload(entry);
    if (entry.type == engine::AssetType::Template) {
      // Built with the bundle loaded, so references to the bundle's own assets resolve.
      hx::ResetProcessState();  // the wired system registers its component types
      engine::World world;
      auto bundle = engine::AssetBundle::LoadFromFile(file);
      ASSERT_TRUE(bundle);
      try {
        ASSERT_TRUE(engine::PrefabOf(world, bundle->LoadAsset(entry.name)));
      } catch (const std::exception& e) {
        ADD_FAILURE() << entry.name << ": " << e.what();
      }
      bundle->Unload(true);
    }
    if (entry.type == engine::AssetType::Text && entry.file.ends_with(".lua")) {
      lua_State* L = luaL_newstate();
      const int status = luaL_loadbuffer(L, reinterpret_cast<const char*>(payload.data()), payload.size(),
                                         entry.file.c_str());
      EXPECT_EQ(status, 0) << (status != 0 ? lua_tostring(L, -1) : "");
      lua_close(L);
    }
  }
}

TEST(DemoPackage, ListedFilesExistAndEveryBundleAndScriptReads) {
  std::ifstream list(kDemo / "package/filelist.list");
  int listed = 0;
  for (std::string line; std::getline(list, line);) {
    ASSERT_FALSE(line.empty() || line.back() == '\r') << "a line the copier would not copy";
    EXPECT_TRUE(fs::is_regular_file(kDemo / "package" / line)) << line;
    ++listed;
  }
  EXPECT_GT(listed, 10);
  int bundles = 0;
  for (const fs::path& root : {kDemo / "package", kDemo / "cdn"}) {
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      if (item.path().extension() != ".ast") continue;
      ExpectBundleReadable(item.path());
      ++bundles;
    }
  }
  EXPECT_GT(bundles, 20);
}

}  // namespace
