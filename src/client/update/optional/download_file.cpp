/*
 * Downloads one file on a worker thread and reports the outcome on the main thread. Create builds
 * the object, and Initialize registers it for ticks, picks the URL and starts RunPlain or
 * RunResumable. The worker hands its result over through Finshed, and the next update tick calls
 * the call-back once. Apart from the atomic counters and flags, the worker's results may be read
 * only after bFinshed is seen. The owner calls Destroy to end the download and its ticks.
 */
#include "client/update/optional/download_file.h"

#include <chrono>
#include <filesystem>
#include <span>

#include "client/core/common_variable.h"
#include "client/core/paths/directories.h"
#include "client/core/files/safe_path.h"
#include "client/core/log/log_manager.h"
#include "client/core/scheduler/update_manager.h"
#include "client/core/text/composite_format.h"
#include "client/resources/fetch/fetch_names.h"
#include "client/resources/fetch/replace_file.h"
#include "client/update/download/download_attempt.h"
#include "engine/core/world.h"

namespace fs = std::filesystem;
using TemplatePlugins::Log::LogManager;

namespace {

// The error code is dropped on purpose: the file is often not there at all, and that is no
// failure.
void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// Throws when the name is refused. Both callers catch it on the worker thread and turn it into a
// failed result.
std::string TargetOf(const std::string& name) {
  return hx::SafeJoinOrThrow(CommonVariable::PersistentDataPath(), name).string();
}

}  // namespace

std::shared_ptr<DownloadFile> DownloadFile::Create(const std::string& name, DownloadCallback callBack, bool save,
                                                   const std::string& versionCode) {
  // Initialize uses shared_from_this, which needs an owning shared_ptr, so this work cannot move
  // into the constructor.
  auto file = std::make_shared<DownloadFile>(Token{});
  file->Initialize(name, std::move(callBack), save, versionCode, false, 0, 0);
  return file;
}

std::shared_ptr<DownloadFile> DownloadFile::Create(const std::string& baseUrl, const std::string& name,
                                                   DownloadCallback callBack, bool save, const std::string& versionCode) {
  // This sets the shared base address, not one for this file alone: later plain downloads use it
  // too until it is set again.
  CommonVariable::HttpDataDownLoadPath = baseUrl;
  return Create(name, std::move(callBack), save, versionCode);
}

std::shared_ptr<DownloadFile> DownloadFile::Create(const std::string& name, DownloadCallback callBack, int64_t version,
                                                   int64_t localVersion) {
  auto file = std::make_shared<DownloadFile>(Token{});
  file->Initialize(name, std::move(callBack), false, "", true, version, localVersion);
  return file;
}

DownloadFile::~DownloadFile() {
  if (thread) thread->RequestStop();
}

void DownloadFile::Initialize(std::string fileName, DownloadCallback cb, bool saveFile, const std::string& versionCode,
                              bool resumable, int64_t wanted, int64_t present) {
  UpdateManager::Instance().AddUpdateComponent(shared_from_this(), UPDATE_SPACE::NONE);
  bFinshed.store(false);
  name = std::move(fileName);
  callBack = std::move(cb);
  save = saveFile;
  breakpoint = resumable;
  version = wanted;
  localVersion = present;
  lastCount = 0;  // the speed's baseline belongs to the main thread's tick: set before the worker starts
  if (breakpoint) {
    // The query changes every second, so a cache keyed by the full URL does not answer with an
    // earlier copy. In this mode the name is no part of the URL and only decides where the file is
    // stored.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        engine::World::Current().UtcNow().time_since_epoch()).count();
    url = CommonVariable::HttpApplicationDownLoadPath + "?" + std::to_string(seconds);
  } else {
    url = CommonVariable::HttpDataDownLoadPath + CommonVariable::GetNetworkPlatform() + "/" + hx::PercentEncodePath(name);
    if (!versionCode.empty()) url += "?" + hx::PercentEncodePath(versionCode);
  }
  // The worker holds its own reference, so the object outlives the run even if the owner lets go.
  // Dropping the pointer therefore does not stop a download; Destroy does. All fields the worker
  // reads are set before this point.
  auto self = shared_from_this();
  thread = ThreadManager::GetInstance().StartThread([self](std::stop_token stop) {
    if (self->breakpoint) {
      self->RunResumable(std::move(stop));
    } else {
      self->RunPlain(std::move(stop));
    }
  });
}

// A total of zero, as for an empty file, counts as complete instead of dividing by zero.
float DownloadFile::Percent() const {
  const int64_t total = Length();
  return total > 0 ? static_cast<float>(Current()) / static_cast<float>(total) : 1.0f;
}

void DownloadFile::RunPlain(std::stop_token stop) {
  current.store(0);
  std::string target;
  try {
    // Resolved before the request and even when nothing is saved, so a refused name fails without
    // any network traffic.
    target = TargetOf(name);
  } catch (const std::exception& e) {
    Finshed(false, nullptr, e.what());
    return;
  }
  DownloadAttempt::Request request;
  request.url = url;
  request.stop = stop;
  request.length = &length;
  request.current = &current;
  DownloadAttempt::Result result = DownloadAttempt::Plain(request);
  // A stopped download ends without Finshed, so no call-back follows.
  if (stop.stop_requested()) return;
  if (!result.ok) {
    LogManager::GetInstance().info("下载文件 {0} 失败 :\n{1}", url, result.error);
    Finshed(false, nullptr, result.error);
    return;
  }
  auto body = std::make_shared<std::vector<uint8_t>>(std::move(result.memory));
  if (save) {
    try {
      // An empty body is a file too: it is written empty.
      hx::MakeDirectories(fs::path(target).parent_path().string());
      hx::ReplaceFile(target, std::span<const uint8_t>(*body));
      // Set only once the file is in place. It stays false when save is off or the write fails.
      writeComplete.store(true, std::memory_order_release);
    } catch (const std::exception& e) {
      const std::string text = "创建" + url + "文件失败";
      LogManager::GetInstance().error(text + ": {0}", std::string(e.what()));
      Finshed(false, nullptr, text);
      return;
    }
  }
  Finshed(true, std::move(body), "");
}

void DownloadFile::RunResumable(std::stop_token stop) {
  // The counters still hold their initial 1 and 1 here, so Percent reads 1.0 although nothing was
  // fetched.
  if (localVersion >= version) {
    Finshed(true, nullptr, "");
    return;
  }
  std::string target;
  try {
    target = TargetOf(name);
  } catch (const std::exception& e) {
    Finshed(false, nullptr, e.what());
    return;
  }
  const std::string cfg = target + CommonVariable::BreakPointVersion;
  const std::string partial = target + CommonVariable::BreakPointExtension;
  std::error_code ec;
  const bool sameVersion =
      CommonVariable::GetStringByFileAtMost(cfg, false, kMaxVersionFileBytes) == std::to_string(version);
  // A partial file is continued only if the version file names the wanted version and the partial
  // has content. With "7" stored and 8 wanted, the old bytes would be joined to a different file,
  // so both target and partial go.
  if (!(sameVersion && fs::is_regular_file(partial, ec) && fs::file_size(partial, ec) > 0)) {
    RemoveQuietly(target);
    RemoveQuietly(partial);
  }
  const std::string versionText = std::to_string(version);
  try {
    // Written before the first byte is fetched: if the game is closed midway, the next run can
    // tell which version the partial file belongs to.
    hx::ReplaceFile(cfg, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(versionText.data()), versionText.size()));
  } catch (const std::exception& e) {
    Finshed(false, nullptr, e.what());
    return;
  }
  DownloadAttempt::Request request;
  request.url = url;
  request.filePath = target;
  request.stop = stop;
  request.length = &length;
  request.current = &current;
  DownloadAttempt::Result result = DownloadAttempt::Resumable(request);
  // The version file and the partial file are left as they are, so a later run for the same
  // version can carry on from them.
  if (stop.stop_requested()) return;
  if (!result.ok) {
    LogManager::GetInstance().info("下载文件 {0} 失败 :\n{1}", url, result.error);
    // After a failure both go, and the next try starts from the beginning.
    RemoveQuietly(cfg);
    RemoveQuietly(partial);
    Finshed(false, nullptr, result.error);
    return;
  }
  RemoveQuietly(cfg);
  Finshed(true, nullptr, "");
}

void DownloadFile::Finshed(bool succeed, ByteBuffer buffer, std::string error) {
  mBuffer = std::move(buffer);
  mError = std::move(error);
  bSucceed = succeed;
  // Must stay the last store: its release pairs with the acquire in update, which makes the three
  // plain fields above visible to the main thread. Set earlier, the call-back could see a
  // half-written result.
  bFinshed.store(true, std::memory_order_release);
}

void DownloadFile::update(float, float, float) {
  if (bOver.load()) return;
  if (bFinshed.load(std::memory_order_acquire)) {
    // Set before the call-back, so that a further tick never delivers the result twice.
    bOver.store(true);
    // The call-back may drop the owner's reference, and its arguments refer to members of this
    // object, so it is kept alive until the call returns.
    auto self = shared_from_this();
    if (callBack) callBack(bSucceed, name, mBuffer, mError);
    return;
  }
  engine::World* world = engine::World::TryCurrent();
  const float now = world != nullptr ? static_cast<float>(world->time().time) : 0.0f;
  // One sample a second, so the difference is bytes per second: 300,000 bytes at one sample and
  // 500,000 at the next give 200,000. Without a world the time is 0 and no sample is taken.
  if (now > lastTime) {
    const int64_t got = Current();
    speed = got - lastCount;
    lastCount = got;
    lastTime = now + 1.0f;
  }
}

// Dropping the call-back also releases whatever it captured.
void DownloadFile::Destroy() {
  UpdateManager::Instance().DelUpdateComponent(this, UPDATE_SPACE::NONE);
  callBack = nullptr;
  ThreadManager::GetInstance().StopThread(thread);
}
