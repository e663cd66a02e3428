// Platform services: the SDK result callback factory and the device services.

#include <memory>

#include "client/platform/device/device_interface.h"
#include "client/platform/sdk/sdk_types.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/binder/sdk_result_crossing.h"
#include "luabind/json_value.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

using CS::DeviceInterface;
using Notify = void (*)(int32_t, const std::string&, const std::string&, int32_t, int32_t, bool);

}  // namespace

// Inside "Varlin.Utils.Sdk.Ostav.SDKUtilCenter" (a plain module until that class is bound).
void RegisterSdkCenterFactories(luabind::Registrar& r) {
  // Scripts use this factory to turn a Lua function into an SDK result callback.
  // RegisterSDKUtilCenter registers a factory with the same name and the same four parameters, so
  // scripts get EventResultListener under one name both before and after the class is bound.
  // Change the signature in both places together.
  r.DelegateFactory<void(int32_t, Varlin::Utils::Sdk::Ostav::ResponseState, int32_t,
                         Varlin::Utils::Sdk::Ostav::ResultData)>("EventResultListener");
}

// AddPreloads passes this function to the opener for "CS.DeviceInterface", so it runs when that
// type is first needed and not at startup. Each string is the name a script looks up, and it
// repeats the C++ member's spelling exactly; correcting a spelling such as "HideSysLuanchView" on
// one side alone would break either the build or the scripts.
void RegisterDeviceInterface(luabind::Registrar& r) {
  using D = DeviceInterface;
  // SendNotification is the one member taken through a cast. The Notify type fixes which signature
  // is meant: id-like integer first, two strings, two integers and a bool. Only that six-argument
  // form is bound under this name.
  r.BeginClass<DeviceInterface>("DeviceInterface")
      .Function<&D::Init>("Init")
      .Function<&D::OpenDeviceApn>("OpenDeviceApn")
      .Function<&D::getApnType>("getApnType")
      .Function<&D::showMessageBox>("showMessageBox")
      .Function<&D::installApplication>("installApplication")
      .Function<&D::CallPhone>("CallPhone")
      .Function<&D::CopyTextToClipboard>("CopyTextToClipboard")
      .Function<&D::CopyClipboardToText>("CopyClipboardToText")
      .Function<&D::GetLocalLanguage>("GetLocalLanguage")
      .Function<&D::SendNotificationTest>("SendNotificationTest")
      .Function<static_cast<Notify>(&D::SendNotification)>("SendNotification")
      .Function<&D::CleanNotification>("CleanNotification")
      .Function<&D::GetDeviceID>("GetDeviceID")
      .Function<&D::Restart>("Restart")
      .Function<&D::GetMemoryInfo>("GetMemoryInfo")
      .Function<&D::CanOpenUrl>("CanOpenUrl")
      .Function<&D::OpenUrl>("OpenUrl")
      .Function<&D::isIphoneX>("isIphoneX")
      .Function<&D::doGetForumUrl>("doGetForumUrl")
      .Function<&D::CheckInstallAPP>("CheckInstallAPP")
      .Function<&D::SystemLog>("SystemLog")
      .Function<&D::HideSysLuanchView>("HideSysLuanchView")
      .Function<&D::getWifiMac>("getWifiMac")
      .Function<&D::getIMEI>("getIMEI")
      .Function<&D::screenShot>("screenShot")
      .Function<&D::triggerStep>("triggerStep")
      .Function<&D::getVersionName>("getVersionName")
      .Function<&D::getLaunchCount>("getLaunchCount")
      .Function<&D::startWebActivity>("startWebActivity")
      .Function<&D::InitX5>("InitX5")
      .Function<&D::UploadUserData>("UploadUserData")
      .Function<&D::RestartGame>("RestartGame")
      .Function<&D::OpenMasterKey_CP>("OpenMasterKey_CP")
      .Function<&D::SettingAvaterFormMobile>("SettingAvaterFormMobile")
      .Constructor<DeviceInterface>()
      .EndClass();
}

}  // namespace binder
