#pragma once
// The editor-set fields of the state colours, shared by every button type (the toolkit's and derived ones).

#include <vector>

#include "engine/core/component_field.h"

namespace widgets {

std::vector<engine::FieldInfo> ButtonColorFields();

}  // namespace widgets
