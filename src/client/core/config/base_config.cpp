#include "client/core/config/base_config.h"

void BaseConfig::ResetStatics() {
  isFirstLaunch = true;
  dynamicLoad = false;
  showDelay = false;
  showGizmoz = false;
  showWebTest = false;
  showMillesimal = false;
  tableType = T_TABLE::LOCAL;
  defaultFont = "Arial_prepare";
  debugOutPut = false;
  is64BitDevice = false;
  firstOpenLoginView = true;
  useHuaFei = false;
  splitResources = false;
  pathBlur = false;
  guidebug = false;
}
