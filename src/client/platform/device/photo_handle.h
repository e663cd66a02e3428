#pragma once
// One avatar request: makes the outside plug-in's avatar-picker activity and asks it to pick and upload a
// photo. The picker answers later with a named message (one text) to the scene object and method named
// in the request. Made anew for every request; a failure to make the Java object reaches the caller.

#include <memory>
#include <string>

#include "engine/java/java_object.h"

class PhotoHandle {
 public:
  // Makes the picker's Java object; its class is a build setting (the plug-in's name differs per build).
  PhotoHandle();

  std::shared_ptr<engine::java::JavaObject> m_NativeObj;

  void SettingAvaterFormMobile(const std::string& strObjectName, const std::string& strFuncName,
                               const std::string& strFileName);
};
