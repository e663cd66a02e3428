/*
 * Looks up UI objects of the current world by name and keeps shared references to their components
 * in static fields. InitGameConst belongs before the first FloatMessageRootUI call, because the
 * getter parents the node it makes to the transform stored there. ResetStatics drops every
 * reference, the lazily made node's included.
 */
#include "client/core/config/game_const.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "widgets/core/root.h"
#include "widgets/input/event_camera.h"

namespace {

// An unnamed layer (-1) is no layer: the objects keep theirs.
void SetLayerOfTree(engine::SceneObject& node, int32_t layer) {
  if (layer < 0) return;
  node.set_layer(layer);
  for (const auto& child : node.children()) SetLayerOfTree(*child, layer);
}

// Both results come from one lookup and are assigned either way, so a missing object clears what
// an earlier lookup left in the two fields.
void FindCamera(const char* name, std::shared_ptr<engine::Camera>& camera,
                std::shared_ptr<widgets::EventCamera>& eventCamera) {
  auto object = engine::World::Current().Find(name);
  camera = object ? object->GetComponent<engine::Camera>() : nullptr;
  eventCamera = object ? object->GetComponent<widgets::EventCamera>() : nullptr;
}

}  // namespace

void GameConst::InitGameConst() {
  auto root = engine::World::Current().Find("UI Root");
  uiRoot = root ? root->GetComponent<widgets::Root>() : nullptr;
  uiRootTransform = root ? root->transform() : nullptr;
  FindCamera("UICamera", uiRootCamera, uiRootUICamera);
  FindCamera("PopCamera", uiRootPopCamera, uiRootPopUICamera);
}

std::shared_ptr<engine::Transform> GameConst::FloatMessageRootUI() {
  // A held pointer can outlast its object, so Alive decides here and a null check would not do;
  // the node is then built anew and replaces the stale reference.
  if (!engine::Alive(floatMessageRootUI)) {
    engine::World& world = engine::World::Current();
    auto object = world.CreateObject("FloatMessageRootUI");
    auto transform = object->transform();
    transform->SetParent(uiRootTransform, false);
    transform->set_localScale(engine::Vector3::one());
    transform->set_localPosition({0, 60, 0});
    SetLayerOfTree(*object, world.layers().NameToLayer("GalleryCell"));
    floatMessageRootUI = transform;
  }
  return floatMessageRootUI;
}

void GameConst::ResetStatics() {
  mainCamera.reset();
  uiRootCamera.reset();
  uiRootPopCamera.reset();
  uiRootUICamera.reset();
  uiRootPopUICamera.reset();
  uiRoot.reset();
  uiRootTransform.reset();
  floatMessageRootUI.reset();
}
