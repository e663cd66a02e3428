#pragma once
// The editor-set flags on the entry's object; the entry copies them into BaseConfig (and skinID into
// Commons) at creation. assetsConfuse is carried but read by nothing.

#include <cstdint>

#include "engine/core/component.h"

class GlobalConfig : public engine::WenkBehaviour {
 public:
  bool dynamicLoad = false;
  bool showMillesimal = false;
  bool showGizmos = false;
  bool showWebTest = false;
  bool splitResources = false;
  bool assetsConfuse = false;
  bool pathBlur = false;
  bool guidebug = false;
  int32_t skinID = 0;

  const char* TypeName() const override { return "GlobalConfig"; }
};
