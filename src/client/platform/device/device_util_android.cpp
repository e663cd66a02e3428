/*
 * Forwards device operations to methods of one Java object, which are looked up by the name given
 * as a string. The constructor fills `bridge`, and the later methods test it and then either make
 * the call or return a neutral default. The template argument of `Call` picks the C++ type in
 * which the Java answer comes back. OpenUrl, isIphoneX and CheckInstallAPP turn a std::exception
 * from the call into false; the other operations let it travel on to their caller. The avatar
 * request is the exception to this path, as it goes through a PhotoHandle and leaves `bridge`
 * alone.
 */
#include "client/platform/device/device_util_android.h"

#include <chrono>
#include <exception>

#include "client/platform/device/photo_handle.h"
#include "client/platform/device/native_failure.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

DeviceUtilAndroid::DeviceUtilAndroid() {
  try {
    bridge = engine::java::JavaObject::Create(kJavaClass);
  } catch (const std::exception& e) {
    // Without the Java side every operation answers its default; the reason stays in the log.
    engine::EngineLog::Write(engine::LogType::Log, e.what(), hx::NativeFailureTrace(&e));
    // When Create throws, the assignment above has not happened, so `bridge` is already null; the
    // reset spells out the state that the later null tests rely on.
    bridge.reset();
  }
}

void DeviceUtilAndroid::OpenDeviceApn(const std::string& callbackObj, const std::string& callbackOk,
                                      const std::string& callbackCancel) {
  if (bridge) bridge->Call("OpenDeviceApn", callbackObj, callbackOk, callbackCancel);
}

// An empty string can mean that there is no bridge or that Java answered with empty text; the
// caller cannot tell the two apart. The other text getters that default to an empty string behave
// the same way.
std::string DeviceUtilAndroid::getApnType() { return bridge ? bridge->Call<std::string>("getApnType") : std::string(); }

// Seven of the forwarded arguments are strings matched by position, so two swapped ones would
// still compile and only show up as wrong labels or callbacks.
void DeviceUtilAndroid::showMessageBox(int32_t action, const std::string& title, const std::string& content,
                                       const std::string& ok, const std::string& cancel, const std::string& cbObj,
                                       const std::string& cbOk, const std::string& cbCancel, const std::string&) {
  // `param` (the package address of the iPhone upgrade dialog) has no place on the Java side.
  if (bridge) bridge->Call("showMessageBox", action, title, content, ok, cancel, cbObj, cbOk, cbCancel);
}

void DeviceUtilAndroid::installApplication(const std::string& p) {
  if (bridge) bridge->Call("installApplication", p);
}

void DeviceUtilAndroid::OpenProgressDlg(bool isShowing) {
  // The string is the Java method's name, here with a lower-case first letter unlike the C++ one.
  // Renaming the C++ method must leave it as it is.
  if (bridge) bridge->Call("openProgressDlg", isShowing);
}

void DeviceUtilAndroid::CallPhone(const std::string& phoneNumber) {
  if (bridge) bridge->Call("CallPhone", phoneNumber);
}

void DeviceUtilAndroid::CopyTextToClipboard(const std::string& text) {
  if (bridge) bridge->Call("CopyTextToClipboard", text);
}

std::optional<std::string> DeviceUtilAndroid::GetLocalLanguage() {
  // The optional leaves room for an absent answer from Java. Without a bridge the result is a
  // present but empty string, so has_value() does not reveal whether the bridge exists.
  return bridge ? bridge->Call<std::optional<std::string>>("getLocalLanguage") : std::optional<std::string>("");
}

void DeviceUtilAndroid::SendNotification(int32_t id, const std::string& title, const std::string& message,
                                         const hx::LocalDateTime& newDate, bool isRepeatDay) {
  // Leaving first means that neither the date conversion nor the world's clock is touched when
  // nobody would receive the result.
  if (!bridge) return;
  // Negative for a date in the past: the Java side decides what that means.
  const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(newDate.ToTimePoint() -
                                                                           engine::World::Current().UtcNow());
  // Java gets a delay in milliseconds instead of a date, placed second, before the title. With the
  // clock at 09:00:00.000 and a date of 09:01:30.250 on the same day it is 90250. The count stays
  // 64 bits wide because 30 days are 2592000000 ms, more than an int32_t holds.
  bridge->Call("sendNotification", id, static_cast<int64_t>(delay.count()), title, message, isRepeatDay);
}

void DeviceUtilAndroid::CleanNotification(int32_t id) {
  if (bridge) bridge->Call("cleanNotification", id);
}

std::string DeviceUtilAndroid::GetDeviceID() { return bridge ? bridge->Call<std::string>("getDeviceID") : std::string(); }

void DeviceUtilAndroid::Restart(int32_t isReally) {
  if (bridge) bridge->Call("restart", isReally);
}

std::string DeviceUtilAndroid::GetMemoryInfo() {
  return bridge ? bridge->Call<std::string>("getMemoryInfo") : std::string();
}

bool DeviceUtilAndroid::CanOpenUrl(const std::string& sUrl) {
  // Java answers with a number: 1 or more means yes, while 0 and negative values mean no. Unlike
  // in OpenUrl, an exception is not caught here.
  return bridge ? bridge->Call<int32_t>("CanOpenUrl", sUrl) > 0 : false;
}

bool DeviceUtilAndroid::OpenUrl(const std::string& sUrl) {
  if (!bridge) return false;
  try {
    bridge->Call("OpenUrl", sUrl);
    // True says only that the Java call returned without throwing; no result of the opening itself
    // is read.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool DeviceUtilAndroid::isIphoneX() {
  if (!bridge) return false;
  try {
    return bridge->Call<bool>("isIphoneX");
  } catch (const std::exception&) {
    return false;
  }
}

void DeviceUtilAndroid::SystemLog(const std::string& sLog) {
  // The Java method is static, hence CallStatic, yet the call still goes through the object, so
  // without a bridge the text is dropped.
  if (bridge) bridge->CallStatic("SystemLog", sLog);
}

void DeviceUtilAndroid::HideSysLuanchView() {
  if (bridge) bridge->Call("HideSysLuanchView");
}

std::string DeviceUtilAndroid::getWifiMac() { return bridge ? bridge->Call<std::string>("getWifiMac") : std::string(); }

std::string DeviceUtilAndroid::getIMEI() { return bridge ? bridge->Call<std::string>("getIMEI") : std::string(); }

void DeviceUtilAndroid::screenShot(const std::string& path, const std::string& fileName) {
  if (bridge) bridge->Call("screenShot", path, fileName);
}

void DeviceUtilAndroid::triggerStep(int32_t _step) {
  if (bridge) bridge->Call("triggerStep", _step);
}

std::string DeviceUtilAndroid::getVersionName() {
  // The default keeps the dotted three-number form, so code that splits a version still gets three
  // parts.
  return bridge ? bridge->Call<std::string>("getVersionName") : std::string("0.0.0");
}

int64_t DeviceUtilAndroid::getLaunchCount() { return bridge ? bridge->Call<int64_t>("getLaunchCount") : 0; }

bool DeviceUtilAndroid::CheckInstallAPP(const std::string& _appStr) {
  if (!bridge) return false;
  try {
    // The Java method has a different name from this one and answers with a number, read as in
    // CanOpenUrl: above 0 means installed.
    return bridge->Call<int32_t>("isPackageInstalled", _appStr) > 0;
  } catch (const std::exception&) {
    return false;
  }
}

void DeviceUtilAndroid::startWebActivity(const std::string& url, const std::string& postUrl,
                                         const std::string& postData) {
  if (bridge) bridge->Call("startWebActivity", url, postUrl, postData);
}

void DeviceUtilAndroid::InitX5() {
  if (bridge) bridge->Call("InitX5");
}

void DeviceUtilAndroid::UploadUserData(const std::string& jsonParams) {
  if (bridge) bridge->Call("UploadUserData", jsonParams);
}

std::optional<std::string> DeviceUtilAndroid::CopyClipboardToText() {
  return bridge ? bridge->Call<std::optional<std::string>>("CopyClipboardToText") : std::optional<std::string>("");
}

bool DeviceUtilAndroid::RestartGame() { return bridge ? bridge->Call<bool>("RestartGame") : false; }

void DeviceUtilAndroid::OpenMasterKey_CP() {
  if (bridge) bridge->Call("OpenMasterKey_CP");
}

void DeviceUtilAndroid::doGetForumUrl() {
  if (bridge) bridge->Call("doGetForumUrl");
}

void DeviceUtilAndroid::SettingAvaterFormMobile(const std::string& gameObjectName, const std::string& CallBackName,
                                                const std::string& picFileName) {
  // The picker is an activity of its own: it works without `bridge`.
  PhotoHandle handle;
  // Making the handle or calling it may throw, and neither is caught here. The handle lives only
  // until this method returns, so the picker's later answer has to arrive through the names passed
  // in, not through this object.
  handle.SettingAvaterFormMobile(gameObjectName, CallBackName, picFileName);
}

bool DeviceUtilAndroid::checkInstallPermission() {
  return bridge ? bridge->Call<bool>("checkInstallPermission") : false;
}

void DeviceUtilAndroid::startInstallSetting(const std::string& filePath) {
  if (bridge) bridge->Call("startInstallSetting", filePath);
}
