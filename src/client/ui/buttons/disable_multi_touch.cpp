/*
 * Writes the world's input flag directly, without counting, so the latest enable or disable
 * decides.
 */
#include "client/ui/buttons/disable_multi_touch.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

void DisableMultiTouch::OnEnable() { world()->input().set_multiTouchEnabled(false); }
void DisableMultiTouch::OnDisable() { world()->input().set_multiTouchEnabled(true); }
