#pragma once
// The editor-set timing every tween shares (easing, style, delay, duration, group), for the type registry
// entries of tweens made on the toolkit's base outside it.

#include <vector>

#include "engine/core/component_field.h"

namespace widgets {

std::vector<engine::FieldInfo> TweenerFields();

}  // namespace widgets
