// The two shader loads of start-up: the first shader, before anything is drawn, and the shader list with
// every other shader.

#include <exception>
#include <filesystem>

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/resources/fetch/data_folder_source.h"
#include "client/resources/fetch/fetch_names.h"
#include "client/resources/fetch/resource_manager_paths.h"
#include "client/resources/manager/resource_manager.h"
#include "client/resources/manager/shader_manager.h"
#include "engine/core/scene_object.h"

using TemplatePlugins::Log::LogManager;

void ResourceManager::LoadFirstShader(std::function<void()> callBack) {
  ResourceManagerPaths::LoadRandomFileList();
  ResourceManagerPaths::LoadSplitFileList();
  CommonsTaskHosts::StartCoroutine(FirstShader(std::move(callBack)));
}

engine::Task ResourceManager::FirstShader(std::function<void()> callBack) {
  auto self = SharedAs<ResourceManager>();
  auto param = std::make_shared<CoroutineParam>();
  co_await LoadProc(kFirstShaderPath, false, param, false, true, true, false);
  auto shader = std::dynamic_pointer_cast<engine::Shader>(param->param);
  if (!shader) co_return;  // start-up waits: nothing can be drawn without it
  ShaderManager::AddShader(shader);
  if (callBack) callBack();
}

void ResourceManager::InitShader(std::function<void()> callBack) {
  if (initedShader || loadingShader) return;
  loadingShader = true;
  CommonsTaskHosts::StartCoroutine(ShaderList(std::move(callBack)));
}

engine::Task ResourceManager::ShaderList(std::function<void()> callBack) {
  auto self = SharedAs<ResourceManager>();
  // A list without its component is a broken data-folder copy: it is dropped and fetched again, a bounded
  // number of times; after the last try the list counts as loaded, as a list that fails to load does.
  for (int attempt = 1; attempt <= kShaderListTries; ++attempt) {
    auto param = std::make_shared<CoroutineParam>();
    co_await LoadResourceBrige(kShaderListName, param, false, true, false, true, nullptr, true, std::string());
    if (!param->param) break;
    try {
      auto root = std::dynamic_pointer_cast<engine::SceneObject>(param->param);
      auto list = root ? root->GetComponent<ShaderListObject>() : nullptr;
      if (!list) {
        if (BaseConfig::debugOutPut) LogManager::GetInstance().error("ShaderListObject get null");
        DropShaderList();
        continue;
      }
      Slo = list;
      // A new list each time, so a script that set the field to nil gets one too.
      MorvelResourcesNotIncluded = std::make_shared<std::vector<std::string>>(list->MorvelResourcesNotIncluded);
      for (const auto& shader : list->shaderList) ShaderManager::AddShader(shader);
      break;
    } catch (const std::exception& e) {
      if (BaseConfig::debugOutPut) {
        LogManager::GetInstance().error("{0}{1}", std::string(e.what()), hx::CurrentStackTrace());
      }
      DropShaderList();
    }
  }
  initedShader = true;
  if (callBack) callBack();
}

void ResourceManager::DropShaderList() {
  const std::string file = GetResourcePath(kShaderListName, true);
  if (auto it = mDictLoaded.find(file); it != mDictLoaded.end()) {
    auto entry = std::move(it->second);
    mDictLoaded.erase(it);
    ReleaseObject(entry);
  }
  if (auto path = hx::DataFolderSource::PathOf(hx::LowerName(file)); path && hx::DataFolderSource::Has(*path)) {
    std::error_code ec;
    std::filesystem::remove(*path, ec);
  }
}
