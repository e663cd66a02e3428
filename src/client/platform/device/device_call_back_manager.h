#pragma once
// Receives the avatar picker's answer (the named message "OnAvatarCallBack" with one text) on the scene
// object the scripts named in the request, and hands it to the scripts.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"

class DeviceCallBackManager : public engine::WenkBehaviour {
 public:
  // Set by the script host: looks the global function up by dotted name at every call (reporting a
  // missing one) and, when it exists, calls it with the one text argument.
  using ScriptCall = std::function<void(std::string_view functionName, const std::string& argument)>;
  static inline ScriptCall callScript;
  static void ResetStatics();

  static constexpr const char* kScriptFunction = "KefuViewNewContentAskingLua.OnAvatarCallBack";

  DeviceCallBackManager();

  const char* TypeName() const override { return "DeviceCallBackManager"; }

  void OnAvatarCallBack(const std::string& strResult);
};
