#pragma once
// Data only: the sprites and animator controllers a scene object carries for the scripts, set in the
// editor.

#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Sprite;
class RuntimeAnimatorController;
}  // namespace engine

class SpriteRendererList final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "SpriteRendererList"; }

  std::vector<std::shared_ptr<engine::Sprite>> SpriteList;
  std::vector<std::shared_ptr<engine::RuntimeAnimatorController>> AnimatorControllerList;
};
