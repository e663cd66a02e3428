/*
 * Checks an avatar request and passes it to a Java picker object made from the configured class.
 */
#include "client/platform/device/photo_handle.h"

#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "engine/log/engine_log.h"

// The setting is read for each new handle, so the build settings have to be loaded before the
// first request.
PhotoHandle::PhotoHandle()
    : m_NativeObj(engine::java::JavaObject::Create(hx::BuildSettings::Get().avatarPickerClass)) {}

void PhotoHandle::SettingAvaterFormMobile(const std::string& strObjectName, const std::string& strFuncName,
                                          const std::string& strFileName) {
  // One empty name is enough to drop the request: it is logged, nothing is thrown, and no callback
  // will follow.
  if (strObjectName.empty() || strFuncName.empty() || strFileName.empty()) {
    engine::EngineLog::Log("NativeHandle::SettingAvaterFormMobile params is invalid");
    return;
  }
  if (BaseConfig::debugOutPut) {
    engine::EngineLog::Log("打开相册....... " + strObjectName + " " + strFuncName + "  " + strFileName);
  }
  if (m_NativeObj) m_NativeObj->Call("SettingAvaterFormMobile", strObjectName, strFuncName, strFileName);
}
