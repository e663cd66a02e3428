/*
 * Keeps cameras drawing into a screen-sized texture until the component is destroyed. Start picks
 * or makes the texture, sets it as the target of the live cameras and passes it to the renderers
 * in a property block. OnDestroy takes a private texture down at once, while the shared one is
 * counted in a static and goes with its last holder. The count and the shared pointer belong
 * together, so ResetStatics clears both.
 */
#include "client/ui/camera_effects/camera_grab_texture.h"

#include "engine/app/screen.h"
#include "engine/core/component_fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace CS {

namespace {

const bool kCameraGrabTextureRegistered = [] {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<CameraGrabTexture>(
      "CameraGrabTexture", {engine::LiveReferenceListField("cameras", &CameraGrabTexture::cameras),
                            engine::LiveReferenceListField("renderers", &CameraGrabTexture::renderers),
                            engine::ValueField("isPrivate", &CameraGrabTexture::isPrivate)}));
  return true;
}();

std::shared_ptr<engine::RenderTexture> ScreenTexture(engine::World& world) {
  return std::make_shared<engine::RenderTexture>(world.screen().width(), world.screen().height(), 0);
}

void DestroyNow(const std::shared_ptr<engine::RenderTexture>& texture) {
  if (!texture) return;
  if (engine::World* world = engine::World::TryCurrent()) world->DestroyImmediate(texture);
  else engine::MarkDestroyed(*texture);
}

}  // namespace

const char* CameraGrabTexture::TypeName() const { return "CameraGrabTexture"; }

void CameraGrabTexture::ResetStatics() {
  publicRT.reset();
  publicHolders_ = 0;
}

void CameraGrabTexture::Start() {
  if (!renderers || renderers->empty()) {
    renderers = std::make_shared<RendererList>(gameObject()->GetComponents<engine::Renderer>());
  }
  // Leaving here takes no share of publicRT: holdsPublic_ stays false, so OnDestroy does not touch
  // the count.
  if (!cameras || cameras->empty() || renderers->empty()) return;
  engine::World& w = *world();
  std::shared_ptr<engine::RenderTexture> texture;
  if (isPrivate) {
    privateRT = ScreenTexture(w);
    texture = privateRT;
  } else {
    // Tests Alive rather than null because the static pointer can still refer to a destroyed
    // texture, which is then replaced.
    if (!engine::Alive(publicRT)) publicRT = ScreenTexture(w);
    ++publicHolders_;
    holdsPublic_ = true;
    texture = publicRT;
  }
  for (const auto& camera : *cameras) {
    if (engine::Alive(camera)) camera->targetTexture = texture;
  }
  engine::MaterialPropertyBlock block;
  block.SetTexture("_CamTexture", texture);
  for (const auto& renderer : *renderers) {
    if (engine::Alive(renderer)) renderer->SetPropertyBlock(block);
  }
}

void CameraGrabTexture::ClearCameraTargets(const std::shared_ptr<engine::RenderTexture>& texture) const {
  if (!cameras) return;
  for (const auto& camera : *cameras) {
    // A camera that was given another target since Start keeps it.
    if (engine::Alive(camera) && camera->targetTexture == texture) camera->targetTexture = nullptr;
  }
}

void CameraGrabTexture::OnDestroy() {
  if (privateRT) {
    ClearCameraTargets(privateRT);
    DestroyNow(privateRT);
    privateRT.reset();
  }
  if (!holdsPublic_) return;
  holdsPublic_ = false;
  // With two holders the first to go takes the count from 2 to 1 and stops here, and the second
  // reaches 0 and destroys the texture.
  if (--publicHolders_ > 0) return;
  publicHolders_ = 0;
  // The last holder: its cameras stop drawing into a texture that is going.
  ClearCameraTargets(publicRT);
  DestroyNow(publicRT);
  publicRT.reset();
}

}  // namespace CS
