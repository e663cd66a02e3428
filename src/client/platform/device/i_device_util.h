/*
 * Separates the callers of device features from the platform that provides them. The interface
 * holds no state and no default behaviour, so a platform class has to override each operation
 * before it can be instantiated. Queries answer through the return value, while operations that
 * wait for the user take the names of an object and its methods as strings, to be called back
 * later. No Java type appears in the signatures, which leaves room for an implementation on
 * another host.
 */
#pragma once
// The native device services, one operation per slot, in slot order. Implementations may throw; the
// facade CS::DeviceInterface is the only caller and catches every failure.

#include <cstdint>
#include <optional>
#include <string>

#include "client/platform/device/local_date_time.h"

// The slot numbers beside the declarations follow their order, so a new operation belongs at the
// end; one put in the middle would shift the numbers of those after it.
class IDeviceUtil {
 public:
  // Virtual so that deleting an implementation through an IDeviceUtil pointer runs its own
  // destructor and releases what it holds.
  virtual ~IDeviceUtil() = default;

  virtual void OpenDeviceApn(const std::string& callbackObj, const std::string& callbackOk,
                             const std::string& callbackCancel) = 0;                                  // 0
  virtual std::string getApnType() = 0;                                                               // 1
  // `cbObj` names the receiver, and `cbOk` and `cbCancel` its methods for the two buttons. An
  // implementation may ignore `param`, as the Android one does.
  virtual void showMessageBox(int32_t action, const std::string& title, const std::string& content,
                              const std::string& ok, const std::string& cancel, const std::string& cbObj,
                              const std::string& cbOk, const std::string& cbCancel,
                              const std::string& param) = 0;                                          // 2
  virtual void installApplication(const std::string& p) = 0;                                          // 3
  virtual void OpenProgressDlg(bool isShowing) = 0;                                                   // 4
  virtual void CallPhone(const std::string& phoneNumber) = 0;                                         // 5
  virtual void CopyTextToClipboard(const std::string& text) = 0;                                      // 6
  // An absent value and an empty string are different results, so test has_value() before reading
  // the text. CopyClipboardToText follows the same rule.
  virtual std::optional<std::string> GetLocalLanguage() = 0;                                          // 7
  // `newDate` is local time. The implementation turns it into what its host expects; on Android
  // that is a delay from now, which is negative for a past date.
  virtual void SendNotification(int32_t id, const std::string& title, const std::string& message,
                                const hx::LocalDateTime& newDate, bool isRepeatDay) = 0;              // 8
  virtual void CleanNotification(int32_t id) = 0;                                                     // 9
  virtual std::string GetDeviceID() = 0;                                                              // 10
  // An integer rather than a bool, passed to the host unchanged on Android, so its values have
  // their meaning there.
  virtual void Restart(int32_t isReally) = 0;                                                         // 11
  virtual std::string GetMemoryInfo() = 0;                                                            // 12
  // A separate question from OpenUrl, which does not ask it first; a caller that wants the check
  // has to make both calls.
  virtual bool CanOpenUrl(const std::string& sUrl) = 0;                                               // 13
  // The result tells whether the request was handed over. On Android it is true whenever the host
  // call did not throw.
  virtual bool OpenUrl(const std::string& sUrl) = 0;                                                  // 14
  virtual bool isIphoneX() = 0;                                                                       // 15
  virtual void SystemLog(const std::string& sLog) = 0;                                                // 16
  virtual void HideSysLuanchView() = 0;                                                               // 17
  virtual std::string getWifiMac() = 0;                                                               // 18
  virtual std::string getIMEI() = 0;                                                                  // 19
  virtual void screenShot(const std::string& path, const std::string& fileName) = 0;                  // 20
  virtual void triggerStep(int32_t _step) = 0;                                                        // 21
  // Returned as text, so comparing two versions as plain strings misorders them: "0.10.0" sorts
  // before "0.9.0".
  virtual std::string getVersionName() = 0;                                                           // 22
  virtual int64_t getLaunchCount() = 0;                                                               // 23
  virtual bool CheckInstallAPP(const std::string& _appStr) = 0;                                       // 24
  virtual void startWebActivity(const std::string& url, const std::string& postUrl,
                                const std::string& postData) = 0;                                     // 25
  virtual void InitX5() = 0;                                                                          // 26
  virtual void UploadUserData(const std::string& jsonParams) = 0;                                     // 27
  virtual std::optional<std::string> CopyClipboardToText() = 0;                                       // 28
  virtual bool RestartGame() = 0;                                                                     // 29
  virtual void OpenMasterKey_CP() = 0;                                                                // 30
  virtual void doGetForumUrl() = 0;                                                                   // 31
  // Returns before a photo has been chosen. The outcome goes to the method `CallBackName` of the
  // object `gameObjectName`, which therefore has to exist until then.
  virtual void SettingAvaterFormMobile(const std::string& gameObjectName, const std::string& CallBackName,
                                       const std::string& picFileName) = 0;                           // 32
  virtual bool checkInstallPermission() = 0;                                                          // 33
  virtual void startInstallSetting(const std::string& filePath) = 0;                                  // 34
};
