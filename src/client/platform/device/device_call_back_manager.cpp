/*
 * Unpacks the text carried by an untyped engine message and passes it to one fixed script function
 * through a static hook.
 */
#include "client/platform/device/device_call_back_manager.h"

#include <any>

#include "client/core/config/base_config.h"
#include "engine/log/engine_log.h"

void DeviceCallBackManager::ResetStatics() { callScript = nullptr; }

DeviceCallBackManager::DeviceCallBackManager() {
  RegisterMessage("OnAvatarCallBack", [this](const std::any& argument) {
    std::string text;
    // A null C string or a payload of another type leaves the text empty, and the script is still
    // called.
    if (const auto* s = std::any_cast<std::string>(&argument)) text = *s;
    else if (const auto* c = std::any_cast<const char*>(&argument); c && *c) text = *c;
    OnAvatarCallBack(text);
  });
}

void DeviceCallBackManager::OnAvatarCallBack(const std::string& strResult) {
  if (BaseConfig::debugOutPut) engine::EngineLog::Log("客服上传图片回调......." + strResult);
  if (callScript) callScript(kScriptFunction, strResult);
}
