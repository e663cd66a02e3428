// Bundle and file fetching: the data folder, then the update server for split resources, then the package.
// Every name is lower-cased and goes through the safe join before it becomes a path or a URL.

#include <filesystem>
#include <optional>

#include "client/resources/fetch/bundle_load_steps.h"
#include "client/resources/fetch/coroutine_asset_bundle_request.h"
#include "client/resources/fetch/coroutine_param_bytes.h"
#include "client/resources/fetch/data_folder_source.h"
#include "client/resources/fetch/fetch_names.h"
#include "client/resources/fetch/package_source.h"
#include "client/resources/fetch/resource_manager_paths.h"
#include "client/resources/fetch/update_server_source.h"
#include "client/core/config/base_config.h"
#include "client/core/common_variable.h"
#include "client/resources/fetch/fetch_helper_func.h"
#include "client/core/log/log_manager.h"
#include "engine/io/whole_file.h"
#include "engine/tasks/task.h"
#include "engine/web/file_url.h"
#include "engine/web/tls_settings.h"
#include "engine/web/web_request.h"

namespace TemplatePlugins::Utility {

namespace {

using hx::BundleLoadSteps;
using Log::LogManager;

// The stored name once the data-folder copy missed.
std::string BlurredName(const std::string& name) {
  if (!BaseConfig::pathBlur) return name;
  return ResourceManagerPaths::GetIOSPathBlurPath(name).value_or(name);
}

std::optional<std::vector<uint8_t>> ReadLocalFile(const std::string& path, uint64_t maxBytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  try {
    return engine::ReadWholeFile(path, maxBytes);
  } catch (const engine::FileReadError& e) {
    LogManager::GetInstance().error("GetFile: {0}", std::string(e.what()));
    return std::nullopt;
  }
}

// The bytes of a local file, or none when it is missing, unreadable or too large (this fetch logs nothing).
// Local files are read in the frame they are asked for: nothing a script sees depends on the frame the I/O
// thread would take.
std::optional<ByteBuffer> ReadLocalBytes(const std::string& path) {
  try {
    if (auto bytes = engine::ReadWholeFileIfPresent(path, engine::Web::Settings().memoryBodyLimit)) {
      return std::make_shared<std::vector<uint8_t>>(std::move(*bytes));
    }
  } catch (const engine::FileReadError&) {
  }
  return std::nullopt;
}

// Bytes of an engine file request, or none when it failed.
engine::Task ReadThroughEngine(std::string url, std::shared_ptr<std::optional<ByteBuffer>> out) {
  auto request = engine::WebRequest::Get(url);
  request->SendWebRequest();
  co_await request;
  if (request->error().empty()) *out = std::make_shared<std::vector<uint8_t>>(request->data());
  request->Dispose();
}

// The file fetch up to its first wait: the data-folder copy, then the package copy when that is a local file.
struct FileFetchNow {
  bool done = true;
  ByteBuffer buffer;
  std::string packageUrl;  // when not done: what is left to request
};

FileFetchNow FetchFileNow(const std::string& file) {
  const std::string name = hx::LowerName(file);
  hx::DataFolderSource::FileRead data = hx::DataFolderSource::ReadFile(name, engine::Web::Settings().memoryBodyLimit);
  if (data.refused) return {};
  if (data.bytes) return {true, std::make_shared<std::vector<uint8_t>>(std::move(*data.bytes)), {}};
  std::optional<std::string> packagePath = hx::PackageSource::FilePathOf(BlurredName(name));
  if (!packagePath) return {};
  if (const auto local = engine::LocalPathOf(*packagePath)) return {true, ReadLocalBytes(*local).value_or(nullptr), {}};
  return {false, nullptr, std::move(*packagePath)};
}

}  // namespace

engine::Task FetchHelperFunc::GetAssetBundle(std::string file,
                                                   std::shared_ptr<CoroutineAssetBundleRequest> param) {
  auto& log = LogManager::GetInstance();
  std::string name = hx::LowerName(file);
  const hx::DataFolderSource::FileLookup data = hx::DataFolderSource::Find(name);
  const std::optional<std::string>& dataPath = data.path;
  if (!dataPath) co_return;

  if (data.regularFile) {
    auto load = BundleLoadSteps::StartFile(*dataPath, *param);
    co_await load;
    if (auto bundle = BundleLoadSteps::Take(*param, load)) {
      BundleLoadSteps::Deliver(*param, std::move(bundle));
      co_return;
    }
    log.error("读取文件0 {0} 失败 ", *dataPath);
  }

  name = BlurredName(name);
  if (BaseConfig::splitResources && ResourceManagerPaths::IsSplitRes(name)) {
    // The mapped name comes from a list file: it must be as safe as the logical one.
    if (!hx::PackageSource::BundlePathOf(name)) co_return;
    auto slot = std::make_shared<std::shared_ptr<engine::AssetBundle>>();
    co_await hx::UpdateServerSource::FetchSplitBundle(name, *dataPath, param, slot);
    if (*slot) BundleLoadSteps::Deliver(*param, std::move(*slot));
    co_return;  // a failed download does not fall back to the package copy
  }

  const std::optional<std::string> packagePath = hx::PackageSource::BundlePathOf(name);
  if (!packagePath) co_return;
  auto load = BundleLoadSteps::StartFile(*packagePath, *param);
  co_await load;
  if (auto bundle = BundleLoadSteps::Take(*param, load)) {
    BundleLoadSteps::Deliver(*param, std::move(bundle));
    co_return;
  }
  log.error(BaseConfig::splitResources ? "读取文件3 {0} 失败 " : "读取文件2 {0} 失败 ", name);
}

std::shared_ptr<engine::AssetBundle> FetchHelperFunc::GetAssetBundle(const std::string& file) {
  auto& log = LogManager::GetInstance();
  std::string name = hx::LowerName(file);
  const std::optional<std::string> dataPath = hx::DataFolderSource::PathOf(name);
  if (!dataPath) return nullptr;
  if (hx::DataFolderSource::Has(*dataPath)) {
    if (auto bundle = engine::AssetBundle::LoadFromFile(*dataPath, CommonVariable::abOffset)) return bundle;
    log.error("读取文件0 {0} 失败 ", *dataPath);
  }
  name = BlurredName(name);
  const std::optional<std::string> packagePath = hx::PackageSource::BundlePathOf(name);
  if (!packagePath) return nullptr;
  if (auto bundle = engine::AssetBundle::LoadFromFile(*packagePath, CommonVariable::abOffset)) return bundle;
  log.error("读取文件1 {0} 失败 ", *packagePath);
  return nullptr;
}

engine::Task FetchHelperFunc::GetFile(std::string file, std::shared_ptr<CoroutineParamBytes> param) {
  FileFetchNow now = FetchFileNow(file);
  if (now.done) {
    if (now.buffer) param->buffer = std::move(now.buffer);
    co_return;
  }
  auto read = std::make_shared<std::optional<ByteBuffer>>();
  co_await ReadThroughEngine(std::move(now.packageUrl), read);
  if (*read) param->buffer = std::move(**read);
}

bool FetchHelperFunc::TryGetFileNow(const std::string& file, ByteBuffer& buffer) {
  FileFetchNow now = FetchFileNow(file);
  if (now.done) buffer = std::move(now.buffer);
  return now.done;
}

ByteBuffer FetchHelperFunc::GetFile(const std::string& file, bool bEncrypt, bool makeAssets) {
  return GetFile(file, bEncrypt, makeAssets, engine::Web::Settings().memoryBodyLimit);
}

ByteBuffer FetchHelperFunc::GetFile(const std::string& file, bool bEncrypt, bool makeAssets, uint64_t maxBytes) {
  // Local files are read directly: the engine's file requests complete only through the frame loop.
  std::string name = hx::LowerName(file);
  std::optional<std::vector<uint8_t>> bytes;
  if (const auto dataPath = hx::DataFolderSource::PathOf(name)) bytes = ReadLocalFile(*dataPath, maxBytes);
  if (!bytes) {
    const auto packagePath = hx::PackageSource::FilePathOf(BlurredName(name));
    if (!packagePath) return nullptr;
    bytes = ReadLocalFile(*packagePath, maxBytes);
    if (!bytes) return nullptr;
  }
  auto buffer = std::make_shared<std::vector<uint8_t>>(std::move(*bytes));
  if (bEncrypt) CommonVariable::SetDataPwd(buffer, 0, static_cast<int32_t>(buffer->size()), makeAssets);
  return buffer;
}

}  // namespace TemplatePlugins::Utility
