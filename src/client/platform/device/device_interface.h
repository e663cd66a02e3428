#pragma once
// The one entry point for device services. Every operation checks that an implementation exists,
// forwards, and turns any failure into one logged error line and the operation's fixed default, so no
// caller ever sees an exception. Before Init every operation answers its default and logs nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "client/platform/device/i_device_util.h"
#include "client/platform/device/local_date_time.h"

namespace CS {

class DeviceInterface {
 public:
  // Scripts may construct one; it has no use.
  DeviceInterface() = default;

  static inline std::shared_ptr<IDeviceUtil> utilImp;
  static void ResetStatics();

  // Replaces the implementation (and its Java object) with a new Android one.
  static void Init();

  static void OpenDeviceApn(const std::string& callbackObj, const std::string& callbackOk,
                            const std::string& callbackCancel);
  static std::string getApnType();
  static void showMessageBox(int32_t action, const std::string& title, const std::string& content,
                             const std::string& ok, const std::string& cancel, const std::string& cbObj,
                             const std::string& cbOk, const std::string& cbCancel, const std::string& param);
  static void installApplication(const std::string& p);
  static void CallPhone(const std::string& phoneNumber);
  static void CopyTextToClipboard(const std::string& text);
  static std::string GetLocalLanguage();
  // At the next local hourStarted:minute:00 (a time equal to now goes to tomorrow).
  static void SendNotification(int32_t id, const std::string& title, const std::string& message, int32_t hourStarted,
                               int32_t minute, bool isRepeatDay);
  // Today, this hour, this minute + delayMin (no carry into the hour), second secendStarted.
  static void SendNotificationTest(int32_t id, const std::string& title, const std::string& message,
                                   int32_t secendStarted, bool isRepeatDay, int32_t delayMin);
  static void SendNotification(int32_t id, const std::string& title, const std::string& message,
                               const hx::LocalDateTime& newDate, bool isRepeatDay);
  static void CleanNotification(int32_t id);
  static std::string GetDeviceID();
  static void Restart(bool isReally);
  static std::string GetMemoryInfo();
  static bool CanOpenUrl(const std::string& sUrl);
  static bool OpenUrl(const std::string& sUrl);
  static bool isIphoneX();
  static void SystemLog(const std::string& sLog);
  static void HideSysLuanchView();
  static std::string getWifiMac();
  static std::string getIMEI();
  static void screenShot(const std::string& path, const std::string& fileName);
  static void triggerStep(int32_t _step);
  static std::string getVersionName();
  static int64_t getLaunchCount();
  static bool CheckInstallAPP(const std::string& _appStr);
  static void startWebActivity(const std::string& url, const std::string& postUrl, const std::string& postData);
  static void InitX5();
  // The key-value table goes to the native side as one JSON object text.
  static void UploadUserData(const nlohmann::json& arrParams);
  static std::optional<std::string> CopyClipboardToText();
  // When the native side cannot restart the game, the application quits.
  static void RestartGame();
  static void OpenMasterKey_CP();
  static void doGetForumUrl();
  static void SettingAvaterFormMobile(const std::string& gameObjectName, const std::string& CallBackName,
                                      const std::string& picFileName);
  static bool checkInstallPermission();
  static void startInstallSetting(const std::string& filePath);

 private:
  // Runs `call` on the implementation; a missing implementation or any failure gives `fallback`.
  template <typename R, typename F>
  static R Guard(R fallback, F&& call);
  template <typename F>
  static void Guard(F&& call);
  static void LogFailure(const std::exception* failure);
};

}  // namespace CS
