// The package road of the hot-update controller: the prompts, the resumable package download with its
// MD5 check and main-site retry, the failure dialogs and the install. Main thread only.

#include <cctype>
#include <filesystem>

#include "client/core/common_variable.h"
#include "client/core/log/log_manager.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/versions/commons.h"
#include "client/platform/device/device_interface.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/support/update_hooks.h"
#include "client/update/support/update_texts.h"
#include "client/update/support/update_urls.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

namespace fs = std::filesystem;
using TemplatePlugins::Log::LogManager;
using STATE = DynamicDownload::STATE;

namespace {

// The error_code form does not throw, and a missing file is no error. A file that cannot be
// removed is passed over silently, so callers must not take its absence for granted.
void RemoveFile(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// A path that cannot be examined counts as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values other than EOF, which a plain char above 127 can
  // be; hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The entry object, which receives the answers of the native dialogs.
std::string EntryObjectName() {
  auto entry = Commons::MainBehaviour();
  // Without a living entry object the receiver name is empty.
  if (!engine::Alive(entry)) return {};
  auto object = entry->gameObject();
  return object ? object->name() : std::string();
}

// The package's main-site address, used only when it is https.
std::string PackageMainSite(const std::shared_ptr<DynamicUpdateInfo>& info) {
  const std::string url = info ? info->sMainSiteApkUrl.value_or("") : std::string();
  // An empty address is returned without a log line, since having no main site is normal. Callers
  // read the empty string as "no second address to try".
  if (url.empty() || hx::IsHttpsUrl(url)) return url;
  LogManager::GetInstance().error("package main-site URL is not https, not used: {0}", url);
  return {};
}

int32_t StoredPackageCode() {
  try {
    return CustPlayerPrefs::LastDownApkVersion();
  } catch (const std::exception&) {
    // 0 fails the "last >= 1" test in StartDownloadApp, so an unreadable setting never lets a
    // package already on disk be installed.
    return 0;
  }
}

}  // namespace

void DynamicDownload::PackagePromptA() { PackagePrompt(true); }
void DynamicDownload::PackagePromptB() { PackagePrompt(false); }

// Needs dui to be set, since it is read here without a check. The button's action checks it again,
// because the answer comes later and the info may have gone by then. The flag picks only the text
// and the log lines; both prompts take the same road.
void DynamicDownload::PackagePrompt(bool promptA) {
  const std::string text = hx::UpdateText(promptA ? 525 : 526);
  // Held by the button's action, so the controller outlives the wait for the player.
  auto self = SharedAs<DynamicDownload>();
  if (dui->updateAPKInside || !dui->appurl.value_or("").empty()) {
    hx::UpdateHooks::ShowMessage1(
        text,
        [self, promptA] {
          if (promptA) engine::EngineLog::Log("updateVersionCheck4444444444444444444444444444");
          if (dui && dui->updateAPKInside) {
            engine::EngineLog::Log(promptA ? "updateVersionCheck5555555555555555555555" : "updateVersionCheck999999999999999999");
            self->StartDownloadApp();
          } else {
            engine::EngineLog::Log(promptA ? "updateVersionCheck66666666666666666666"
                                           : "updateVersionCheckAAAAAAAAAAAAAAAAAAAAAAAAAA");
            CS::DeviceInterface::OpenUrl(dui ? dui->appurl.value_or("") : std::string());
            engine::World::Current().Quit();
          }
        },
        "");
    return;
  }
  // With neither an in-game package nor an address there is nothing to offer, and the only button
  // quits.
  hx::UpdateHooks::ShowMessage1(
      hx::UpdateText(203103),
      [promptA] {
        engine::EngineLog::Log(promptA ? "updateVersionCheck3333333333333333333333333"
                                       : "updateVersionCheck888888888888888888888888");
        engine::World::Current().Quit();
      },
      "");
}

// Decides between installing, resuming and fetching afresh by comparing the wanted version code
// with the one stored at the last download. With 7 stored and 7 wanted, a whole package goes
// straight to the install state and a part is kept for resuming. With 7 stored and 8 wanted, both
// are deleted and the download starts from nothing.
void DynamicDownload::StartDownloadApp() {
  auto& registry = InitGameProgressManager::Instance();
  registry.AddProgress(E_INITGAME_ACTION::CHECKUPDATE, 100);
  hx::UpdateHooks::Trigger(E_USERLOST_STEP::DownloadAPK);
  const std::string name = CommonVariable::ApplicationName();
  registry.AddCurrentDownloadFileName(name);
  const std::string package = DataRoot() + name;
  const std::string partial = package + CommonVariable::BreakPointExtension;
  const int32_t code = AppCode();
  // Read before the new code is stored further down; afterwards the two would always be equal and
  // an old part would be resumed into the new package.
  const int32_t last = StoredPackageCode();
  if (Exists(package)) {
    // The lower bound keeps a stored 0, meaning no known download, from matching a code of 0.
    if (last >= 1 && code == last) {
      _state.store(STATE::INSTALL_APPLICATION, std::memory_order_release);
      return;
    }
    RemoveFile(package);
  }
  if (code != last && Exists(partial)) RemoveFile(partial);
  const std::string appUrl = dui ? dui->appurl.value_or("") : std::string();
  if (!hx::IsHttpsUrl(appUrl)) {
    // A store link or a web page is downloaded by nothing here: the device opens it, as on the browser road.
    ErrorDebugLog("package URL is not https, opened by the device: " + appUrl);
    CS::DeviceInterface::OpenUrl(appUrl);
    engine::World::Current().Quit();
    return;
  }
  // Each new download gets one switch to the main site.
  burlTry_ = false;
  set_state(STATE::DOWNLOAD_APP_RUNNING);
  if (!appDownload) appDownload = DownloadFileEx::Create();
  // Stored before the download starts, so that after an interruption the next run recognises the
  // part as belonging to this version.
  CustPlayerPrefs::set_LastDownApkVersion(code);
  // The controller holds the downloader, so a strong pointer in the call-back could keep both
  // alive in a circle. A controller that is gone or destroyed ignores the result.
  std::weak_ptr<DynamicDownload> weak = SharedAs<DynamicDownload>();
  appDownload->DownloadFile(appUrl, package, true,
                            [weak](const std::shared_ptr<DownloadFileEx>& downloader) {
                              if (auto self = weak.lock(); engine::Alive(self)) self->OnDownloadAppFinshed(downloader);
                            },
                            "");
}

// Runs at the end of every attempt, including those it starts itself through Retry. The main site
// is tried once, whether the first trouble was a bad digest or a failed transfer, because both
// branches share burlTry_. Plain failures are then repeated up to the limit, and the dialog comes
// last.
void DynamicDownload::OnDownloadAppFinshed(const std::shared_ptr<DownloadFileEx>& downloader) {
  const std::string mainSite = PackageMainSite(dui);
  const std::string package = downloader->FilePath();
  if (downloader->CurrentState() == DownloadState::Success) {
    if (CheckApkMd5(package)) {
      _state.store(STATE::INSTALL_APPLICATION, std::memory_order_release);
      hx::UpdateHooks::Trigger(E_USERLOST_STEP::DownloadAPKSuccessed);
      InitGameProgressManager::Instance().RemoveCurrentDownloadFileName(CommonVariable::ApplicationName());
      return;
    }
    if (!burlTry_ && !mainSite.empty()) {
      burlTry_ = true;
      // Nothing here sets the address back, so later retries of this download stay on the main
      // site.
      downloader->m_sUrl = mainSite;
      RemoveFile(package);
      // 0 means the retry has started and will report here again. Otherwise control falls through
      // to the dialog.
      if (downloader->Retry() == 0) {
        ErrorDebugLog("下载Apk Md5不一致,从备用URL下载");
        return;
      }
    }
    RemoveFile(package);
    FailureDialog(hx::UpdateText(24706, "下载APK与实际的APK文件不一致,DNS被劫持或线路故障!"), "下载Apk Md5不一致,跳转至浏览器下载");
    return;
  }

  // Trying again cannot help until the player frees space, so this case comes before the retries.
  // It is recognised by the error text alone, which ties it to the downloader's wording.
  if (downloader->Error().find("Disk full") != std::string::npos) {
    const std::string receiver = EntryObjectName();
    CS::DeviceInterface::showMessageBox(0, hx::UpdateText(24700, "更新失败"),
                                        hx::UpdateText(24702, "存储空间不足,请整理存储空间后重试!"), "",
                                        hx::UpdateText(187, "确定"), receiver, "confirmDownloadApkFailed",
                                        "confirmDownloadApkFailed", "");
    return;
  }
  if (!burlTry_ && !mainSite.empty()) {
    burlTry_ = true;
    downloader->m_sUrl = mainSite;
    RemoveFile(package);
    if (downloader->Retry() != 0) _state.store(STATE::DOWNLOAD_FAIL, std::memory_order_release);
    return;
  }
  if (downloader->TryCount() <= MAX_DOWNAPP_TRY) {
    RemoveFile(package);
    if (downloader->Retry() != 0) _state.store(STATE::DOWNLOAD_FAIL, std::memory_order_release);
    return;
  }
  FailureDialog(hx::UpdateText(24704, "网络连接超时,请检查网络是否畅通!"), "下载Apk失败,跳转至浏览器下载");
}

// When the device can open the package address, the button offers the browser; otherwise it only
// confirms the failure. The same answer name is passed twice, so either way of closing the box is
// reported alike. The second text goes to the log, not to the player.
void DynamicDownload::FailureDialog(const std::string& content, const std::string& errorText) {
  const std::string appUrl = dui ? dui->appurl.value_or("") : std::string();
  const bool browser = CS::DeviceInterface::CanOpenUrl(appUrl);
  const std::string answer = browser ? "confirmDownloadApkByWeb" : "confirmDownloadApkFailed";
  CS::DeviceInterface::showMessageBox(0, hx::UpdateText(24700, "更新失败"), content, "",
                                      browser ? hx::UpdateText(24705, "浏览器下载") : hx::UpdateText(187, "确定"),
                                      EntryObjectName(), answer, answer, "");
  ErrorDebugLog(errorText);
}

// Fails closed: a package that is missing or cannot be read is never installed. Only a reply without a
// digest accepts any package.
bool DynamicDownload::CheckApkMd5(const std::string& sApkFileName) {
  if (!dui || dui->apkmd5.value_or("").empty()) return true;
  if (sApkFileName.empty()) return false;
  std::string name = sApkFileName;
  // A name that does not exist as given is tried once more under the data root, so a bare file
  // name works as well as a full path.
  if (!Exists(name)) name = DataRoot() + name;
  if (!Exists(name)) {
    LogManager::GetInstance().error("比对APK MD5,文件不存在{0}", name);
    return false;
  }
  std::string digest;
  int64_t length = 0;
  if (!CommonVariable::GetMD5HashFromFile(name, digest, length)) return false;
  // The comparison is exact, so a reply with "9F0A" has to become "9f0a" first. The lower-case
  // form is written back into dui.
  dui->apkmd5 = Lower(*dui->apkmd5);
  return *dui->apkmd5 == digest;
}

void DynamicDownload::InstallStep() {
  DebugPrint("installApplication");
  CustPlayerPrefs::set_isFirstLaunch(true);
  // Set before the device is asked for anything, so the controller is left in NONE whether the
  // install starts or the permission is missing.
  _state.store(STATE::NONE, std::memory_order_release);
  const std::string package = DataRoot() + CommonVariable::ApplicationName();
  if (CS::DeviceInterface::checkInstallPermission()) {
    CS::DeviceInterface::installApplication(package);
    return;
  }
  // The path is captured by value, because the button is pressed after this method has returned.
  hx::UpdateHooks::ShowMessage1(hx::UpdateText(205428), [package] { CS::DeviceInterface::startInstallSetting(package); },
                                "");
}
