/*
 * Decides whether the data folder must be filled again from the package and, if so, does it in a
 * chain of tasks: the launch or version check, the wipe, the reading of the list, then the copies
 * side by side. With nothing to copy, or no readable list, the chain goes on to CallBackAllOver,
 * which alone calls the end action. The chain's tasks carry a shared Self that keeps the component
 * alive between frames, while a copy task shares only the counts in CopyRun.
 */
#include "client/resources/copier/copy_res_componet.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/startup/progress_percent.h"
#include "client/core/versions/commons.h"
#include "client/core/files/safe_path.h"
#include "client/resources/filepack/file_pack_helper_func.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/web/web_request.h"

using TemplatePlugins::Log::LogManager;

namespace {

engine::Application& App() { return engine::World::Current().application(); }
bool OnAndroid() { return App().platform() == engine::RuntimePlatform::Android; }
bool OnIPhone() { return App().platform() == engine::RuntimePlatform::IPhonePlayer; }
std::string PackagedFolder() { return App().streamingAssetsPath(); }

void Progress(uint32_t percent) { InitGameProgressManager::Instance().AddProgress(E_INITGAME_ACTION::COPYFILES, percent); }

// An installed BuildVersion that returns an empty text is used as it is; CompareOldVersion then
// finds no copy due.
std::string BuildVersionText() {
  return CopyResComponet::BuildVersion ? CopyResComponet::BuildVersion() : App().version();
}

bool EndsWith(std::string_view text, std::string_view end) { return text.size() >= end.size() && text.ends_with(end); }

// Counts shared by the list task and its copy tasks.
struct CopyRun {
  // Raised before its copy task starts, so started - finished is the number in flight and cannot
  // fall below zero.
  int32_t started = 0;
  int32_t finished = 0;
};

}  // namespace

void CopyResComponet::Start() {
  Progress(0);
  if (BaseConfig::dynamicLoad) {
    const std::string data = CommonVariable::PersistentDataPath();
    std::error_code ec;
    if (!std::filesystem::is_directory(data, ec)) CommonVariable::CreateDirectory(data);
  }
  Commons::StartCoroutine(StartCopy(SharedAs<CopyResComponet>()));
}

engine::Task CopyResComponet::StartCopy(Self self) {
  if (BaseConfig::isFirstLaunch) {
    StartCopyConfig(self);
  } else if (OnAndroid() || OnIPhone()) {
    Commons::StartCoroutine(CompareOldVersion(self));
  } else {
    Commons::StartCoroutine(CallBackAllOver(self));
  }
  co_return;
}

engine::Task CopyResComponet::CompareOldVersion(Self self) {
  const std::string build = BuildVersionText();
  const std::string stored =
      CommonVariable::GetStringByFileAtMost(CommonVariable::PersistentDataPath() + CommonVariable::VersionFileName, false,
                                            kMaxVersionFileBytes);
  // Stays false when the build version is empty or when either text does not parse: a stored
  // "x.y.z" leaves the folder as it is.
  bool due = false;
  if (!build.empty()) {
    int32_t b1, b2, b3, b4, s1, s2, s3, s4;
    if (stored.empty()) {
      due = true;
    } else if (CommonVariable::GetVersion(build, b1, b2, b3, b4) && CommonVariable::GetVersion(stored, s1, s2, s3, s4)) {
      // (a × 1000 + b × 10 + c) × 10000 + d, the key the build pipeline compares by, in 64 bits.
      const int64_t buildNumber = CommonVariable::ComparisonKey(b1, b2, b3) * 10000 + b4;
      const int64_t storedNumber = CommonVariable::ComparisonKey(s1, s2, s3) * 10000 + s4;
      due = storedNumber < buildNumber;
    }
  }
  if (due) {
    BaseConfig::isFirstLaunch = true;
    CustPlayerPrefs::set_isFirstLaunch(true);
    StartCopyConfig(self);
  } else {
    Commons::StartCoroutine(CallBackAllOver(self));
  }
  co_return;
}

void CopyResComponet::StartCopyConfig(const Self& self) {
  try {
    // "*" and not "*.*": names without a dot go too.
    CommonVariable::DelFolderAllFiles(CommonVariable::PersistentDataPath(), "*");
    // The split bundles that a cache would hold live in the data folder here, which was just emptied.
    const std::string build = BuildVersionText();
    // Only after the wipe, which would delete the version file with the rest; if the wipe throws,
    // no new version is saved.
    Commons::set_version(build);
    Commons::SaveVersion(build);
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("DelFolderAllFiles Error {0}{1}", std::string(e.what()), CommonVariable::GetStackTrace());
  }
  // Outside the try block: a failed wipe is logged and the run still goes on to its end action.
  Commons::StartCoroutine(StartCopyConfig_impl(self));
}

// Awaiters are named locals: the compiler (GCC 12) releases a temporary awaiter made inside a condition
// once too often.
engine::Task CopyResComponet::StartCopyConfig_impl(Self self) {
  const std::string listPath = PackagedFolder() + "/" + CommonVariable::FileListFileName;
  std::shared_ptr<engine::WebRequest> request;
  ByteBuffer bytes;
  if (OnIPhone()) {
    bytes = CommonVariable::GetNormalBufferAtMost(listPath, false, false, kMaxFileListBytes);
  } else {
    request = engine::WebRequest::Get(OnAndroid() ? listPath : CommonVariable::FileHeader + listPath);
    request->SendWebRequest();
  }
  if (request) {
    engine::WaitForOperation listRead{request};
    co_await listRead;
  }
  if (request && request->error().empty()) {
    if (request->data().size() <= kMaxFileListBytes) {
      bytes = std::make_shared<std::vector<uint8_t>>(request->data());
    } else {
      LogManager::GetInstance().error("filelist.list: more than {0} bytes", static_cast<int64_t>(kMaxFileListBytes));
    }
  }
  // A failed request and an oversized list end the run alike, after the wipe and with nothing
  // copied.
  if (!bytes) {
    Commons::StartCoroutine(CallBackAllOver(self));
    co_return;
  }

  const std::vector<std::string> due = ListedFiles(CommonVariable::GetStringByBuffer(bytes));

  auto run = std::make_shared<CopyRun>();
  size_t next = 0;
  const auto total = static_cast<int32_t>(due.size());
  for (;;) {
    // With 100 names and slow reads the first pass starts 32; when one copy finishes, 31 are in
    // flight and the next name starts.
    while (next < due.size() && run->started - run->finished < kMaxCopiesInFlight) {
      ++run->started;
      Commons::StartCoroutine(CopyConfig_impl(due[next++], [run] { ++run->finished; }));
    }
    if (run->finished >= total) break;
    // One of three finished copies gives 33, two give 66; the closing 100 is left to
    // CallBackAllOver.
    if (OnAndroid()) Progress(hx::PercentOf(run->finished, total));
    // Gives the frame back: the copies advance on this same thread, so without the wait the loop
    // would never see them finish.
    co_await engine::NextFrame{};
  }
  Commons::StartCoroutine(CallBackAllOver(self));
}

// The text after the last line feed is a line too: "a.txt\n\nb.dp\nc" gives a.txt and c.
std::vector<std::string> CopyResComponet::ListedFiles(std::string_view text) {
  std::vector<std::string> due;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!line.empty() && !EndsWith(line, CommonVariable::DynamicExtension) && !EndsWith(line, ".dp")) {
      due.push_back(std::move(line));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return due;
}

engine::Task CopyResComponet::CopyConfig_impl(std::string path, std::function<void()> done) {
  const std::string data = CommonVariable::PersistentDataPath();
  const std::string source = PackagedFolder() + "/" + path;
  std::string target;
  std::shared_ptr<engine::WebRequest> request;
  ByteBuffer bytes;
  InitGameProgressManager::Instance().AddCurrentCopyFileName(path);
  if (hx::SafePathResult joined = hx::SafeJoin(data, path)) {
    target = joined.path->string();
  } else {
    LogManager::GetInstance().error("filelist.list: {0}: {1}", path, joined.error);
  }
  if (!target.empty()) {
    request = engine::WebRequest::Get(source);
    request->SendWebRequest();
    engine::WaitForOperation fileRead{request};
    co_await fileRead;
    bytes = request->error().empty() ? std::make_shared<std::vector<uint8_t>>(request->data())
                                     : CommonVariable::GetNormalBuffer(source, false, false);
  }
  if (target.empty()) {
    // refused above: nothing is read or written
  } else if (path.find("Allcsv.dat") != std::string::npos) {
    if (!bytes || !bytes->empty()) TemplatePlugins::Utility::FilePackHelperFunc::DeCompressCSV(data + path, bytes);
  } else if (bytes) {
    CommonVariable::CreateFile(target, bytes);
  }
  // Reached by refused, failed and written files alike: the list task waits until finished equals
  // the total, so a copy that left this call out would keep the run from ending.
  if (done) done();
  InitGameProgressManager::Instance().RemoveCurrentCopyFileName(path);
}

// The wait keeps the end action out of the call that started this task. The action runs before 100
// is reported, so it still sees the earlier progress.
engine::Task CopyResComponet::CallBackAllOver(Self self) {
  co_await engine::NextFrame{};
  if (self->overResponse_) self->overResponse_();
  Progress(100);
}
