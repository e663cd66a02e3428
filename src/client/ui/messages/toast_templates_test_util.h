#pragma once
// Test-only: the two toast templates of the floating messages, as the loader hands them over (the view,
// its label and its plate), by their resource names.

#include <map>
#include <memory>
#include <string>

#include "client/ui/messages/float_message_manager.h"
#include "client/ui/messages/float_message_view.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "widgets/sprites/sprite.h"
#include "widgets/text/label.h"

namespace hx::testing {

inline std::map<std::string, std::shared_ptr<engine::SceneObject>> MakeToastTemplates(engine::World& world) {
  std::map<std::string, std::shared_ptr<engine::SceneObject>> templates;
  for (const std::string& resource : {FloatMessageManager::kTemplate, FloatMessageManager::kTemplateType2}) {
    auto toast = world.CreateTemplate(resource.substr(resource.rfind('/') + 1));
    toast->AddComponent<FloatMessageView>();
    world.CreateTemplate("FloatMessage")->SetParent(toast);
    toast->FindChild("FloatMessage")->AddComponent<widgets::Label>();
    world.CreateTemplate("Sprite_bg")->SetParent(toast);
    toast->FindChild("Sprite_bg")->AddComponent<widgets::Sprite>();
    templates[resource] = toast;
  }
  return templates;
}

}  // namespace hx::testing
