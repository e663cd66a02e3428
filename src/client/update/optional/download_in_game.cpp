/*
 * Fetches the missing files of one content folder while the game runs and shows the progress.
 * Initial compares the two list files with the disk and fills fileMD5 and downFileList;
 * UpdateDownloadFiles moves paths from there into downloadList, a few at a time. Each result is
 * checked and written in OnDownloadOstavFileFinshed, which then starts the next file. Update draws
 * the bar and calls Finish when all is done or, after an error, when the bar has run back to zero.
 * Finish reports through callFuncion and destroys the object, so callFuncion has to be set before
 * Initial, which may finish at once.
 */
#include "client/update/optional/download_in_game.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <string_view>

#include "client/core/common_variable.h"
#include "client/core/paths/directories.h"
#include "client/core/log/log_manager.h"
#include "client/core/text/composite_format.h"
#include "client/resources/fetch/replace_file.h"
#include "client/update/filelist/file_list_text.h"
#include "client/update/support/update_hooks.h"
#include "client/update/support/update_texts.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

using TemplatePlugins::Log::LogManager;

namespace CS {

namespace {

// The outputs are cleared first because callers reuse the same variables from line to line. A line
// that cannot be parsed gives false, so it is skipped and the rest of the list still counts.
bool ReadLine(const std::string& line, std::string& file, std::string& md5, int64_t& length) {
  std::string versionCode;
  file.clear();
  md5.clear();
  length = 0;
  try {
    return CommonVariable::GetFileMD5(line, file, md5, length, versionCode);
  } catch (const std::exception&) {
    return false;
  }
}

// A folder's files are those with the folder as whole path segments anywhere in their path: "Game1" (or
// "Game1/") takes "LoadResources/Game1/a.bin", never "Game10/a.bin" or "MyGame1/a.bin".
bool InFolder(const std::string& path, std::string_view folder) {
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  // Without this an empty folder name would be found at every position of the path.
  if (folder.empty()) return false;
  // Later matches are tried as well: for "Game1" in "Game10/Game1/a.bin" the match at 0 is
  // followed by '0' and fails, while the one at 7 stands between two slashes and counts.
  for (size_t at = path.find(folder); at != std::string::npos; at = path.find(folder, at + 1)) {
    const size_t end = at + folder.size();
    if ((at == 0 || path[at - 1] == '/') && end < path.size() && path[end] == '/') return true;
  }
  return false;
}

// A refused name counts as not missing, so it is never queued for download. Only existence is
// tested, not size or digest.
bool Missing(const std::string& path) {
  auto target = hx::DataPathOf(CommonVariable::PersistentDataPath(), path);
  std::error_code ec;
  return target && !std::filesystem::exists(*target, ec);
}

// Cut at the first dot, not the last: "a/b.tar.gz" gives "b".
std::string BareName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string WithoutFolders(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void DownloadInGame::Awake() {
  lengthTotal = 0;
  runUpdate_ = false;
  error = false;
  robackSpeed = 0;
  LastTime = 0;
  LastLength = 0;
  CurrentLength = 0;
  Speed = 0;
  // The heading of the message; each failed file adds its name on a line below. It is set without
  // any error too, so the receiver has to go by the error flag and not by the text.
  errorMessage = hx::UpdateText(225);
}

void DownloadInGame::Start() {
  auto object = gameObject();
  if (!object) return;
  if (auto child = object->FindChild("ProgressBar"); child && hx::UpdateHooks::ProgressBarOf) {
    // Start and Initial both set the bar and the label, and whichever runs later wins. A child
    // without a usable widget leaves the earlier one in place.
    if (auto bar = hx::UpdateHooks::ProgressBarOf(child)) progressBar = bar;
  }
  if (auto child = object->FindChild("text_speed"); child && hx::UpdateHooks::LabelOf) {
    if (auto label = hx::UpdateHooks::LabelOf(child)) text_speed = label;
  }
}

void DownloadInGame::Initial(const std::string& feildName, const std::shared_ptr<engine::Component>& pb,
                             const std::shared_ptr<engine::Component>& label) {
  const std::string data = CommonVariable::PersistentDataPath();
  const std::string pList = data + CommonVariable::FPartConfigFileName;
  const std::string list = data + CommonVariable::FileConfigFileName;
  std::error_code ec;
  if (feildName.empty() || !std::filesystem::exists(pList, ec) || !std::filesystem::exists(list, ec)) {
    hx::UpdateHooks::ShowMessage1(hx::UpdateText(69), nullptr, "");
    Finish();
    return;
  }
  std::string file, md5;
  int64_t length = 0;
  std::vector<std::string> missing;
  // The first list only says which files of the folder are wanted and absent. Their digest and
  // length come from the second list below.
  for (const std::string& line : hx::ReadListLines(pList)) {
    if (ReadLine(line, file, md5, length) && InFolder(file, feildName) && Missing(file)) missing.push_back(file);
  }
  for (const std::string& line : hx::ReadListLines(list)) {
    if (!ReadLine(line, file, md5, length) || !InFolder(file, feildName)) continue;
    // A path the first list did not mark as missing is passed over, and of two lines for the same
    // path the first one counts. A missing file that the second list does not know is not fetched.
    if (std::find(missing.begin(), missing.end(), file) == missing.end() || fileMD5.Contains(file)) continue;
    fileMD5.Set(file, std::make_shared<DynamicFileInfo>(md5, length, ""));
  }
  if (pb) progressBar = pb;
  if (label) text_speed = label;
  for (const auto& [path, info] : fileMD5.entries()) {
    // The lengths come from a text file, so the sum stops at the limit of the type instead of
    // overflowing.
    lengthTotal = engine::SaturatingAdd(lengthTotal, info->length());
    downFileList.push_back(path);
  }
  runUpdate_ = true;
  if (downFileList.empty()) {
    // Nothing to fetch: done now, not after a ratio of nothing over nothing.
    Finish();
    return;
  }
  UpdateDownloadFiles();
}

void DownloadInGame::MissileInitial(const std::shared_ptr<engine::Component>& pb,
                                    const std::shared_ptr<engine::Component>& label) {
  missile_progressBar = pb;
  missile_text_speed = label;
}

// True when no listed file of the folder is absent, which includes an empty list; no list at all
// gives false. Unreadable lines are skipped.
bool DownloadInGame::CheckResource(const std::string& feildName,
                                   const std::optional<std::vector<std::string>>& fileConfigList) {
  if (!fileConfigList) return false;
  std::string file, md5;
  int64_t length = 0;
  for (const std::string& line : *fileConfigList) {
    if (ReadLine(line, file, md5, length) && InFolder(file, feildName) && Missing(file)) return false;
  }
  return true;
}

void DownloadInGame::UpdateDownloadFiles() {
  if (downFileList.empty() && downloadList.empty()) {
    // With both lists empty the count is set to the full total, so that the ratio in Update is
    // exactly 1 and Finish can follow.
    CurrentLength = lengthTotal;
    return;
  }
  std::lock_guard listLock(downloadListLock_);
  // Tops the running downloads up to the limit; it is called once at the start and again after
  // each file that was written.
  while (downloadList.size() < kParallelDownloads) {
    std::lock_guard pendingLock(downFileListLock_);
    if (downFileList.empty()) break;
    // A copy, because the element is erased on the next line and the path is still needed for the
    // downloader, which starts its thread inside Create.
    const std::string path = downFileList.front();
    downFileList.erase(downFileList.begin());
    // A weak reference, so a running download neither keeps this component alive nor calls into
    // one that has been destroyed.
    std::weak_ptr<DownloadInGame> weak = SharedAs<DownloadInGame>();
    // Kept in memory and written only once it has passed its check.
    auto downloader = DownloadFile::Create(
        path,
        [weak](bool succeed, const std::string& fileName, const ByteBuffer& buffer, const std::string& errorText) {
          if (auto self = weak.lock(); engine::Alive(self)) self->OnDownloadOstavFileFinshed(succeed, fileName, buffer, errorText);
        },
        false, "");
    downloadList.emplace_back(path, std::move(downloader));
  }
}

void DownloadInGame::OnDownloadOstavFileFinshed(bool succeed, const std::string& fileName, const ByteBuffer& buffer,
                                                const std::string& errorText) {
  FileInfoRef entry = fileMD5.Find(fileName);
  // The body has to match the listed length and digest before anything touches the disk. A null
  // buffer or a file unknown to fileMD5 takes the error path below.
  if (succeed && entry && buffer && buffer->size() == static_cast<size_t>(entry->length()) &&
      CommonVariable::GetMD5FromBytes(*buffer) == entry->md5()) {
    bool written = false;
    try {
      if (auto target = hx::DataPathOf(CommonVariable::PersistentDataPath(), fileName)) {
        hx::MakeDirectories(std::filesystem::path(*target).parent_path().string());
        hx::ReplaceFile(*target, std::span<const uint8_t>(*buffer));
        written = true;
      }
    } catch (const std::exception& e) {
      LogManager::GetInstance().error("创建{0}文件失败: {1}", fileName, std::string(e.what()));
    }
    if (written) {
      {
        std::lock_guard listLock(downloadListLock_);
        auto it = std::find_if(downloadList.begin(), downloadList.end(), [&](const auto& e) { return e.first == fileName; });
        if (it != downloadList.end()) {
          it->second->Destroy();
          downloadList.erase(it);
        }
      }
      // Until now Update counted these bytes through the downloader, which has just left the list,
      // so they move into CurrentLength and are not counted twice.
      CurrentLength += static_cast<int64_t>(buffer->size());
      UpdateDownloadFiles();
      return;
    }
  }
  if (!errorText.empty()) LogManager::GetInstance().error("{0}: {1}", fileName, errorText);
  // The failed entry stays in downloadList until OnDestroy and starts no successor. Downloads
  // already running may still finish, and each further failure adds its name.
  error = true;
  errorMessage += "\n\t" + BareName(fileName);
}

void DownloadInGame::Show(float value, const std::string& text) {
  hx::UpdateHooks::SetProgress(progressBar, value);
  hx::UpdateHooks::SetProgress(missile_progressBar, value);
  hx::UpdateHooks::SetText(text_speed, text);
  hx::UpdateHooks::SetText(missile_text_speed, text);
}

void DownloadInGame::Update() {
  if (!runUpdate_ || finished_) return;
  const float frame = engine::World::Current().time().deltaTime;
  // Bytes of files already written plus what the running downloads have received so far.
  int64_t current = CurrentLength;
  for (const auto& [path, downloader] : downloadList) current += downloader->Current();
  LastTime += frame;
  // Measured over at least a quarter of a second to steady the figure: 50,000 new bytes in 0.5 s
  // give 100,000 bytes per second.
  if (LastTime > 0.25f) {
    Speed = static_cast<float>(current - LastLength) / LastTime;
    LastLength = current;
    LastTime = 0;
  }
  // Files that are all listed with length 0 give a total of 0, which counts as complete.
  const double ratio = lengthTotal > 0 ? static_cast<double>(current) / static_cast<double>(lengthTotal) : 1.0;
  if (error) {
    // The bar runs back by a tenth of its width per second: from 0.5, with no more bytes arriving,
    // Finish follows after about five seconds.
    robackSpeed += frame * 0.1f;
    const float shown = std::max(0.0f, static_cast<float>(ratio) - robackSpeed);
    Show(shown, hx::UpdateText(68));
    if (shown <= 0) Finish();
    return;
  }
  const std::string name = downloadList.empty() ? std::string() : downloadList.front().second->Name();
  // Rounded down, so 0.999 shows as 99 and 100 appears only at the full total.
  const int64_t percent = static_cast<int64_t>(std::clamp(ratio, 0.0, 1.0) * 100.0);
  // An exception while formatting or showing the text is logged, and the end check below is still
  // reached.
  try {
    if (hx::UpdateHooks::ChannelLoadDetail()) {
      Show(0, hx::FormatV(hx::UpdateText(70007, "正在下载\n{0}\n{1}%"), WithoutFolders(name), percent));
    } else {
      Show(static_cast<float>(std::clamp(ratio, 0.0, 1.0)), hx::FormatV(hx::UpdateText(70010, "正在下载\n{0}%"), percent));
    }
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("DownloadInGame: {0}", std::string(e.what()));
  }
  // The ratio alone is not enough: all bytes may have arrived while the last file still waits for
  // its check and its write, and it leaves downloadList only after that.
  if (ratio >= 1 && downloadList.empty() && downFileList.empty()) Finish();
}

void DownloadInGame::Finish() {
  if (finished_) return;
  // Set before the call, so that a call-back leading here again does not report twice.
  finished_ = true;
  if (callFuncion) callFuncion(error, errorMessage);
  runUpdate_ = false;
  if (auto object = gameObject()) engine::World::Current().Destroy(object);
}

void DownloadInGame::OnDestroy() {
  std::lock_guard listLock(downloadListLock_);
  // Stops the workers and drops their call-backs, so nothing is delivered for files still under
  // way.
  for (auto& [path, downloader] : downloadList) downloader->Destroy();
  downloadList.clear();
}

}  // namespace CS
