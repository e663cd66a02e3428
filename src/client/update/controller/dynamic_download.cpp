/*
 * Drives the start-up update as a state machine stepped once per frame. The copier's end signal
 * leads to a version check, then to a prompt or a file list download, a check of local files, the
 * resource download and the saving of the set. Failure, success and "nothing to do" meet in
 * Finshed(), which goes on to load tables and then notifies the receiver, so a failed update still
 * starts with the files at hand. Long work runs on other threads and reports back through the
 * atomic state, which ActionStep() acts on.
 */
#include "client/update/controller/dynamic_download.h"

#include <exception>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/startup/progress_percent.h"
#include "client/core/text/composite_format.h"
#include "client/core/versions/commons.h"
#include "client/platform/device/device_interface.h"
#include "client/resources/copier/copy_res_componet.h"
#include "client/resources/tables/local_text_table.h"
#include "client/update/apply/staged_update.h"
#include "client/update/support/update_hooks.h"
#include "client/update/support/update_texts.h"
#include "client/update/support/update_urls.h"
#include "engine/app/application.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/threads/thread_pool.h"

using TemplatePlugins::Log::LogManager;
using STATE = DynamicDownload::STATE;

namespace {

engine::RuntimePlatform HostPlatform() { return engine::World::Current().application().platform(); }
bool HostIsAndroid() { return HostPlatform() == engine::RuntimePlatform::Android; }
bool HostIsIPhone() { return HostPlatform() == engine::RuntimePlatform::IPhonePlayer; }

void ReportProgress(E_INITGAME_ACTION action, uint32_t percent) { InitGameProgressManager::Instance().AddProgress(action, percent); }

}  // namespace

// Indexed by the enum's value, so a new state needs its name at the same position here. A value
// beyond the table gives "?".
const char* DynamicDownload::StateName(STATE state) {
  static constexpr const char* kNames[] = {
      "NONE", "APN_REQUEST", "APN_FAILED", "COPY_END", "UPDATE_FILE_MD5", "WAIT_LOGIN", "WAIT_RUN", "OPEN_LOGIN",
      "UPDATE_RUN", "VERSION_WAITCHECK", "VERSION_CHECK", "VERSION_FAILED", "VERSION_CHECK_END", "DOWNLOAD_RESOURCE",
      "DOWNLOAD_APP", "DOWNLOAD_APP_RUNNING", "DOWNLOAD_FILELIST", "DOWNLOAD_P_FILELIST", "DOWNLOAD_FILE_LIST_END",
      "DOWNLOAD_CHECK", "LOAD_RESOURCE_1_OVER", "LOAD_RESOURCE_2_OVER", "INSTALL_APPLICATION", "DOWNLOAD_FAIL",
      "DOWNLOAD_ASK", "DYNAMIC_OVER", "SAVEOVER"};
  const auto index = static_cast<size_t>(state);
  return index < std::size(kNames) ? kNames[index] : "?";
}

DynamicDownload::DynamicDownload() : mDownloadPool(DownloadPool::Create()) {}

DynamicDownload::~DynamicDownload() = default;

// Clean() comes before the reference is dropped, so workers and threads are stopped while the
// controller is still reachable. Any responseState other than COPY_END keeps the copier signal
// from being taken.
void DynamicDownload::ResetStatics() {
  if (dynamicDownload) dynamicDownload->Clean();
  copyResComponet.reset();
  dynamicDownload.reset();
  responseState = STATE::WAIT_RUN;
  dui.reset();
}

// --- Static operations.

std::shared_ptr<engine::SceneObject> DynamicDownload::openUpdateObject() {
  engine::World& world = engine::World::Current();
  // StartDownload() looks for this object name, so the controller is added to the object that
  // carries the copier.
  auto object = world.CreateObject("updateVersion", world.Find("UI Root"));
  object->transform()->set_localScale(engine::Vector3::one());
  copyResComponet = object->AddComponent<CopyResComponet>();
  copyResComponet->set_overResponse(&DynamicDownload::overResponse);
  hx::UpdateHooks::JavaTrigger(E_USERLOST_STEP::CopyResStart);
  return object;
}

// Just leaves a flag in static state. The copier can therefore finish before a controller exists;
// the first ActionStep() after that picks the signal up.
void DynamicDownload::overResponse() {
  responseState = STATE::COPY_END;
  hx::UpdateHooks::JavaTrigger(E_USERLOST_STEP::CopyResEnd);
}

// Can be called again: the object and its controller are reused, and the receiver, function name
// and info are replaced. With a null `info` the download addresses keep their former values, and
// the check after the copier's signal finds no update.
void DynamicDownload::StartDownload(const std::shared_ptr<engine::SceneObject>& eventReceiver,
                                    const std::string& functionName, const std::shared_ptr<DynamicUpdateInfo>& info) {
  DebugPrint("StartDownload");
  engine::World& world = engine::World::Current();
  auto object = world.Find("updateVersion");
  if (!object) object = world.CreateObject("updateVersion");
  auto controller = object->GetComponent<DynamicDownload>();
  if (!controller) controller = object->AddComponent<DynamicDownload>();
  dynamicDownload = controller;
  controller->eventReceiver = eventReceiver;
  controller->functionNameOnLoadR1 = functionName;
  dui = info;
  if (info) {
    CommonVariable::HttpDataDownLoadPath = info->resurl.value_or("");
    CommonVariable::HttpApplicationDownLoadPath = info->appurl.value_or("");
  }
}

// Null as well once the controller has been destroyed, even though the static pointer still holds
// it. The static setters then do nothing.
std::shared_ptr<DynamicDownload> DynamicDownload::Instance() {
  return engine::Alive(dynamicDownload) ? dynamicDownload : nullptr;
}

void DynamicDownload::setRequestForceUpdateRet(bool ret) {
  if (auto controller = Instance()) controller->setForceUpdateRequest(ret);
}

void DynamicDownload::setRequestResourceUpdateRet(bool ret) {
  if (auto controller = Instance()) controller->setResourceUpdateRequest(ret);
}

void DynamicDownload::SetMessage(const std::string& text) {
  // The spelling is the lookup key and has to match the object's name in the scene.
  auto object = engine::World::Current().Find("Lable");
  if (object) hx::UpdateHooks::SetLabelText(object, text);
}

void DynamicDownload::DebugPrint(const std::string& text) {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info(text, std::span<const hx::FormatArg>{});
}

// --- Instance operations.

void DynamicDownload::set_state(STATE value) {
  // These states show progress, and downLoadAppInfo() formats its text with statedes_. Entering
  // one by a plain _state.store would leave the text unset. It is written before the release
  // store, so a thread that acquires the state sees it too.
  if (value == STATE::DOWNLOAD_RESOURCE || value == STATE::DOWNLOAD_APP_RUNNING || value == STATE::DOWNLOAD_FILELIST) {
    statedes_ = progressFormat_;
  }
  _state.store(value, std::memory_order_release);
}

// Declining a forced update ends the application; accepting asks for UPDATE_RUN, which runs the
// version check again.
void DynamicDownload::setForceUpdateRequest(bool requestRet) {
  if (!requestRet) {
    engine::World::Current().Quit();
    return;
  }
  UpdateState(STATE::UPDATE_RUN);
}

// Three outcomes: accepting runs the version check again, declining a mandatory update (updatem())
// quits, and declining an optional one ends the check, so the game goes on with its present files.
void DynamicDownload::setResourceUpdateRequest(bool requestRet) {
  if (requestRet) {
    UpdateState(STATE::UPDATE_RUN);
  } else if (dui && dui->updatem()) {
    engine::World::Current().Quit();
  } else {
    UpdateState(STATE::VERSION_CHECK_END);
  }
}

// True means that dui is set and both versions were parsed and are in range; the callers use dui
// without a further test on the strength of that. The two code members change together, and only
// on success.
bool DynamicDownload::ReadVersions() {
  const bool oldOk = CommonVariable::GetVersion(Commons::version(), old1, old2, old3, old4);
  const bool newOk = dui && CommonVariable::GetVersion(dui->version.value_or(""), new1, new2, new3, new4);
  if (!oldOk || !newOk) return false;
  const std::optional<VersionCodes> oldCodes = CommonVariableVersions::CodesOf(old1, old2, old3, old4);
  const std::optional<VersionCodes> newCodes = CommonVariableVersions::CodesOf(new1, new2, new3, new4);
  if (!oldCodes || !newCodes) {
    LogManager::GetInstance().error("version out of range: {0} / {1}", Commons::version(), dui->version.value_or(""));
    return false;
  }
  oldCodes_ = *oldCodes;
  newCodes_ = *newCodes;
  return true;
}

// The order of the tests decides. Status 1 or 2 asks for an update at once, and so does a
// differing install revision on Android; any other status but 0 then refuses. A raised app code is
// settled by UpgradeDisabled alone: with the value 1 the answer is no, even if the resource code
// is higher too.
bool DynamicDownload::CheckNeedUpdate() {
  if (!ReadVersions()) return false;
  if (dui->TrasStatus == 1 || dui->TrasStatus == 2) return true;
  const std::string& install = dui->updateinstall().value_or("");
  if (HostIsAndroid() && !install.empty() && install != Commons::Revision.value_or("")) return true;
  if (dui->TrasStatus != 0) return false;
  if (oldCodes_.app < newCodes_.app) return dui->UpgradeDisabled != 1;
  if (BaseConfig::dynamicLoad && oldCodes_.resource < newCodes_.resource) return true;
  return false;
}

bool DynamicDownload::ResourceUrlsAreSecure() {
  for (const std::optional<std::string>* url : {&dui->resurl, &dui->sMainSiteResUrl}) {
    // An absent or empty address passes, as there is nothing to fetch from it. The first plain one
    // ends the check.
    if (url->has_value() && !(*url)->empty() && !hx::IsHttpsUrl(**url)) {
      LogManager::GetInstance().error("update URL is not https, no resource update: {0}", **url);
      return false;
    }
  }
  return true;
}

// Runs for VERSION_WAITCHECK and for UPDATE_RUN. Each path ends in a prompt, in the file list
// download or in a state that finishes the update.
void DynamicDownload::updateVersionCheck() {
  hx::UpdateHooks::Trigger(E_USERLOST_STEP::VersionCheck);
  // ActionStep() has no case for this state, so the check does not start over each frame while a
  // prompt waits for its answer.
  _state.store(STATE::VERSION_CHECK, std::memory_order_release);
  if (!ReadVersions()) {
    engine::EngineLog::Log("updateVersionCheck111111111111111111111111111111111111");
    _state.store(STATE::VERSION_FAILED, std::memory_order_release);
    return;
  }
  UpdateInstall = false;
  const std::string& install = dui->updateinstall().value_or("");
  if (HostIsAndroid()) {
    // On Android a differing install revision or status 1 leads to the first prompt and status 2
    // to the second. Both return before the codes are compared, so a package prompt takes
    // precedence over a resource update.
    if ((!install.empty() && install != Commons::Revision.value_or("")) || dui->TrasStatus == 1) {
      UpdateInstall = true;
      engine::EngineLog::Log("updateVersionCheck22222222222222222222");
      PackagePromptA();
      return;
    }
    if (dui->TrasStatus == 2) {
      engine::EngineLog::Log("updateVersionCheck7777777777777777777777777");
      UpdateInstall = true;
      PackagePromptB();
      return;
    }
  }
  if (HostIsIPhone() && BaseConfig::dynamicLoad && (dui->TrasStatus == 1 || dui->TrasStatus == 2)) {
    // Copied into the callback, which runs when the message is answered; dui may have been
    // replaced by then.
    const std::string appUrl = dui->appurl.value_or("");
    hx::UpdateHooks::ShowMessage1(hx::UpdateText(dui->TrasStatus == 1 ? 525 : 526),
                                  [appUrl] {
                                    CS::DeviceInterface::showMessageBox(2, "", "", "", "", "", "", "", appUrl);
                                    engine::World::Current().Quit();
                                  },
                                  "");
    return;
  }
  if (dui->TrasStatus == 0) {
    bool appCodeRaised = false;
    if (oldCodes_.app < newCodes_.app) {
      if (dui->UpgradeDisabled == 1) {
        // Ends the whole check, so a higher resource code is not followed either.
        _state.store(STATE::VERSION_CHECK_END, std::memory_order_release);
        return;
      }
      // On the two phone platforms a raised app code is enough for the resource download. If it
      // goes from 1 to 2 with equal resource codes, an Android host fetches the file list, while
      // another platform ends in VERSION_CHECK_END.
      appCodeRaised = HostIsAndroid() || HostIsIPhone();
    }
    if (BaseConfig::dynamicLoad && (appCodeRaised || oldCodes_.resource < newCodes_.resource)) {
      // What the resource road downloads must come over https; a plain address fails the update.
      if (!ResourceUrlsAreSecure()) {
        _state.store(STATE::DOWNLOAD_FAIL, std::memory_order_release);
        return;
      }
      StartDownloadFileList();
      return;
    }
  }
  // Reached when nothing is newer, when dynamicLoad is off or when the status is one not handled
  // above.
  _state.store(STATE::VERSION_CHECK_END, std::memory_order_release);
}

// Sets the slider, the percentage and the progress text. An unknown length of 0 shows a full
// slider.
void DynamicDownload::downLoadAppInfo(float /*speed*/, float current, float length) {
  set_sliderValue(length > 0 ? current / length : 1.0f);
  // The total size, not the amount loaded so far. The unit follows from the text: with "MB" in it
  // 3145728 bytes become 3.0, with "KB" 3072 bytes become 3.0.
  double shown = length;
  if (statedes_.find("MB") != std::string::npos) shown /= 1048576.0;
  if (statedes_.find("KB") != std::string::npos) shown /= 1024.0;
  const uint32_t percent = hx::PercentOf(current, length);
  auto& registry = InitGameProgressManager::Instance();
  const std::string name = hx::UpdateHooks::ChannelLoadDetail() ? registry.GetCurrentDownloadFileName() : std::string();
  try {
    // The text's placeholders are {0} the file name, {1} the percentage and {2} the size. A format
    // that throws costs the text but not the frame.
    registry.set_downloadInfoStr(hx::FormatV(statedes_, name, percent, hx::FormatValue(hx::FormatArg(shown), "0.0")));
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("progress text: {0}", std::string(e.what()));
  }
}

void DynamicDownload::SaveUpdateInfo() {
  // One version's set or none: the files of an update that gave up are dropped and the old ones stay,
  // with their list and their version.
  const bool complete = staged_.size() == plannedFiles_;
  if (mBResourceUpdateOk && !complete) {
    LogManager::GetInstance().error("update: {0} of {1} files verified", static_cast<int64_t>(staged_.size()),
                                    static_cast<int64_t>(plannedFiles_));
  }
  const bool applied =
      mBResourceUpdateOk && complete && ApplyStaged(hx::FormatV("{0}.{1:D2}.{2}.{3}", new1, new2, new3, new4));
  if (!applied) {
    DiscardStaged();
    // The local list can have changed without any download, and those records are worth keeping
    // even though the update failed.
    if (localListChanged_) SaveFileList();
    _state.store(STATE::DOWNLOAD_FAIL, std::memory_order_release);
    hx::UpdateHooks::Trigger(E_USERLOST_STEP::DownloadFilesFailed);
    LogManager::GetInstance().error("热更新失败");
    return;
  }
  hx::UpdateHooks::Trigger(E_USERLOST_STEP::DownloadFilesSuccessed);
  if (needRestartGame) {
    hx::UpdateHooks::ShowMessage1(hx::UpdateText(500001, "更新完毕，需要重新启动游戏"),
                                  [] { CS::DeviceInterface::RestartGame(); }, "");
    // NONE has no case in ActionStep(), so start-up halts behind the message until the restart;
    // Finshed() is not called on this path.
    _state.store(STATE::NONE, std::memory_order_release);
    CustPlayerPrefs::set_isFirstLaunch(false);
    return;
  }
  _state.store(STATE::SAVEOVER, std::memory_order_release);
}

// The common end of every outcome. The three stages are reported as complete whether or not they
// ran, since a skipped stage sends no progress of its own. The workers go last, and from then on
// the download pool is null.
void DynamicDownload::Finshed(bool) {
  ReportProgress(E_INITGAME_ACTION::CHECKUPDATE, 100);
  ReportProgress(E_INITGAME_ACTION::UPDATE, 100);
  ReportProgress(E_INITGAME_ACTION::UPDATEAPK, 100);
  if (BaseConfig::dynamicLoad) {
    mIndex = 0;
    set_sliderValue(0);
    _state.store(STATE::NONE, std::memory_order_release);
    // Stores LOAD_RESOURCE_1_OVER over the NONE above; the receiver is notified when ActionStep()
    // next acts on that state, not from within this call.
    LoadPrepareFileList_1();
    DebugPrint("Finshed   LoadPrepareFileList_1 ---------!");
  } else {
    _state.store(STATE::DYNAMIC_OVER, std::memory_order_release);
  }
  hx::UpdateHooks::Trigger(E_USERLOST_STEP::LoadResources1);
  DebugPrint("Finshed    ---------!");
  DebugPrint("Finshed Destory Download Object");
  DestroyWorkers();
}

void DynamicDownload::LoadPrepareFileList_1() {
  ReportProgress(E_INITGAME_ACTION::LOADRES, 0);
  try {
    LocalTextTable::Instance().ResetLoadTable();
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("LoadPrepareFileList_1: {0}", std::string(e.what()));
  }
  _state.store(STATE::LOAD_RESOURCE_1_OVER, std::memory_order_release);
}

void DynamicDownload::LoadPreparePrefabs2(std::function<void()> actionOnLoad) {
  if (BaseConfig::dynamicLoad) {
    mIndex = 0;
    set_sliderValue(0);
    // Stored before the state changes, because ActionStep() calls it as soon as it sees
    // LOAD_RESOURCE_2_OVER.
    functionOnLoadR2 = std::move(actionOnLoad);
    _state.store(STATE::LOAD_RESOURCE_2_OVER, std::memory_order_release);
  } else {
    _state.store(STATE::DYNAMIC_OVER, std::memory_order_release);
  }
  hx::UpdateHooks::Trigger(E_USERLOST_STEP::LoadResources2);
}

void DynamicDownload::DestroyDynamic() {
  if (auto controller = Instance()) {
    if (auto object = controller->gameObject()) engine::World::Current().Destroy(object);
  }
}

void DynamicDownload::OpenLoginView(bool) { hx::UpdateHooks::JavaTrigger(E_USERLOST_STEP::OpenLoginView_Update); }

void DynamicDownload::ErrorDebugLog(const std::string& text) {
  m_error_ = text;
  LogManager::GetInstance().error(text, std::span<const hx::FormatArg>{});
}

// Runs from OnDestroy() and from ResetStatics(), so it can happen twice for one controller;
// DestroyWorkers() allows for that by clearing each pointer it has dealt with.
void DynamicDownload::Clean() {
  DestroyWorkers();
  ThreadManager::GetInstance().StopThread(scanThread_);
  ThreadManager::GetInstance().StopThread(checkThread_);
  prepareFileList.clear();
  downFileList.clear();
  loadFileList.clear();
}

void DynamicDownload::DestroyWorkers() {
  for (auto* worker : {&appDownload, &fileListDownload, &pFileListDownload_}) {
    if (*worker) (*worker)->Destroy();
    worker->reset();
  }
  // The pool is created once, in the constructor, and not again. ProgressStep() tests for null
  // because of this reset.
  if (mDownloadPool) mDownloadPool->Destroy();
  mDownloadPool.reset();
}

std::string DynamicDownload::DataRoot() const { return CommonVariable::PersistentDataPath(); }

// Runs a member step on a pool thread. The captured reference keeps the controller alive until the
// step is done, even if its object is destroyed meanwhile.
void DynamicDownload::QueueOnPool(void (DynamicDownload::*step)()) {
  auto self = SharedAs<DynamicDownload>();
  engine::World::Current().threadPool().QueueUserWorkItem([self, step] { (self.get()->*step)(); });
}

// --- Engine calls.

void DynamicDownload::Start() {
  // The entry finishes a cut-short pass first thing at start; a controller started another way does it here.
  StagedUpdate::CompletePending(DataRoot());
  // Read here, on the main thread: the states entered on other threads reuse it.
  progressFormat_ = hx::UpdateText(70003);
  // ActionStep() has no case for it: the controller idles until the copier's signal arrives.
  _state.store(STATE::WAIT_LOGIN, std::memory_order_release);
}

// Progress comes first, so a download that completes in this frame has its new state acted on in
// the same frame.
void DynamicDownload::Update() {
  ProgressStep();
  ActionStep();
}

void DynamicDownload::OnDestroy() { Clean(); }

void DynamicDownload::ProgressStep() {
  const STATE now = state();
  // The state is read once at the top, so a change made by another thread in the middle of this
  // step counts from the next read.
  if (now == STATE::DOWNLOAD_RESOURCE && mDownloadPool) {
    const int64_t current = mDownloadPool->GetCurrent();
    const int64_t speed = mDownloadPool->GetSpeed();
    const int64_t total = mDownloadPool->TotalLength();
    downLoadAppInfo(static_cast<float>(speed), static_cast<float>(current), static_cast<float>(total));
    ReportProgress(E_INITGAME_ACTION::UPDATE, hx::PercentOf(static_cast<double>(current), static_cast<double>(total)));
    // Complete means that the pool has finished, not that every file arrived; SaveUpdateInfo()
    // decides between the two.
    if (mDownloadPool->IsComplete()) {
      if (BaseConfig::debugOutPut) {
        // The message asks whether any file failed, so a good result prints "否" (no).
        LogManager::GetInstance().info("OnDownloadOstavFileFinshed 下载完成, 是否有更新失败文件:{0}",
                                       std::string(mBResourceUpdateOk ? "否" : "是"));
      }
      // Every path through it leaves DOWNLOAD_RESOURCE, so it runs once per download.
      SaveUpdateInfo();
    }
  } else if (now == STATE::DOWNLOAD_APP_RUNNING && appDownload) {
    const auto current = static_cast<float>(appDownload->Current());
    const auto length = static_cast<float>(appDownload->Length());
    downLoadAppInfo(static_cast<float>(appDownload->Speed()), current, length);
    ReportProgress(E_INITGAME_ACTION::UPDATEAPK, hx::PercentOf(current, length));
  }
}

bool DynamicDownload::TakeCopierSignal() {
  if (responseState != STATE::COPY_END) return false;
  // Cleared at once, so one copier run starts one check.
  responseState = STATE::NONE;
  hx::UpdateHooks::JavaTrigger(E_USERLOST_STEP::StartCheck);
  DebugPrint("CheckNeedUpdate  ------!");
  // Without info, with getHttpF() true or with nothing newer, the update is finished right away.
  // Otherwise the version check itself starts in the next frame.
  if (dui && !dui->getHttpF() && CheckNeedUpdate()) {
    ReportProgress(E_INITGAME_ACTION::CHECKUPDATE, 50);
    OpenLoginView(false);
    _state.store(STATE::VERSION_WAITCHECK, std::memory_order_release);
  } else {
    Finshed(true);
  }
  return true;
}

void DynamicDownload::ActionStep() {
  if (TakeCopierSignal()) return;
  const STATE now = state();
  switch (now) {
    case STATE::UPDATE_FILE_MD5:
      // Waits for the scan of the local files, looking at the flag once per frame.
      if (LOCALFILE_MD5_END.load(std::memory_order_acquire)) {
        // Set before the thread starts: the next frame then cannot start a second one, and this
        // store cannot overwrite a state set by fileListCheck().
        _state.store(STATE::DOWNLOAD_CHECK, std::memory_order_release);
        auto self = SharedAs<DynamicDownload>();
        checkThread_ = ThreadManager::GetInstance().StartThread([self](std::stop_token) { self->fileListCheck(); });
      }
      break;
    case STATE::UPDATE_RUN:
      DebugPrint("UPDATE_RUN");
      updateVersionCheck();
      break;
    case STATE::VERSION_WAITCHECK:
      DebugPrint("VERSION_WAITCHECK");
      updateVersionCheck();
      break;
    // These three share one end: a failed update is not tried again here, and start-up goes on
    // with the files in place.
    case STATE::VERSION_FAILED:
    case STATE::VERSION_CHECK_END:
    case STATE::DOWNLOAD_FAIL:
      DebugPrint(hx::FormatV("Finshed On Fail Or No Update,{0}", std::string(StateName(now))));
      Finshed(true);
      break;
    case STATE::DOWNLOAD_FILE_LIST_END:
      DebugPrint("DOWNLOAD_FILE_LIST_END");
      LoadLocalFileMd5();
      break;
    case STATE::LOAD_RESOURCE_1_OVER:
      // The receiver was handed in by StartDownload() and may have been destroyed since.
      if (engine::Alive(eventReceiver) && !functionNameOnLoadR1.empty()) eventReceiver->SendMessage(functionNameOnLoadR1);
      _state.store(STATE::NONE, std::memory_order_release);
      ReportProgress(E_INITGAME_ACTION::LOADRES, 100);
      break;
    case STATE::LOAD_RESOURCE_2_OVER:
      // Called before DYNAMIC_OVER is stored, because that state destroys the controller's object
      // in a later step.
      if (functionOnLoadR2) functionOnLoadR2();
      _state.store(STATE::DYNAMIC_OVER, std::memory_order_release);
      break;
    case STATE::INSTALL_APPLICATION:
      InstallStep();
      break;
    case STATE::DOWNLOAD_ASK:
      // Stored first, so the question is asked once and a state set by the queued download step is
      // not overwritten from here.
      _state.store(STATE::NONE, std::memory_order_release);
      if (HostIsIPhone()) {
        // Only the iPhone player is asked before the download; other platforms start it at once.
        // 5242880 bytes are shown as 5.0.
        const float megabytes = static_cast<float>(totalDownloadSize) * (1.0f / 1048576.0f);
        std::string text;
        try {
          text = hx::FormatV(hx::UpdateText(70004, "检测到有新的游戏更新，一共{0}MB，是否下载？"),
                             hx::FormatValue(hx::FormatArg(megabytes), "0.0"));
        } catch (const std::exception& e) {
          // If the text cannot be formatted, the bare number is shown, so the question still
          // appears.
          text = hx::FormatValue(hx::FormatArg(megabytes), "0.0");
        }
        auto self = SharedAs<DynamicDownload>();
        // The download starts on a pool thread once the player agrees; declining quits the
        // application.
        hx::UpdateHooks::ShowMessage2(
            text, [self] { self->QueueOnPool(&DynamicDownload::StartDownLoadFiles); },
            [] { engine::World::Current().Quit(); }, hx::UpdateText(60739, "下载"), hx::UpdateText(70005, "退出游戏"));
      } else {
        QueueOnPool(&DynamicDownload::StartDownLoadFiles);
      }
      break;
    case STATE::DYNAMIC_OVER:
      // Destroying the object ends in OnDestroy(), which cleans up workers, threads and lists.
      DestroyDynamic();
      break;
    case STATE::SAVEOVER:
      // Records learnt without a download (digests of unlisted files, optional content) are kept too.
      if (localListChanged_) SaveFileList();
      DebugPrint("Finshed Update Resource Success");
      Finshed(true);
      break;
    // States without a case wait for something else: an answer to a prompt, a worker thread or a
    // running download.
    default:
      break;
  }
}
