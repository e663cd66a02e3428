/*
 * Turns resource names into fetch paths and answers lookups in two static tables. The Load methods
 * check their BaseConfig flag, get the list's text through ListText and hand it to the Read
 * methods, which split it with ForEachLine and add an entry per line. A lookup made before the
 * tables are filled finds nothing.
 */
#include "client/resources/fetch/resource_manager_paths.h"

#include <stdexcept>

#include "client/core/config/base_config.h"
#include "client/core/common_variable.h"
#include "client/core/files/file_list_line.h"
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
  // The suffix goes at the very end of the name, not where the marker stands: "a_ML_b" becomes
  // "a_ML_b" plus the suffix. It has to be added before the extension below.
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

namespace {

// A list file's text (data folder first, then the package), read with the limit of file lists.
std::string ListText(const std::string& fileName) {
  return CommonVariable::GetStringByBuffer(
      TemplatePlugins::Utility::FetchHelperFunc::GetFile(fileName, false, false, kMaxFileListBytes));
}

}  // namespace

template <typename OnLine>
void ResourceManagerPaths::ForEachLine(std::string_view text, OnLine onLine) {
  try {
    size_t start = 0;
    // With <= an empty text still gets one harmless pass. For "a\n\nb" (size 4) start takes 0, 2
    // and 3, giving "a", a skipped empty line and "b"; then start is 5 and the loop ends.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view line = text.substr(start, end - start);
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
  ReadRandomFileList(ListText(CommonVariable::RandConfigFileName));
}

void ResourceManagerPaths::LoadSplitFileList() {
  if (!BaseConfig::splitResources) return;
  ReadSplitFileList(ListText(CommonVariable::FileSplitConfig));
}

void ResourceManagerPaths::ReadRandomFileList(std::string_view text) {
  ForEachLine(text, [](std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) throw std::out_of_range("path-blur line without '=': " + std::string(line));
    const size_t next = line.find('=', eq + 1);
    // Only the part between the first two '=' is kept: "a=b=c" has eq 1 and next 3, so one
    // character, "b", is stored. Without a second '=' the npos count takes the rest of the line. A
    // repeated logical name overwrites the earlier entry.
    const std::string_view stored = line.substr(eq + 1, next == std::string_view::npos ? next : next - eq - 1);
    mResIOSPathBlur[std::string(line.substr(0, eq))] = std::string(stored);
  });
}

void ResourceManagerPaths::ReadSplitFileList(std::string_view text) {
  ForEachLine(text, [](std::string_view line) { splitResTable[std::string(line)] = true; });
}
