/*
 * Puts one guarded static call in front of each device operation. An operation wraps its work in a
 * lambda, Guard runs it on the shared implementation, and a result or the fallback comes back.
 * Init has to run before the operations do real work, because until then Guard finds no
 * implementation. The hour-and-minute and test forms of scheduling first work out a local date and
 * then hand it to the dated SendNotification, so their guards nest.
 */
#include "client/platform/device/device_interface.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "client/platform/device/device_util_android.h"
#include "client/core/config/base_config.h"
#include "client/platform/device/native_failure.h"
#include "client/core/log/log_manager.h"
#include "client/core/text/composite_format.h"
#include "engine/core/world.h"

namespace CS {

using TemplatePlugins::Log::LogManager;

// R is fixed by the fallback argument, so what the lambda returns is converted to the fallback's
// type. The fallback serves two cases: no implementation, which returns before the try block and
// logs nothing, and a throw, which logs once.
template <typename R, typename F>
R DeviceInterface::Guard(R fallback, F&& call) {
  // Held for the call: an operation that re-enters Init cannot free the implementation under itself.
  const std::shared_ptr<IDeviceUtil> util = utilImp;
  if (!util) return fallback;
  try {
    return call(*util);
  } catch (const std::exception& e) {
    LogFailure(&e);
  } catch (...) {
    // Catches thrown objects that do not derive from std::exception. They have no text to offer,
    // so a null pointer is passed and LogFailure substitutes its own wording.
    LogFailure(nullptr);
  }
  return fallback;
}

// Form for operations without a result: it borrows the value form with a dummy 0, so both share
// one set of catch blocks.
template <typename F>
void DeviceInterface::Guard(F&& call) {
  Guard(0, [&](IDeviceUtil& util) {
    call(util);
    return 0;
  });
}

void DeviceInterface::LogFailure(const std::exception* failure) {
  const std::string text = failure ? failure->what() : "unknown failure";
  // The failure text goes in as an argument, not as part of the pattern, so braces inside it are
  // not taken for placeholders. The trace follows with no separator added here.
  LogManager::GetInstance().error("{0}{1}", text, hx::NativeFailureTrace(failure));
}

// Drops only the shared reference. A Guard that is still running keeps its own copy until its call
// returns.
void DeviceInterface::ResetStatics() { utilImp.reset(); }

void DeviceInterface::Init() {
  // Clearing first destroys the old implementation before the new one is built, unless a running
  // Guard still holds it.
  utilImp.reset();
  utilImp = std::make_shared<DeviceUtilAndroid>();
}

void DeviceInterface::OpenDeviceApn(const std::string& callbackObj, const std::string& callbackOk,
                                    const std::string& callbackCancel) {
  Guard([&](IDeviceUtil& u) { u.OpenDeviceApn(callbackObj, callbackOk, callbackCancel); });
}

std::string DeviceInterface::getApnType() {
  return Guard(std::string(), [](IDeviceUtil& u) { return u.getApnType(); });
}

void DeviceInterface::showMessageBox(int32_t action, const std::string& title, const std::string& content,
                                     const std::string& ok, const std::string& cancel, const std::string& cbObj,
                                     const std::string& cbOk, const std::string& cbCancel, const std::string& param) {
  Guard([&](IDeviceUtil& u) { u.showMessageBox(action, title, content, ok, cancel, cbObj, cbOk, cbCancel, param); });
}

void DeviceInterface::installApplication(const std::string& p) {
  Guard([&](IDeviceUtil& u) { u.installApplication(p); });
}

void DeviceInterface::CallPhone(const std::string& phoneNumber) {
  Guard([&](IDeviceUtil& u) { u.CallPhone(phoneNumber); });
}

void DeviceInterface::CopyTextToClipboard(const std::string& text) {
  Guard([&](IDeviceUtil& u) { u.CopyTextToClipboard(text); });
}

std::string DeviceInterface::GetLocalLanguage() {
  // An absent language becomes an empty text, which callers cannot tell apart from a failed call.
  return Guard(std::string(), [](IDeviceUtil& u) { return u.GetLocalLanguage().value_or(std::string()); });
}

void DeviceInterface::SendNotification(int32_t id, const std::string& title, const std::string& message,
                                       int32_t hourStarted, int32_t minute, bool isRepeatDay) {
  // The implementation is not used directly here. This outer guard skips the work before Init and
  // catches the out-of-range throw from building the date. A failure inside the nested
  // SendNotification is caught and logged there, so it is not logged twice.
  Guard([&](IDeviceUtil&) {
    const hx::LocalDateTime now = hx::LocalDateTime::Now();
    hx::LocalDateTime at(now.year(), now.month(), now.day(), hourStarted, minute, 0);
    // With 10:30 requested, 10:29:59 now keeps today, while 10:30:15 now moves to tomorrow.
    // AddDays is used instead of day + 1 because the latter would be out of range on the last day
    // of a month.
    if (at <= now) at = at.AddDays(1);
    SendNotification(id, title, message, at, isRepeatDay);
  });
}

void DeviceInterface::SendNotificationTest(int32_t id, const std::string& title, const std::string& message,
                                           int32_t secendStarted, bool isRepeatDay, int32_t delayMin) {
  Guard([&](IDeviceUtil&) {
    const hx::LocalDateTime now = hx::LocalDateTime::Now();
    // A minute past 59 is out of range rather than carried into the hour: logged, nothing scheduled.
    const hx::LocalDateTime at(now.year(), now.month(), now.day(), now.hour(), now.minute() + delayMin,
                               secendStarted);
    // There is no check against now: at 10:20:30, second 0 with delayMin 0 gives 10:20:00, and
    // that past moment is handed on as it is.
    SendNotification(id, title, message, at, isRepeatDay);
  });
}

void DeviceInterface::SendNotification(int32_t id, const std::string& title, const std::string& message,
                                       const hx::LocalDateTime& newDate, bool isRepeatDay) {
  Guard([&](IDeviceUtil& u) {
    if (BaseConfig::debugOutPut) {
      LogManager::GetInstance().info("SendNotification ------------- {0}", newDate.ToLongDateString());
    }
    u.SendNotification(id, title, message, newDate, isRepeatDay);
  });
}

void DeviceInterface::CleanNotification(int32_t id) {
  Guard([&](IDeviceUtil& u) { u.CleanNotification(id); });
}

std::string DeviceInterface::GetDeviceID() {
  return Guard(std::string(), [](IDeviceUtil& u) { return u.GetDeviceID(); });
}

void DeviceInterface::Restart(bool isReally) {
  Guard([&](IDeviceUtil& u) { u.Restart(isReally ? 1 : 0); });
}

std::string DeviceInterface::GetMemoryInfo() {
  // This text appears only when there is no implementation or the call throws. An empty answer
  // from the implementation is returned as empty.
  return Guard(std::string("not imp"), [](IDeviceUtil& u) { return u.GetMemoryInfo(); });
}

bool DeviceInterface::CanOpenUrl(const std::string& sUrl) {
  return Guard(false, [&](IDeviceUtil& u) { return u.CanOpenUrl(sUrl); });
}

bool DeviceInterface::OpenUrl(const std::string& sUrl) {
  return Guard(false, [&](IDeviceUtil& u) { return u.OpenUrl(sUrl); });
}

bool DeviceInterface::isIphoneX() {
  return Guard(false, [](IDeviceUtil& u) { return u.isIphoneX(); });
}

void DeviceInterface::SystemLog(const std::string& sLog) {
  Guard([&](IDeviceUtil& u) {
    // Narrowed to float before formatting, so the prefix has float precision; 1.5 seconds gives
    // "1.5: ready" for the text "ready".
    const float since = static_cast<float>(engine::World::Current().realtimeSinceStartup());
    u.SystemLog(hx::FormatV("{0}: {1}", since, sLog));
  });
}

void DeviceInterface::HideSysLuanchView() {
  Guard([](IDeviceUtil& u) { u.HideSysLuanchView(); });
}

std::string DeviceInterface::getWifiMac() {
  return Guard(std::string(), [](IDeviceUtil& u) { return u.getWifiMac(); });
}

std::string DeviceInterface::getIMEI() {
  return Guard(std::string(), [](IDeviceUtil& u) { return u.getIMEI(); });
}

void DeviceInterface::screenShot(const std::string& path, const std::string& fileName) {
  Guard([&](IDeviceUtil& u) { u.screenShot(path, fileName); });
}

void DeviceInterface::triggerStep(int32_t _step) {
  Guard([&](IDeviceUtil& u) { u.triggerStep(_step); });
}

std::string DeviceInterface::getVersionName() {
  return Guard(std::string("0.0.0"), [](IDeviceUtil& u) { return u.getVersionName(); });
}

int64_t DeviceInterface::getLaunchCount() {
  return Guard(int64_t{0}, [](IDeviceUtil& u) { return u.getLaunchCount(); });
}

bool DeviceInterface::CheckInstallAPP(const std::string& _appStr) {
  return Guard(false, [&](IDeviceUtil& u) { return u.CheckInstallAPP(_appStr); });
}

void DeviceInterface::startWebActivity(const std::string& url, const std::string& postUrl,
                                       const std::string& postData) {
  Guard([&](IDeviceUtil& u) { u.startWebActivity(url, postUrl, postData); });
}

void DeviceInterface::InitX5() {
  Guard([](IDeviceUtil& u) { u.InitX5(); });
}

void DeviceInterface::UploadUserData(const nlohmann::json& arrParams) {
  // Serialising inside the guard matters: dump throws on text that is not valid UTF-8, and that
  // then becomes a logged error instead of reaching the caller.
  Guard([&](IDeviceUtil& u) { u.UploadUserData(arrParams.dump()); });
}

std::optional<std::string> DeviceInterface::CopyClipboardToText() {
  return Guard(std::optional<std::string>(), [](IDeviceUtil& u) { return u.CopyClipboardToText(); });
}

void DeviceInterface::RestartGame() {
  Guard([](IDeviceUtil& u) {
    // Only a returned false quits. If the native call throws, control leaves the lambda before
    // Quit and the application keeps running.
    if (!u.RestartGame()) engine::World::Current().Quit();
  });
}

void DeviceInterface::OpenMasterKey_CP() {
  Guard([](IDeviceUtil& u) { u.OpenMasterKey_CP(); });
}

void DeviceInterface::doGetForumUrl() {
  Guard([](IDeviceUtil& u) { u.doGetForumUrl(); });
}

void DeviceInterface::SettingAvaterFormMobile(const std::string& gameObjectName, const std::string& CallBackName,
                                              const std::string& picFileName) {
  Guard([&](IDeviceUtil& u) { u.SettingAvaterFormMobile(gameObjectName, CallBackName, picFileName); });
}

bool DeviceInterface::checkInstallPermission() {
  return Guard(false, [](IDeviceUtil& u) { return u.checkInstallPermission(); });
}

void DeviceInterface::startInstallSetting(const std::string& filePath) {
  Guard([&](IDeviceUtil& u) { u.startInstallSetting(filePath); });
}

}  // namespace CS
