/*
 * Downloads one split bundle as a coroutine, loads it from memory and then writes the received
 * bytes to storePath. FetchSplitBundle polls the request once per frame, while an InFlightDownload
 * holds its place in the shared wwwCount and reports its end to SlowDownloadHook. Failures before
 * the bundle is loaded return early and leave *out as the caller set it; a failed store is logged
 * and the bundle is still handed over.
 */
#include "client/resources/fetch/update_server_source.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include "client/resources/fetch/fetch_names.h"
#include "client/resources/fetch/replace_file.h"
#include "client/resources/fetch/slow_download_hook.h"
#include "client/core/config/base_config.h"
#include "client/core/common_variable.h"
#include "client/resources/fetch/fetch_helper_func.h"
#include "client/core/log/log_manager.h"
#include "engine/core/world.h"
#include "engine/web/web_request.h"

namespace hx {

namespace {

using Helper = TemplatePlugins::Utility::FetchHelperFunc;
using TemplatePlugins::Log::LogManager;

// One download in flight: counted from creation until it ends, taken off the slow list when it ends,
// and disposed of however the task ends (a stopped host included).
class InFlightDownload {
 public:
  explicit InFlightDownload(std::shared_ptr<engine::WebRequest> request) : request_(std::move(request)) {
    ++Helper::wwwCount;
  }
  ~InFlightDownload() {
    End();
    request_->Dispose();
  }
  InFlightDownload(const InFlightDownload&) = delete;
  InFlightDownload& operator=(const InFlightDownload&) = delete;

  void End() {
    // FetchSplitBundle calls End itself and the destructor calls it again. The flag lets only the
    // first call act, so wwwCount drops once per download and one removal is reported.
    if (!counted_) return;
    counted_ = false;
    --Helper::wwwCount;
    SlowDownloadHook::Notify(request_, true);
  }

 private:
  std::shared_ptr<engine::WebRequest> request_;
  bool counted_ = true;
};

void StoreWhole(const std::string& storePath, std::span<const uint8_t> bytes) {
  try {
    const std::filesystem::path path(storePath);
    const std::string folder = path.parent_path().generic_string();
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the folder is missing, so
    // that case leads to creating it.
    if (!std::filesystem::is_directory(folder, ec)) CommonVariable::CreateDirectory(folder);
    ReplaceFile(path, bytes);
  } catch (const std::exception& e) {
    // The bundle is already loaded from memory; it is downloaded again next time.
    LogManager::GetInstance().error("储存AB文件失败 {0} 失败 {1}{2}", storePath, std::string(e.what()),
                                    CommonVariable::GetStackTrace());
  }
}

}  // namespace

std::string UpdateServerSource::UrlOf(const std::string& name) {
  return CommonVariable::HttpDataDownLoadPath + CommonVariable::GetNetworkPlatform() + "/" + PercentEncodePath(name);
}

engine::Task UpdateServerSource::FetchSplitBundle(std::string name, std::string storePath,
                                                  std::shared_ptr<CoroutineAssetBundleRequest> param, BundleSlot out) {
  auto& log = LogManager::GetInstance();
  const std::string url = UrlOf(name);
  auto request = engine::WebRequest::Get(url);
  // Counting starts here, before the limit test, so wwwCount already includes this download: with
  // maxWWW at 5 and five others in flight it reads 6 and the start waits a frame.
  InFlightDownload inFlight(request);
  // The limit only delays a start by one frame.
  if (Helper::wwwCount > Helper::maxWWW) co_await engine::NextFrame{};
  request->SendWebRequest();

  double elapsed = 0;
  while (!request->isDone()) {
    if (elapsed >= kTimeoutSeconds) {
      request->Dispose();
      inFlight.End();
      if (BaseConfig::debugOutPut) log.error("读取文件5 {0} 超时", url);
      co_return;
    }
    if (elapsed >= kSlowSeconds) SlowDownloadHook::Notify(request, false);
    co_await engine::NextFrame{};
    // Time is summed from frame deltas after sending, so the frame spent waiting for the limit
    // does not count towards the slow or timeout marks.
    elapsed += engine::World::Current().time().deltaTime;
  }
  inFlight.End();

  if (!request->error().empty()) {
    if (request->error().find("destination host") != std::string::npos) {
      // Each such error lowers the shared limit by one for later downloads, from 3 to 2 for
      // instance, but not below 1.
      Helper::maxWWW = std::max(1, Helper::maxWWW - 1);
    }
    log.error("读取文件2 {0} 失败 {1}", url, request->error());
    log.error("读取文件3 {0} 失败 ", name);
    co_return;
  }

  const std::vector<uint8_t>& body = request->data();
  std::shared_ptr<engine::AssetBundle> bundle;
  // The first abOffset bytes are a header that the loader must not see. A body of exactly that
  // size or less has nothing to load, and the test also keeps the begin offset within the vector.
  if (body.size() > CommonVariable::abOffset) {
    auto load = BundleLoadSteps::StartMemory(
        std::vector<uint8_t>(body.begin() + static_cast<std::ptrdiff_t>(CommonVariable::abOffset), body.end()), *param);
    co_await load;
    bundle = BundleLoadSteps::Take(*param, load);
  }
  if (!bundle) {
    log.error("读取文件6 {0} 失败 ", storePath);
    log.error("读取文件3 {0} 失败 ", name);
    co_return;
  }
  StoreWhole(storePath, body);
  *out = std::move(bundle);
}

}  // namespace hx
