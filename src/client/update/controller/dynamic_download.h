#pragma once
// The hot-update controller: on every start it decides whether the client goes on with what it has,
// fetches changed resource files, or must be replaced by a new app package, carries that out, and hands
// control back to the entry with "CallBackLogin". A component on "updateVersion", stepped once per frame.
//
// Its roads are defined beside their topics: the version rule, the per-frame step and the ends here; the
// resource road (file lists, comparison, pooled downloads) in update/filelist/dynamic_download_filelist.cpp;
// the package road in update/package/dynamic_download_package.cpp.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "client/core/files/common_variable_files.h"
#include "client/core/scheduler/thread_manager.h"
#include "client/core/versions/version_numbers.h"
#include "client/update/controller/dynamic_update_info.h"
#include "client/update/download/download_file_ex.h"
#include "client/update/download/download_pool.h"
#include "client/update/filelist/ordered_file_map.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

class CopyResComponet;

class DynamicDownload final : public engine::WenkBehaviour {
 public:
  enum class STATE : int32_t {
    NONE = 0,
    APN_REQUEST = 1,
    APN_FAILED = 2,
    COPY_END = 3,
    UPDATE_FILE_MD5 = 4,
    WAIT_LOGIN = 5,
    WAIT_RUN = 6,
    OPEN_LOGIN = 7,
    UPDATE_RUN = 8,
    VERSION_WAITCHECK = 9,
    VERSION_CHECK = 10,
    VERSION_FAILED = 11,
    VERSION_CHECK_END = 12,
    DOWNLOAD_RESOURCE = 13,
    DOWNLOAD_APP = 14,
    DOWNLOAD_APP_RUNNING = 15,
    DOWNLOAD_FILELIST = 16,
    DOWNLOAD_P_FILELIST = 17,
    DOWNLOAD_FILE_LIST_END = 18,
    DOWNLOAD_CHECK = 19,
    LOAD_RESOURCE_1_OVER = 20,
    LOAD_RESOURCE_2_OVER = 21,
    INSTALL_APPLICATION = 22,
    DOWNLOAD_FAIL = 23,
    DOWNLOAD_ASK = 24,
    DYNAMIC_OVER = 25,
    SAVEOVER = 26,
  };
  static const char* StateName(STATE state);

  static constexpr int32_t MAX_DOWNAPP_TRY = 2;
  static constexpr int32_t MAX_DOWNRES_TRY = 2147483647;

  const char* TypeName() const override { return "DynamicDownload"; }
  DynamicDownload();
  ~DynamicDownload() override;

  // --- Static state, one set for the process (hx::ResetProcessState clears it).
  static inline std::shared_ptr<CopyResComponet> copyResComponet;
  static inline std::shared_ptr<DynamicDownload> dynamicDownload;
  static inline STATE responseState = STATE::WAIT_RUN;
  static inline std::shared_ptr<DynamicUpdateInfo> dui;
  static void ResetStatics();

  // --- Static operations.
  // "updateVersion" under "UI Root" with the copier; the copier's end opens the gate.
  static std::shared_ptr<engine::SceneObject> openUpdateObject();
  static void overResponse();
  // Adds (or finds) the controller on "updateVersion" and gives it the reply record.
  static void StartDownload(const std::shared_ptr<engine::SceneObject>& eventReceiver, const std::string& functionName,
                            const std::shared_ptr<DynamicUpdateInfo>& info);
  // The running controller, or none once its object is gone.
  static std::shared_ptr<DynamicDownload> Instance();
  static void setRequestForceUpdateRet(bool ret);
  static void setRequestResourceUpdateRet(bool ret);
  static void SetMessage(const std::string& text);
  static void DebugPrint(const std::string& text);

  // --- Instance operations.
  void UpdateState(STATE state) { _state.store(state, std::memory_order_release); }
  void setForceUpdateRequest(bool requestRet);
  void setResourceUpdateRequest(bool requestRet);
  bool CheckNeedUpdate();
  void updateVersionCheck();
  void StartDownloadApp();
  void OnDownloadAppFinshed(const std::shared_ptr<DownloadFileEx>& downloader);
  bool CheckApkMd5(const std::string& sApkFileName);
  void downLoadAppInfo(float speed, float current, float length);
  void SaveUpdateInfo();
  void Finshed(bool bCheck);
  void LoadPrepareFileList_1();
  void LoadPreparePrefabs2(std::function<void()> actionOnLoad);
  void LoadPrepareFileList_2() { _state.store(STATE::LOAD_RESOURCE_2_OVER, std::memory_order_release); }
  static void DestroyDynamic();
  void OpenLoginView(bool bOpenButton);
  void ErrorDebugLog(const std::string& text);
  void Clean();

  // The resource road (update/filelist).
  void StartDownloadFileList();
  void OnDownloadFileListFinshed(const std::shared_ptr<DownloadFileEx>& downloader);
  void StartDownloadPFileList();
  void OnDownloadPFileListFinshed(const std::shared_ptr<DownloadFileEx>& downloader);
  void LoadLocalFileMd5();
  void UpdateFileMD5Data();
  void fileListCheck();
  void CheckNeedRestartGame(const std::string& file);
  void CaclDownloadOstavFile();
  void StartDownLoadFiles();
  void OnDownloadOstavFileFinshed(const std::shared_ptr<DownloadFileEx>& downloader);
  void SaveFileList();

  // --- Properties.
  STATE state() const { return _state.load(std::memory_order_acquire); }
  // Also sets the progress format for the three downloading states.
  void set_state(STATE value);
  const std::string& statedes() const { return statedes_; }
  void set_statedes(std::string value) { statedes_ = std::move(value); }
  float sliderValue() const { return sliderValue_.load(std::memory_order_relaxed); }
  void set_sliderValue(float value) { sliderValue_.store(value, std::memory_order_relaxed); }
  const std::vector<std::string>& strFiles() const { return strFiles_; }
  const std::string& m_error() const { return m_error_; }
  bool burlTry() const { return burlTry_; }
  void set_burlTry(bool value) { burlTry_ = value; }

  // --- Fields, in the order the scripts and the roads know them.
  bool mBResourceUpdateOk = true;
  int32_t mUpdateResCount = 0;
  bool needRestartGame = false;
  std::shared_ptr<DownloadFileEx> fileListDownload;
  std::shared_ptr<DownloadFileEx> appDownload;
  OrderedFileMap localFileMD5;
  OrderedFileMap networkFileMD5;
  std::vector<std::string> prepareFileList;
  std::vector<std::string> loadFileList;
  std::vector<std::string> downFileList;
  std::shared_ptr<DownloadPool> mDownloadPool;
  int32_t mIndex = 0;
  int32_t new1 = 0, new2 = 0, new3 = 0, new4 = 0;
  int32_t old1 = 0, old2 = 0, old3 = 0, old4 = 0;
  bool UpdateInstall = false;
  std::shared_ptr<engine::SceneObject> eventReceiver;
  std::string functionNameOnLoadR1;
  std::function<void()> functionOnLoadR2;
  std::atomic<bool> LOCALFILE_MD5_END{false};
  std::shared_ptr<std::vector<DownloadTask>> tasks;
  int64_t totalDownloadSize = 0;
  int32_t prepareCount = 0;
  ByteBuffer extractBytes;
  int32_t pack = 0;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ProgressStep();
  void ActionStep();
  // The copier gate: true when it opened this frame.
  bool TakeCopierSignal();
  bool ReadVersions();
  bool ResourceUrlsAreSecure();
  void PackagePromptA();
  void PackagePromptB();
  void PackagePrompt(bool promptA);
  void InstallStep();
  void FailureDialog(const std::string& content, const std::string& errorText);
  // List downloads: a failure is tried again (the worker waits first) until the attempts run out.
  bool RetryList(const std::shared_ptr<DownloadFileEx>& downloader);
  void QueueOnPool(void (DynamicDownload::*step)());
  // The verified files of this run, which wait staged until the whole set is in place.
  std::vector<std::string> StagedPaths() const;
  // Puts the staged files, the new local list and `version` in place as one set; false when that failed.
  bool ApplyStaged(const std::string& version);
  void DiscardStaged();
  void DestroyWorkers();
  std::string DataRoot() const;
  std::string ListUrl(const std::string& name) const;
  // The reply's app code, range checked by ReadVersions.
  int32_t AppCode() const { return static_cast<int32_t>(newCodes_.app); }

  VersionCodes oldCodes_;
  VersionCodes newCodes_;
  std::atomic<STATE> _state{STATE::NONE};
  std::string statedes_;
  std::string progressFormat_;  // local text 70003, read on the main thread before any thread needs it
  std::atomic<float> sliderValue_{0};
  std::vector<std::string> strFiles_;
  std::string m_error_;
  bool burlTry_ = false;
  // The local list differs from the file on disk and is written at the end of the road.
  bool localListChanged_ = false;
  std::unordered_set<std::string> downSet_;
  OrderedFileMap staged_;
  size_t plannedFiles_ = 0;  // files of the download plan; the set is put in place only when all were verified
  std::shared_ptr<DownloadFileEx> pFileListDownload_;
  std::shared_ptr<ManagedThread> scanThread_;
  std::shared_ptr<ManagedThread> checkThread_;
};
