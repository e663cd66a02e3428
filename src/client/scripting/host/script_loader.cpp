/*
 * Turns a module name into the bytes of its script, taken from an asset bundle or a plain file as
 * BaseConfig::dynamicLoad says. Both readers throw when the script is missing, and Read turns that
 * into a log entry and an empty result. The two folder strings are worked out once and kept until
 * ResetStatics, so the configuration and the world have to be set up before the first path is
 * asked for.
 */
#include "client/scripting/host/script_loader.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "client/core/config/base_config.h"
#include "client/core/common_variable.h"
#include "client/resources/fetch/fetch_helper_func.h"
#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"
#include "engine/app/application.h"
#include "engine/assets/text_asset.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/core/world.h"

using TemplatePlugins::Log::LogManager;
using TemplatePlugins::Utility::FetchHelperFunc;

namespace {

std::optional<std::string> g_scriptFolder;
std::optional<std::string> g_sourceFolder;

// The length test comes first because size() - 4 would wrap round for a shorter name and make
// compare throw.
bool EndsWithLua(const std::string& name) { return name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0; }

std::string WithLuaExtension(const std::string& name) { return EndsWithLua(name) ? name : name + ".lua"; }

std::vector<uint8_t> ReadFromBundle(const std::string& moduleName) {
  auto bundle = FetchHelperFunc::GetAssetBundle(ScriptLoader::BundlePath(moduleName));
  if (!bundle) throw std::runtime_error("script bundle not found: " + ScriptLoader::BundlePath(moduleName));
  auto assets = bundle->LoadAllAssets();
  std::shared_ptr<engine::TextAsset> text;
  if (!assets.empty()) text = std::dynamic_pointer_cast<engine::TextAsset>(assets.front());
  std::vector<uint8_t> bytes;
  // The bytes are copied out before Unload(true), which destroys the loaded assets as well. The
  // check for a missing text asset waits until after it, so the bundle is released on that path
  // too.
  if (text && text->bytes()) bytes = *text->bytes();
  bundle->Unload(true);
  if (!text) throw std::runtime_error("script bundle holds no text asset: " + ScriptLoader::BundlePath(moduleName));
  return bytes;
}

std::vector<uint8_t> ReadFromFolder(const std::string& moduleName) {
  const std::string path = ScriptLoader::ScriptSourceFolder() + WithLuaExtension(moduleName);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not find file '" + path + "'");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

const std::string& ScriptLoader::ScriptFolder() {
  if (!g_scriptFolder) g_scriptFolder = BaseConfig::is64BitDevice ? "LuaFiles64/" : "LuaFiles/";
  return *g_scriptFolder;
}

const std::string& ScriptLoader::ScriptSourceFolder() {
  if (!g_sourceFolder) {
    g_sourceFolder = engine::World::Current().application().dataPath() + "/" + CommonVariable::DataResourcePath +
                     ScriptFolder();
  }
  return *g_sourceFolder;
}

// "A/B" and "A/B.lua" give the same path, since the extension is added only when absent.
std::string ScriptLoader::BundlePath(const std::string& moduleName) {
  return CommonVariable::DataResourcePath + ScriptFolder() + WithLuaExtension(moduleName) + CommonVariable::abExt;
}

std::vector<uint8_t> ScriptLoader::Read(const std::string& moduleName) {
  try {
    return BaseConfig::dynamicLoad ? ReadFromBundle(moduleName) : ReadFromFolder(moduleName);
  } catch (const std::exception& e) {
    LogManager::GetInstance().error(hx::TextWithTrace(e), std::span<const hx::FormatArg>{});
    return {};
  }
}

// The source folder contains the script folder's name, so both are dropped together; resetting one
// alone could leave them disagreeing.
void ScriptLoader::ResetStatics() {
  g_scriptFolder.reset();
  g_sourceFolder.reset();
  openLuaSocket = false;
  openZbsDebugger = false;
}
