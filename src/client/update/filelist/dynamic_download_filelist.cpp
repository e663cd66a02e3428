// The resource road of the hot-update controller: the server's two file lists, the scan of the local
// list, the comparison, the download plan, the pooled downloads and the local list written back.
// Main thread unless a step says otherwise; each threaded step starts only after the one before has
// published its end through the controller's state or LOCALFILE_MD5_END.

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <span>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/prefs/language_manager.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/text/composite_format.h"
#include "client/resources/fetch/fetch_names.h"
#include "client/resources/fetch/replace_file.h"
#include "client/update/apply/staged_update.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/download/download_settings.h"
#include "client/update/filelist/file_list_text.h"
#include "client/update/support/update_hooks.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

using TemplatePlugins::Log::LogManager;
using STATE = DynamicDownload::STATE;

namespace {

// Each name serves twice: it is appended to the server address and it names the copy kept under
// the data folder.
constexpr const char* kListFile = "filelist.config";
constexpr const char* kPListFile = "pfilelist.config";

InitGameProgressManager& Registry() { return InitGameProgressManager::Instance(); }

// Splits at the last separator of either kind, so "a/b\c.bin" gives "c.bin"; a path without one is
// returned whole.
std::string FileNamePart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Drops a whole run of small v's, so "vv12" becomes "12"; a capital V stays.
std::string WithoutLeadingV(const std::string& versionCode) {
  size_t start = 0;
  while (start < versionCode.size() && versionCode[start] == 'v') ++start;
  return versionCode.substr(start);
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char may hold.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A list line's fields; false for a line that cannot be read (a bad length included).
bool ReadLine(const std::string& line, std::string& file, std::string& md5, int64_t& length, std::string& versionCode) {
  // Callers reuse the same variables for every line, so they are cleared first and a refused line
  // cannot show the fields of the one before.
  file.clear();
  md5.clear();
  length = 0;
  versionCode.clear();
  try {
    return CommonVariable::GetFileMD5(line, file, md5, length, versionCode);
  } catch (const std::exception&) {
    return false;
  }
}

DownloadCallback Bound(const std::shared_ptr<DynamicDownload>& controller,
                       void (DynamicDownload::*step)(const std::shared_ptr<DownloadFileEx>&)) {
  // Weak, so that a worker owned by the controller does not keep the controller alive through its
  // call-back. The locked pointer holds the controller for the length of the step; a result that
  // comes after it is gone is dropped.
  std::weak_ptr<DynamicDownload> weak = controller;
  return [weak, step](const std::shared_ptr<DownloadFileEx>& downloader) {
    if (auto self = weak.lock(); engine::Alive(self)) (self.get()->*step)(downloader);
  };
}

}  // namespace

std::string DynamicDownload::ListUrl(const std::string& name) const {
  // No slash is added after resurl, so it must bring its own: "R/" with platform "P" and app code
  // 7 gives "R/P/filelist.config?7".
  return dui->resurl.value_or("") + CommonVariable::GetNetworkPlatform() + "/" + name + "?" + std::to_string(AppCode());
}

// True means another attempt has been started and the same call-back will come again. False means
// the list is given up, and the caller must publish the failed state itself.
bool DynamicDownload::RetryList(const std::shared_ptr<DownloadFileEx>& downloader) {
  if (downloader->TryCount() >= DownloadSettings::Current().maxAttempts) {
    LogManager::GetInstance().error("下载{0}失败,已尝试{1}次: {2}", downloader->GetUrl(), downloader->TryCount(),
                                    downloader->Error());
    return false;
  }
  const int32_t code = downloader->Retry();
  if (code == 0) return true;
  LogManager::GetInstance().error("重新下载{0}失败,错误码:{1}", downloader->GetUrl(), code);
  return false;
}

void DynamicDownload::StartDownloadFileList() {
  Registry().AddProgress(E_INITGAME_ACTION::UPDATE, 0);
  Registry().AddCurrentDownloadFileName(kListFile);
  DebugPrint("StartDownloadFileList");
  burlTry_ = false;
  set_sliderValue(0);
  set_state(STATE::DOWNLOAD_FILELIST);
  // The worker is kept and reused across starts. Its memory buffer holds the server's list until
  // fileListCheck reads it, so the finish step must not destroy it.
  if (!fileListDownload) fileListDownload = DownloadFileEx::Create();
  fileListDownload->DownloadMemory(ListUrl(kListFile),
                                   Bound(SharedAs<DynamicDownload>(), &DynamicDownload::OnDownloadFileListFinshed), "");
  hx::UpdateHooks::Trigger(E_USERLOST_STEP::GetHTTPFileList);
}

void DynamicDownload::OnDownloadFileListFinshed(const std::shared_ptr<DownloadFileEx>& downloader) {
  DebugPrint("OnDownloadFileListFinshed");
  if (downloader->CurrentState() != DownloadState::Failed) {
    DebugPrint("DownloadFileList Success");
    Registry().AddProgress(E_INITGAME_ACTION::UPDATE, 5);
    Registry().RemoveCurrentDownloadFileName(kListFile);
    // The second list is requested only after the first has arrived, so DOWNLOAD_FILE_LIST_END
    // means that both requests have succeeded.
    StartDownloadPFileList();
    return;
  }
  if (!RetryList(downloader)) _state.store(STATE::DOWNLOAD_FAIL, std::memory_order_release);
}

void DynamicDownload::StartDownloadPFileList() {
  DebugPrint("StartDownloadFileList");
  set_sliderValue(0);
  burlTry_ = false;
  _state.store(STATE::DOWNLOAD_P_FILELIST, std::memory_order_release);
  // Held here only so that the scheduler, which holds workers weakly, can deliver its result.
  pFileListDownload_ = DownloadFileEx::Create();
  Registry().AddCurrentDownloadFileName(kPListFile);
  pFileListDownload_->DownloadMemory(ListUrl(kPListFile),
                                     Bound(SharedAs<DynamicDownload>(), &DynamicDownload::OnDownloadPFileListFinshed), "");
}

void DynamicDownload::OnDownloadPFileListFinshed(const std::shared_ptr<DownloadFileEx>& downloader) {
  DebugPrint("OnDownloadPFileListFinshed");
  if (downloader->CurrentState() == DownloadState::Failed) {
    if (!RetryList(downloader)) _state.store(STATE::DOWNLOAD_FAIL, std::memory_order_release);
    return;
  }
  Registry().RemoveCurrentDownloadFileName(kPListFile);
  DebugPrint("DownloadPFileList Success");
  // A failed write is only logged: the state still moves on, and the scan then works with whatever
  // copy of this list is on disk, or with none.
  try {
    ByteBuffer body = downloader->MemoryBuffer();
    const std::vector<uint8_t> empty;
    // A null body is written as an empty file, so the entries of an earlier list do not linger.
    hx::ReplaceFile(DataRoot() + kPListFile, body ? std::span<const uint8_t>(*body) : std::span<const uint8_t>(empty));
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("OnDownloadPFileListFinshed: {0}", std::string(e.what()));
  }
  // The body has been handed to the disk and the scan reads it from there, so this worker can go
  // now, unlike the one of the first list.
  downloader->Destroy();
  pFileListDownload_.reset();
  _state.store(STATE::DOWNLOAD_FILE_LIST_END, std::memory_order_release);
}

void DynamicDownload::LoadLocalFileMd5() {
  _state.store(STATE::UPDATE_FILE_MD5, std::memory_order_release);
  // The lines are read and the map is emptied before the thread starts, because the scan then uses
  // both without a lock.
  strFiles_ = hx::ReadListLines(DataRoot() + kListFile);
  localFileMD5.Clear();
  // A strong reference, captured by the thread, keeps the controller alive until the scan has
  // ended.
  auto self = SharedAs<DynamicDownload>();
  scanThread_ = ThreadManager::GetInstance().StartThread([self](std::stop_token) { self->UpdateFileMD5Data(); });
  hx::UpdateHooks::Trigger(E_USERLOST_STEP::LocalMD5);
}

// Runs on the scan thread. It does not hash the files: it takes over the digests recorded in the
// local list, and fileListCheck later hashes only files which that list lacks.
void DynamicDownload::UpdateFileMD5Data() {
  try {
    Registry().AddProgress(E_INITGAME_ACTION::CHECKUPDATE, 75);
    const std::string root = DataRoot();
    std::string file, md5, versionCode;
    int64_t length = 0;
    for (const std::string& line : strFiles_) {
      if (!ReadLine(line, file, md5, length, versionCode)) continue;
      const std::string key = CommonVariable::FormatPath(file);
      // Names that do not resolve under the data folder are skipped, and of duplicate entries the
      // first one wins.
      if (!hx::DataPathOf(root, key) || localFileMD5.Contains(key)) continue;
      localFileMD5.Set(key, std::make_shared<DynamicFileInfo>(md5, length, ""));
    }
    const std::string pList = root + kPListFile;
    std::error_code ec;
    if (std::filesystem::exists(pList, ec)) {
      for (const std::string& line : hx::ReadListLines(pList)) {
        if (!ReadLine(line, file, md5, length, versionCode)) continue;
        auto path = hx::DataPathOf(root, file);
        // Only entries whose file is absent from disk are put in withoutFiles, which fileListCheck
        // consults before it queues a download.
        if (!path || std::filesystem::exists(*path, ec) || dui->withoutFiles->count(file) != 0) continue;
        (*dui->withoutFiles)[file] = file;
      }
    }
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("UpdateFileMD5Data: {0}", std::string(e.what()));
  }
  // Set after an exception too, or whoever waits for the scan would never go on. The release store
  // comes after the map writes, so a thread that sees the flag with acquire also sees the maps.
  LOCALFILE_MD5_END.store(true, std::memory_order_release);
  Registry().AddProgress(E_INITGAME_ACTION::CHECKUPDATE, 100);
}

// Sorts each server line into one of four outcomes: skipped for language, only recorded because it
// is in withoutFiles, already up to date, or queued in downFileList. Any error publishes
// DOWNLOAD_FAIL and ends the check.
void DynamicDownload::fileListCheck() {
  auto fail = [this] {
    _state.store(STATE::DOWNLOAD_FAIL, std::memory_order_release);
    hx::UpdateHooks::Trigger(E_USERLOST_STEP::GetHTTPFileError);
  };
  try {
    hx::UpdateHooks::Trigger(E_USERLOST_STEP::MD5Check);
    networkFileMD5.Clear();
    std::vector<std::string> lines = hx::SplitLines(
        CommonVariable::GetStringByBuffer(fileListDownload ? fileListDownload->MemoryBuffer() : nullptr));
    lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
    // A list without a single line counts as a failure; otherwise an empty response would look
    // like "nothing to update".
    if (lines.empty()) {
      fail();
      return;
    }
    const std::string root = DataRoot();
    const std::string suffix = LanguageManager::Instance().LanguageSuffix();
    const size_t n = lines.size();
    std::string file, md5, versionCode;
    int64_t length = 0;
    for (size_t i = 0; i < n; ++i) {
      // Stricter than the local scan, which skips such lines: one unreadable server line refuses
      // the whole list, before any resource file is downloaded.
      if (!ReadLine(lines[i], file, md5, length, versionCode)) {
        DebugPrint(hx::FormatV("GetFileMD5 {0} failed", lines[i]));
        fail();
        return;
      }
      const std::string path = CommonVariable::FormatPath(file);
      std::string why;
      const std::optional<std::string> target = hx::DataPathOf(root, path, &why);
      if (!target) {
        LogManager::GetInstance().error("file list: {0}: {1}", path, why);
        fail();
        return;
      }
      // A path with a language mark is kept only if it also contains the current language's
      // suffix. Skipped files enter neither the network map nor the download list.
      if ((path.find("_ML_") != std::string::npos || path.find("_ml_") != std::string::npos) &&
          path.find(suffix) == std::string::npos) {
        continue;
      }
      set_sliderValue(static_cast<float>(i + 1) / static_cast<float>(n));
      auto record = std::make_shared<DynamicFileInfo>(md5, length, versionCode);
      // These files are not downloaded. If the local list knows the path, its record is replaced
      // by the server's, and localListChanged_ notes that memory now differs from the list on
      // disk.
      if (dui->withoutFiles->count(path) != 0) {
        if (localFileMD5.Contains(path)) {
          localFileMD5.Set(path, record);
          localListChanged_ = true;
        } else {
          LogManager::GetInstance().error(path + "not found in md5file", std::span<const hx::FormatArg>{});
        }
        continue;
      }
      // The first record of a repeated path stays, and it is the one the download plan looks up.
      if (networkFileMD5.Contains(path)) {
        LogManager::GetInstance().error("Repeate Resource File:{0}", path);
      } else {
        networkFileMD5.Set(path, record);
      }
      // A locally listed file is compared by its recorded digest, without reading the disk. An
      // unlisted one is hashed; if it can be read it joins the local list, and if it also matches
      // the server's digest no download is needed.
      if (FileInfoRef local = localFileMD5.Find(path)) {
        if (local->md5() == md5) continue;
      } else {
        std::string got;
        int64_t gotLength = 0;
        if (CommonVariable::GetMD5HashFromFile(*target, got, gotLength)) {
          localFileMD5.Set(path, std::make_shared<DynamicFileInfo>(got, gotLength, ""));
          localListChanged_ = true;
          if (got == md5) continue;
        }
      }
      // The set keeps a path that is listed twice from being queued twice.
      if (downSet_.insert(path).second) {
        CheckNeedRestartGame(path);
        downFileList.push_back(path);
      }
    }
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("fileListCheck: {0}", std::string(e.what()));
    fail();
    return;
  }
  DebugPrint("End fileListCheck");
  // Stored before the next step is queued: that step publishes its own state from another thread,
  // and a later NONE could overwrite it.
  _state.store(STATE::NONE, std::memory_order_release);
  QueueOnPool(&DynamicDownload::CaclDownloadOstavFile);
}

void DynamicDownload::CheckNeedRestartGame(const std::string& file) {
  // Only ever raised here, so one file that needs a restart decides for the whole update.
  if (hx::NeedsRestart(file)) needRestartGame = true;
}

// Runs on a pool thread and turns downFileList into the download plan. It starts no transfer: it
// ends in DOWNLOAD_ASK, or in SAVEOVER when there is nothing to fetch.
void DynamicDownload::CaclDownloadOstavFile() {
  DebugPrint(hx::FormatV("CaclDownloadOstavFile, down count:{0}", static_cast<int64_t>(downFileList.size())));
  if (downFileList.empty()) {
    mBResourceUpdateOk = true;
    _state.store(STATE::SAVEOVER, std::memory_order_release);
    return;
  }
  const std::string root = DataRoot();
  const std::string platform = CommonVariable::GetNetworkPlatform();
  const std::string resurl = dui->resurl.value_or("");
  const std::string mainSite = dui->sMainSiteResUrl.value_or("");
  auto plan = std::make_shared<std::vector<DownloadTask>>();
  plan->reserve(downFileList.size());
  int64_t total = 0;
  const DownloadCallback onFile = Bound(SharedAs<DynamicDownload>(), &DynamicDownload::OnDownloadOstavFileFinshed);
  for (const std::string& path : downFileList) {
    Registry().AddCurrentDownloadFileName(FileNamePart(path));
    FileInfoRef info = networkFileMD5.Find(path);
    if (!info) continue;
    const std::string encoded = hx::PercentEncodePath(path);
    DownloadTask task;
    task.m_nLength = info->length();
    task.m_sWantMd5 = info->md5();
    // For path "a/b.bin" with version code "v12" the address ends in "/a/b.bin?12". The main
    // site's address, used for later attempts, carries no version query.
    task.m_sUrl = resurl + platform + "/" + encoded + "?" + hx::PercentEncodePath(WithoutLeadingV(info->versionCode()));
    if (!mainSite.empty()) task.m_sMainSiteUrl = mainSite + platform + "/" + encoded;
    // Dereferenced without a test because fileListCheck has already failed the list on any path
    // that DataPathOf refuses.
    task.m_sFilePath = *hx::DataPathOf(root, path);
    task.m_bStage = true;
    task.m_Callback = onFile;
    total = engine::SaturatingAdd(total, task.m_nLength);
    plan->push_back(std::move(task));
  }
  plannedFiles_ = plan->size();
  tasks = std::move(plan);
  totalDownloadSize = total;
  hx::UpdateHooks::Trigger(E_USERLOST_STEP::DownloadFiles);
  set_sliderValue(0);
  // Stored last, with release, so that a thread that sees DOWNLOAD_ASK also sees the finished
  // plan, its file count and its total size.
  _state.store(STATE::DOWNLOAD_ASK, std::memory_order_release);
}

void DynamicDownload::StartDownLoadFiles() {
  // The plan is dropped once it has been queued, so a second call finds none and does nothing.
  if (!tasks) return;
  std::shared_ptr<DownloadPool> pool = mDownloadPool;
  if (!pool) return;
  // Must come before Download: it clears the totals, so progress counts this batch alone, and it
  // would also throw away tasks already queued.
  pool->Reset();
  pool->Download(*tasks);
  tasks.reset();
  set_state(STATE::DOWNLOAD_RESOURCE);
}

// The pool calls this inside its lock after each attempt. Returning after a retry keeps the worker
// on the same file; returning without one frees it for the next task.
void DynamicDownload::OnDownloadOstavFileFinshed(const std::shared_ptr<DownloadFileEx>& downloader) {
  const std::string root = DataRoot();
  std::string rel = downloader->FilePath();
  // The lists are keyed by relative path: with root "/d/", the file "/d/a/b.bin" becomes
  // "a/b.bin".
  if (rel.starts_with(root)) rel.erase(0, root.size());
  // The smaller limit wins, and failed transfers and digest mismatches draw on the same count of
  // tries.
  const int32_t lastTry = std::min(MAX_DOWNRES_TRY, DownloadSettings::Current().maxAttempts);
  auto giveUp = [&](const char* line, const std::string& what) {
    DebugPrint(hx::FormatV(line, what));
    hx::UpdateHooks::Trigger(E_USERLOST_STEP::DownloadFilesFailed);
    // Giving up marks the update as failed but does not stop the pool; the remaining files still
    // download.
    mBResourceUpdateOk = false;
  };
  if (downloader->CurrentState() == DownloadState::Failed) {
    if (downloader->TryCount() >= lastTry) {
      giveUp("OnDownloadOstavFileFinshed {0}, failed", downloader->GetUrl());
      return;
    }
    DebugPrint(hx::FormatV("OnDownloadOstavFileFinshed {0}, failed, retry", rel));
    downloader->Retry();
    return;
  }
  // The worker digested the bytes as it wrote them; the staged file on disk is that digest's.
  std::string got = downloader->WrittenMd5();
  if (got.empty()) {
    int64_t length = 0;
    // The bytes are still under the staged name, not the final one. If they cannot be hashed, the
    // digest stays empty and the file is handled as a mismatch.
    if (!CommonVariable::GetMD5HashFromFile(StagedUpdate::StagedPath(downloader->FilePath()), got, length)) got.clear();
  }
  if (SameIgnoringCase(got, downloader->m_sWantMd5)) {
    // Recorded once the whole set is in place (SaveUpdateInfo); until then the local list stays the old one's.
    ++mUpdateResCount;
    FileInfoRef record = networkFileMD5.Find(rel);
    // The server's record is preferred because it carries the version code; the fallback has only
    // the digest and the length.
    staged_.Set(rel, record ? record : std::make_shared<DynamicFileInfo>(got, downloader->Length(), ""));
    Registry().RemoveCurrentDownloadFileName(FileNamePart(downloader->FilePath()));
    return;
  }
  if (downloader->TryCount() >= lastTry) {
    giveUp("OnDownloadOstavFileFinshed {0}, Md5不一致", rel);
    return;
  }
  DebugPrint(hx::FormatV("OnDownloadOstavFileFinshed {0}, Md5不一致, retry", rel));
  downloader->Retry();
}

std::vector<std::string> DynamicDownload::StagedPaths() const {
  std::vector<std::string> paths;
  // Leaves room for the list file that ApplyStaged appends.
  paths.reserve(staged_.size() + 1);
  for (const auto& [path, record] : staged_.entries()) paths.push_back(path);
  return paths;
}

// Writes the new local list as one more staged file, then hands the whole set to
// StagedUpdate::Apply, whose result is returned.
bool DynamicDownload::ApplyStaged(const std::string& version) {
  const std::string root = DataRoot();
  std::vector<std::string> paths = StagedPaths();
  // Works on a copy, so that a failed write of the list leaves localFileMD5 and staged_ as they
  // were and DiscardStaged can still find the staged files.
  OrderedFileMap next = localFileMD5;
  for (const auto& [path, record] : staged_.entries()) next.Set(path, record);
  // The local list joins the set as its last file: it names the new files only once they are all in place.
  const std::string text = hx::LocalListText(next);
  try {
    hx::ReplaceFile(StagedUpdate::StagedPath(root + kListFile),
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("SaveFileList: {0}", std::string(e.what()));
    return false;
  }
  paths.push_back(kListFile);
  // The paths were copied out above. With the map empty, a later DiscardStaged no longer names
  // files that now belong to the apply step.
  staged_.Clear();
  // From here the journal decides: the list on disk is left to it, whatever the outcome.
  localListChanged_ = false;
  localFileMD5 = std::move(next);
  return StagedUpdate::Apply(root, paths, version);
}

void DynamicDownload::DiscardStaged() {
  // Must run before the map is cleared, since StagedPaths reads the names from it.
  StagedUpdate::Discard(DataRoot(), StagedPaths());
  staged_.Clear();
}

// Rewrites the list from memory straight to its final name, outside the staged set, and so marks
// memory and disk as equal again.
void DynamicDownload::SaveFileList() {
  const std::string text = hx::LocalListText(localFileMD5);
  CommonVariable::CreateFile(DataRoot() + kListFile,
                             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  localListChanged_ = false;
}
