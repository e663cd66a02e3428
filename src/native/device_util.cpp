/*
 * Defines named host methods whose lambdas mostly return a value from the profile or do nothing.
 * Instance methods go into this peer's own table and the static log method into that of a second
 * peer, with one HostScript shared by both. Methods that put a question to the user pass the
 * callback names on together with the profile's prepared answer. The clipboard starts from the
 * profile but then lives in its own member behind a mutex, because calls can change it.
 */
#include "native/device_util.h"

#include <algorithm>
#include <cstdint>

#include "native/recorded_method.h"

namespace native {

namespace {
using Text = std::string;
using MaybeText = std::optional<std::string>;
}  // namespace

// The parameter is moved from, so clipboard_ has to read the member profile_. Members are
// initialised in declaration order, which means profile_ must stay declared ahead of clipboard_.
DeviceUtil::DeviceUtil(HostProfile profile)
    : JavaPeer(kClassName),
      profile_(std::move(profile)),
      script_(std::make_shared<HostScript>(kClassName)),
      statics_(std::make_shared<engine::java::JavaPeer>(kClassName)),
      clipboard_(profile_.clipboard) {
  DefineDeviceMethods();
  DefineNotificationAndInstallMethods();
  DefineUiMethods();
  DefineChannelMethods();
}

// Returns a copy made under the lock, so the caller's text is unaffected by a later write.
std::optional<std::string> DeviceUtil::clipboard() const {
  std::lock_guard lock(clipboardMutex_);
  return clipboard_;
}

// The lambdas capture a bare this, so the defined methods must not be called once this object is
// gone.
void DeviceUtil::DefineDeviceMethods() {
  auto& m = methods();
  RecordedMethod<Text()>::Define(m, script_, "getApnType", [this] { return profile_.apnType; });
  // Optional, unlike its neighbours, so the profile can say that there is no language at all.
  RecordedMethod<MaybeText()>::Define(m, script_, "getLocalLanguage", [this] { return profile_.localLanguage; });
  RecordedMethod<Text()>::Define(m, script_, "getDeviceID", [this] { return profile_.deviceID; });
  RecordedMethod<Text()>::Define(m, script_, "getMemoryInfo", [this] { return profile_.memoryInfo; });
  RecordedMethod<Text()>::Define(m, script_, "getWifiMac", [this] { return profile_.wifiMac; });
  RecordedMethod<Text()>::Define(m, script_, "getIMEI", [this] { return profile_.imei; });
  RecordedMethod<Text()>::Define(m, script_, "getVersionName", [this] { return profile_.versionName; });
  RecordedMethod<int64_t()>::Define(m, script_, "getLaunchCount", [this] { return profile_.launchCount; });
  RecordedMethod<bool()>::Define(m, script_, "isIphoneX", [this] { return profile_.isIphoneX; });
  // The empty lambdas here and below ignore their arguments and change no state of this object.
  RecordedMethod<void(int32_t)>::Define(m, script_, "restart", [](int32_t) {});
  RecordedMethod<bool()>::Define(m, script_, "RestartGame", [this] { return profile_.restartGame; });
  RecordedMethod<void(Text)>::Define(m, script_, "CallPhone", [](const Text&) {});
  RecordedMethod<void(Text)>::Define(m, script_, "CopyTextToClipboard", [this](const Text& text) {
    std::lock_guard lock(clipboardMutex_);
    // Copying an empty text leaves an empty string on the clipboard, which differs from having no
    // value.
    clipboard_ = text;
  });
  // Goes through clipboard() to take the lock; reading the member directly would race with a copy
  // on another thread.
  RecordedMethod<MaybeText()>::Define(m, script_, "CopyClipboardToText", [this] { return clipboard(); });
  // One profile flag decides for whatever address is passed, and the result is the number 1 or 0,
  // not a bool.
  RecordedMethod<int32_t(Text)>::Define(m, script_, "CanOpenUrl",
                                        [this](const Text&) { return profile_.canOpenUrl ? 1 : 0; });
  RecordedMethod<void(Text)>::Define(m, script_, "OpenUrl", [](const Text&) {});
  RecordedMethod<void(Text)>::Define(m, script_, "UploadUserData", [](const Text&) {});
  RecordedMethod<void(Text, Text)>::Define(m, script_, "screenShot", [](const Text&, const Text&) {});
  RecordedMethod<void(int32_t)>::Define(m, script_, "triggerStep", [](int32_t) {});
  // Static: the host's own log.
  RecordedMethod<void(Text)>::Define(statics_->methods(), script_, "SystemLog", [](const Text&) {}, true);
}

void DeviceUtil::DefineNotificationAndInstallMethods() {
  auto& m = methods();
  RecordedMethod<void(int32_t, int64_t, Text, Text, bool)>::Define(
      m, script_, "sendNotification", [](int32_t, int64_t, const Text&, const Text&, bool) {});
  RecordedMethod<void(int32_t)>::Define(m, script_, "cleanNotification", [](int32_t) {});
  RecordedMethod<void(Text)>::Define(m, script_, "installApplication", [](const Text&) {});
  RecordedMethod<int32_t(Text)>::Define(m, script_, "isPackageInstalled", [this](const Text& name) {
    const auto& installed = profile_.installedPackages;
    // Names must match exactly, including case; an empty package list gives 0 for any name.
    return std::find(installed.begin(), installed.end(), name) != installed.end() ? 1 : 0;
  });
  RecordedMethod<bool()>::Define(m, script_, "checkInstallPermission", [this] { return profile_.installPermission; });
  RecordedMethod<void(Text)>::Define(m, script_, "startInstallSetting", [](const Text&) {});
}

void DeviceUtil::DefineUiMethods() {
  auto& m = methods();
  RecordedMethod<void(Text, Text, Text)>::Define(
      m, script_, "OpenDeviceApn", [this](const Text& object, const Text& ok, const Text& cancel) {
        // The three texts are the receiving object and its methods for the two outcomes.
        networkSettings_.Offer({object, ok, cancel}, profile_.networkSettingsAnswer);
      });
  // Of the eight arguments only the last three are used, as the receiver and its ok and cancel
  // methods; the number and the four texts before them are dropped. Their order must follow the
  // signature, since swapped texts would still compile.
  RecordedMethod<void(int32_t, Text, Text, Text, Text, Text, Text, Text)>::Define(
      m, script_, "showMessageBox",
      [this](int32_t, const Text&, const Text&, const Text&, const Text&, const Text& object, const Text& ok,
             const Text& cancel) { dialogs_.Offer({object, ok, cancel}, profile_.dialogAnswer); });
  RecordedMethod<void(bool)>::Define(m, script_, "openProgressDlg", [](bool) {});
  RecordedMethod<void()>::Define(m, script_, "HideSysLuanchView", [] {});
  RecordedMethod<void(Text, Text, Text)>::Define(m, script_, "startWebActivity",
                                                 [](const Text&, const Text&, const Text&) {});
  RecordedMethod<void()>::Define(m, script_, "InitX5", [] {});
  RecordedMethod<void()>::Define(m, script_, "OpenMasterKey_CP", [] {});
  RecordedMethod<void()>::Define(m, script_, "doGetForumUrl", [] {});
}

void DeviceUtil::DefineChannelMethods() {
  auto& m = methods();
  RecordedMethod<Text()>::Define(m, script_, "GetPkgChannelConfig", [this] { return profile_.channelConfig; });
  // The argument is ignored, so each request gets the same pay type from the profile.
  RecordedMethod<int32_t(int32_t)>::Define(m, script_, "GetPayType", [this](int32_t) { return profile_.payType; });
  RecordedMethod<void(int32_t, Text)>::Define(m, script_, "DoAction", [](int32_t, const Text&) {});
}

}  // namespace native
