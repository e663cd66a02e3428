#pragma once
// A field holding the toolkit's atlas. In a template it names an atlas asset of a loaded bundle
// ({"bundle": ..., "asset": ...}); loading makes the toolkit's atlas of it with the texture the atlas
// names, from the same bundle. A copy shares the atlas.

#include <memory>
#include <string>

#include "engine/core/type_registry.h"

namespace widgets {

class Atlas;

engine::FieldInfo AtlasField(std::string name, std::shared_ptr<Atlas> (*get)(const engine::Component&),
                             void (*set)(engine::Component&, std::shared_ptr<Atlas>));

}  // namespace widgets
