/*
 * Hands each flag's address to one StaticDefaults object, through which ResetStatics restores
 * them; an unlisted flag is not reset.
 */
#include "client/core/config/base_config.h"

const hx::StaticDefaults BaseConfig::defaults_(&isFirstLaunch, &dynamicLoad, &showDelay, &showGizmoz, &showWebTest,
    &showMillesimal, &tableType, &defaultFont, &debugOutPut, &is64BitDevice, &firstOpenLoginView, &useHuaFei,
    &splitResources, &pathBlur, &guidebug);

void BaseConfig::ResetStatics() {
  defaults_.Restore();
}
