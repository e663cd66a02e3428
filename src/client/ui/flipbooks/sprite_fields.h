#pragma once
// Template JSON for two kinds of object that bundles hold no asset of, so a list of them is written out
// in full and made again on loading:
//   a sprite:      {"texture": {"bundle": ..., "asset": ...}, "rect": [x, y, width, height]
//                   (, "name": ...)(, "pivot": [x, y])(, "pixelsPerUnit": n)}  the rectangle in the texture's
//                   pixels; the name defaults to the texture's
//   a controller:  {"name": ..., "layers": [[state, ...], ...]}
// null stands for an empty entry (also for a sprite whose bundle is not loaded). A copy shares the objects.

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component_field.h"

namespace engine {
class Sprite;
class RuntimeAnimatorController;
}  // namespace engine

namespace flipbooks {

using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;
using Controllers = std::vector<std::shared_ptr<engine::RuntimeAnimatorController>>;

nlohmann::json WriteSprites(const Sprites& sprites, engine::TemplateReferenceWriter& writer);
// Throws engine::AssetError or nlohmann::json::exception for an entry of the wrong form.
Sprites ReadSprites(const nlohmann::json& json, engine::TemplateReferenceReader& reader);

nlohmann::json WriteControllers(const Controllers& controllers);
Controllers ReadControllers(const nlohmann::json& json);

}  // namespace flipbooks
