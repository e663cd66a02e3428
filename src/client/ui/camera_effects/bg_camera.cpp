/*
 * Runs a single backdrop through class-wide state: waking records the component and its camera,
 * and the static calls work through those two. Opening stops a pending close, draws the other
 * cameras into a temporary target, copies its pixels into a texture and hands that to a widget
 * made on demand. Closing is a task on the component, so opening again during its two-frame wait
 * can stop it before it takes anything down. A snapshot is destroyed explicitly, when the next one
 * replaces it or when the close completes.
 */
#include "client/ui/camera_effects/bg_camera.h"

#include <algorithm>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/core/config/game_const.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/app/screen.h"
#include "engine/assets/texture.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/sprites/texture_widget.h"

namespace CS {

namespace {

using TemplatePlugins::Utility::SceneHelperFunc;

const bool kBgCameraRegistered = [] {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<BGCamera>("BGCamera"));
  return true;
}();

constexpr int32_t kPanelDepth = -100;

// The object keeps its layer when the name is not defined, which the lookup reports as a negative
// number.
void PutOnGalleryLayer(engine::World& world, engine::SceneObject& object) {
  const int32_t layer = world.layers().NameToLayer("GalleryCell");
  if (layer >= 0) object.set_layer(layer);
}

// The weak pointer does not keep the task alive; one that is gone or done counts as not pending.
bool ClosePending(const std::weak_ptr<engine::Coroutine>& closing) {
  auto task = closing.lock();
  return task && !task->isDone();
}

}  // namespace

const char* BGCamera::TypeName() const { return "BGCamera"; }

void BGCamera::Awake() {
  // The component that woke last is the backdrop; it replaces an earlier one.
  m_instance = SharedAs<BGCamera>();
  mCamera = gameObject()->GetComponent<engine::Camera>();
}

void BGCamera::ResetStatics() {
  m_instance.reset();
  mCamera.reset();
  active = -1;
  uiTex.reset();
  closing_.reset();
}

void BGCamera::Open() {
  // Open already, unless it is about to close: then it stays open with a fresh snapshot.
  if (active == 1 && !ClosePending(closing_)) return;
  if (BaseConfig::debugOutPut) engine::EngineLog::Log("BGCamera Open");
  // Set before the check below, so the state reads open even when there is no component to show
  // anything.
  active = 1;
  if (!engine::Alive(m_instance) || !engine::Alive(mCamera)) return;
  // Must come before the snapshot is shown, or the pending close would hide and destroy it a frame
  // or two later.
  m_instance->StopAllCoroutines();
  SceneHelperFunc::SetActive(mCamera->gameObject(), true);
  TakeSnapshot();
}

void BGCamera::TakeSnapshot() {
  engine::World& world = engine::World::Current();
  const int32_t width = world.screen().width();
  const int32_t height = world.screen().height();
  auto target = std::make_shared<engine::RenderTexture>(width, height, 0);
  // The UI as it stands now.
  widgets::Panel::UpdateAll();
  struct Drawn {
    std::shared_ptr<engine::Camera> camera;
    std::shared_ptr<engine::RenderTexture> previousTarget;
  };
  std::vector<Drawn> drawn;
  for (auto& camera : engine::Camera::allCameras()) {
    // The backdrop's own camera would draw the old snapshot into the new one. The others share one
    // target, each drawing over what is already there.
    if (camera == mCamera || camera == GameConst::uiRootPopCamera) continue;
    drawn.push_back({camera, camera->targetTexture});
    camera->targetTexture = target;
    camera->Render();
  }
  // RGB24 keeps no alpha, so the backdrop is opaque whatever alpha the cameras left in the target.
  auto snapshot = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24, false);
  snapshot->ReadPixels(target->image(), 0, 0, width, height, 0, 0);
  snapshot->Apply();

  auto widget = GetUITexture();
  // A snapshot is still here when a pending close was cancelled; replacing it without this would
  // leave the old texture undestroyed.
  if (auto old = widget->mainTexture()) world.DestroyImmediate(old);
  widget->set_mainTexture(snapshot);
  SceneHelperFunc::SetActive(widget->gameObject(), true);

  // Each camera draws where it drew before: a camera that feeds a texture goes on feeding it.
  for (const auto& d : drawn) d.camera->targetTexture = d.previousTarget;
  // Only now: the pixels are copied and no camera points at the target any more.
  world.DestroyImmediate(target);
}

void BGCamera::Close() {
  // A completed close has deactivated the camera's object, so a second one stops here. While one
  // is still waiting, a further call restarts the two frames.
  if (!engine::Alive(m_instance) || !m_instance->isActiveAndEnabled() || !engine::Alive(mCamera)) return;
  m_instance->StopAllCoroutines();
  closing_ = m_instance->StartCoroutine(Closing());
}

engine::Task BGCamera::Closing() {
  // Only 0 ends the task here. With -1, never opened, it goes on and switches the camera's object
  // off.
  if (active == 0) co_return;
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  // `active` stays 1 during the wait, which is why Open also asks whether a close is pending.
  active = 0;
  if (BaseConfig::debugOutPut) engine::EngineLog::Log("BGCamera Close");
  if (engine::Alive(uiTex)) {
    SceneHelperFunc::SetActive(uiTex->gameObject(), false);
    auto snapshot = uiTex->mainTexture();
    // Detached first, so the widget never holds a destroyed texture.
    uiTex->set_mainTexture(nullptr);
    if (snapshot) engine::World::Current().DestroyImmediate(snapshot);
  }
  // Last: the task runs on the camera's object, which this stops.
  if (engine::Alive(mCamera)) SceneHelperFunc::SetActive(mCamera->gameObject(), false);
}

void BGCamera::ChangeColor() {
  if (engine::Alive(mCamera)) mCamera->backgroundColor = {74 / 255.0f, 144 / 255.0f, 232 / 255.0f, 1};
}

std::shared_ptr<widgets::TextureWidget> BGCamera::GetUITexture() {
  if (engine::Alive(uiTex)) return uiTex;
  engine::World& world = engine::World::Current();
  auto panelObject = world.CreateObject("panelTex");
  panelObject->AddComponent<widgets::Panel>()->set_depth(kPanelDepth);
  PutOnGalleryLayer(world, *panelObject);
  SceneHelperFunc::AddChild(GameConst::uiRootTransform, panelObject->transform());

  // Made under the panel, so the widget finds its panel when it is enabled.
  auto textureObject = world.CreateObject("bgTex", panelObject);
  uiTex = textureObject->AddComponent<widgets::TextureWidget>();
  uiTex->set_keepAspectRatio(widgets::AspectRatioSource::Free);
  // The design size scaled to cover the screen whatever its aspect ratio.
  const float w = static_cast<float>(std::max(1, world.screen().width()));
  // At least 1, because the size is a divisor below.
  const float h = static_cast<float>(std::max(1, world.screen().height()));
  const float designW = engine::Alive(GameConst::uiRoot) ? static_cast<float>(GameConst::uiRoot->manualWidth) : w;
  const float designH = engine::Alive(GameConst::uiRoot) ? static_cast<float>(GameConst::uiRoot->manualHeight) : h;
  // A 1280 × 720 design on an 800 × 360 screen gives max(1.6, 2) = 2, so the widget is 1600 × 720:
  // exact in height, wider than the design. Without a root the factor is 1 and the widget has the
  // screen's size.
  const float f = std::max(designW / w, designH / h);
  uiTex->SetDimensions(engine::SaturatingToInt32(f * w), engine::SaturatingToInt32(f * h));
  PutOnGalleryLayer(world, *textureObject);
  SceneHelperFunc::AddChild(panelObject->transform(), textureObject->transform());
  return uiTex;
}

}  // namespace CS
