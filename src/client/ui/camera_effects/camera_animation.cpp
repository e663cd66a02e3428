/*
 * Finds the chosen camera once, at start, gets or adds an animation component on its object, adds
 * the clip under the clip's own name and plays it. Enabling plays too, but the first enabling
 * comes before start, when that component is normally not set yet, so start makes the first play
 * itself. The scripts' permission is read at each play, and a refused play is not made up for
 * until the next enabling.
 */
#include "client/ui/camera_effects/camera_animation.h"

#include "client/core/config/game_const.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/component_fields.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"

namespace CS {

namespace {

const bool kCameraAnimationRegistered = [] {
  using engine::ValueField;
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<CameraAnimation>(
      "CameraAnimation",
      {engine::AssetField("animationClip", &CameraAnimation::animationClip),
       ValueField("cameraType", &CameraAnimation::cameraType),
       engine::ReferenceField("aniCamera", &CameraAnimation::aniCamera),
       ValueField("clipName", &CameraAnimation::clipName)}));
  return true;
}();

// A number outside the enum, such as 7 from a template field, matches no case and gives null,
// which Start treats like a missing camera.
std::shared_ptr<engine::Camera> CameraOf(CameraType type) {
  switch (type) {
    case CameraType::UICamera: return GameConst::uiRootCamera;
    case CameraType::PopCamera: return GameConst::uiRootPopCamera;
    case CameraType::MainCamera: return GameConst::mainCamera;
  }
  return nullptr;
}

}  // namespace

const char* CameraAnimation::TypeName() const { return "CameraAnimation"; }

void CameraAnimation::Start() {
  const auto camera = CameraOf(cameraType);
  if (!engine::Alive(camera)) return;  // and no later retry
  aniCamera = TemplatePlugins::Utility::SceneHelperFunc::GetComponent<engine::Animation>(camera->gameObject(), /*autoAdd=*/true);
  if (!aniCamera) return;
  // Without a clip, `clipName` keeps its field value and can name a clip the component already
  // has.
  if (animationClip) {
    clipName = animationClip->name();
    aniCamera->AddClip(animationClip, clipName);
  }
  PlayAnimation();
}

void CameraAnimation::PlayAnimation() {
  if (DataForKesp::canPlayCameraAnimation && engine::Alive(aniCamera)) aniCamera->CrossFade(clipName);
}

}  // namespace CS
