#pragma once
// File extensions by resource kind; bundles carry no extension of their own while dynamic loading is on.

#include <string>

#include "client/core/config/base_config.h"

class Extension {
 public:
  static std::string mp3() { return BaseConfig::dynamicLoad ? std::string() : ".mp3"; }
  static std::string ogg() { return {}; }
  static std::string perfab() { return {}; }
  static std::string sprite() { return BaseConfig::dynamicLoad ? std::string() : ".png"; }
  static std::string animation() { return BaseConfig::dynamicLoad ? std::string() : ".anim"; }
  static std::string sceneconfig() { return BaseConfig::dynamicLoad ? std::string() : ".scfg"; }
  static std::string lua() { return ".lua"; }
};
