/*
 * Declares the Android implementation of IDeviceUtil, a thin adapter whose only state is one
 * shared Java object. Construction decides whether the object works at all, since no method
 * assigns `bridge` again and a failed creation is therefore not retried. A new operation needs a
 * slot in the interface, an override here, and a body that tests `bridge` before using it.
 */
#pragma once
// The device services on the Android host: each operation is one call of a method of the host's Java
// class "varlin.utils.DeviceUtil". The Java object is made once, here; when that fails the failure is
// logged, `bridge` stays absent and every operation returns its default without calling anything.

#include <memory>

#include "client/platform/device/i_device_util.h"
#include "engine/java/java_object.h"

class DeviceUtilAndroid final : public IDeviceUtil {
 public:
  // The full dotted Java name, resolved at run time. If the host's class is renamed or moved, the
  // build still succeeds and the constructor's creation step fails instead.
  static constexpr const char* kJavaClass = "varlin.utils.DeviceUtil";

  // Does not let a std::exception from making the Java object escape, so a caller gets a usable
  // instance even then and need not guard the construction against it.
  DeviceUtilAndroid();

  // Null means that the Java side could not be made. This is a valid state for the whole life of
  // the object, so each use needs a null test first.
  std::shared_ptr<engine::java::JavaObject> bridge;

  void OpenDeviceApn(const std::string& callbackObj, const std::string& callbackOk,
                     const std::string& callbackCancel) override;
  std::string getApnType() override;
  void showMessageBox(int32_t action, const std::string& title, const std::string& content, const std::string& ok,
                      const std::string& cancel, const std::string& cbObj, const std::string& cbOk,
                      const std::string& cbCancel, const std::string& param) override;
  void installApplication(const std::string& p) override;
  void OpenProgressDlg(bool isShowing) override;
  void CallPhone(const std::string& phoneNumber) override;
  void CopyTextToClipboard(const std::string& text) override;
  std::optional<std::string> GetLocalLanguage() override;
  void SendNotification(int32_t id, const std::string& title, const std::string& message,
                        const hx::LocalDateTime& newDate, bool isRepeatDay) override;
  void CleanNotification(int32_t id) override;
  std::string GetDeviceID() override;
  void Restart(int32_t isReally) override;
  std::string GetMemoryInfo() override;
  bool CanOpenUrl(const std::string& sUrl) override;
  bool OpenUrl(const std::string& sUrl) override;
  bool isIphoneX() override;
  void SystemLog(const std::string& sLog) override;
  void HideSysLuanchView() override;
  std::string getWifiMac() override;
  std::string getIMEI() override;
  void screenShot(const std::string& path, const std::string& fileName) override;
  void triggerStep(int32_t _step) override;
  std::string getVersionName() override;
  int64_t getLaunchCount() override;
  bool CheckInstallAPP(const std::string& _appStr) override;
  void startWebActivity(const std::string& url, const std::string& postUrl, const std::string& postData) override;
  void InitX5() override;
  void UploadUserData(const std::string& jsonParams) override;
  std::optional<std::string> CopyClipboardToText() override;
  bool RestartGame() override;
  void OpenMasterKey_CP() override;
  void doGetForumUrl() override;
  // Works even when `bridge` is null, because it makes a Java object of its own for each request.
  void SettingAvaterFormMobile(const std::string& gameObjectName, const std::string& CallBackName,
                               const std::string& picFileName) override;
  bool checkInstallPermission() override;
  void startInstallSetting(const std::string& filePath) override;
};
