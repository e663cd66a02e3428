#include "client/resources/fetch/resource_manager_paths.h"

#include <stdexcept>

#include "client/core/config/base_config.h"
#include "client/core/common_variable.h"
#include "client/resources/fetch/fetch_helper_func.h"
#include "client/core/prefs/language_manager.h"
#include "engine/log/engine_log.h"

namespace {

constexpr std::string_view kResourcePrefix = "LoadResources/";

}  // namespace

std::string ResourceManagerPaths::GetResourcePath(const std::string& resourceName, bool isMainResource) {
  std::string path;
  bool changed = false;
  if (isMainResource && !resourceName.starts_with(kResourcePrefix)) {
    path += CommonVariable::DataResourcePath;
    changed = true;
  }
  path += resourceName;
  if (resourceName.find("_ML_") != std::string::npos) {
    path += LanguageManager::Instance().LanguageSuffix();
    changed = true;
  }
  if (isMainResource && BaseConfig::dynamicLoad) return path + CommonVariable::abExt;
  return changed ? path : resourceName;
}

std::optional<std::string> ResourceManagerPaths::GetIOSPathBlurPath(const std::string& resourceName) {
  auto it = mResIOSPathBlur.find(resourceName);
  if (it == mResIOSPathBlur.end()) return std::nullopt;
  return it->second;
}

bool ResourceManagerPaths::IsSplitRes(const std::string& file) { return splitResTable.contains(file); }

template <typename OnLine>
void ResourceManagerPaths::ForEachLine(const std::string& fileName, OnLine onLine) {
  ByteBuffer bytes = TemplatePlugins::Utility::FetchHelperFunc::GetFile(fileName, false, false);
  const std::string text = CommonVariable::GetStringByBuffer(bytes);
  try {
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + start, end - start);
      if (!line.empty()) onLine(line);
      start = end + 1;
    }
  } catch (const std::exception& e) {
    // A bad line ends the list; what was read before it stays in force.
    engine::EngineLog::Error(std::string(e.what()) + "  " + CommonVariable::GetStackTrace());
  }
}

void ResourceManagerPaths::LoadRandomFileList() {
  if (!BaseConfig::pathBlur) return;
  ForEachLine(CommonVariable::RandConfigFileName, [](std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) throw std::out_of_range("path-blur line without '=': " + std::string(line));
    const size_t next = line.find('=', eq + 1);
    const std::string_view stored = line.substr(eq + 1, next == std::string_view::npos ? next : next - eq - 1);
    mResIOSPathBlur[std::string(line.substr(0, eq))] = std::string(stored);
  });
}

void ResourceManagerPaths::LoadSplitFileList() {
  if (!BaseConfig::splitResources) return;
  ForEachLine(CommonVariable::FileSplitConfig, [](std::string_view line) { splitResTable[std::string(line)] = true; });
}
