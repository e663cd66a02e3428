// What the scripts reach of render order and the camera effects.

#include <memory>

#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/binder/register_effects.h"
#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/ui/camera_effects/background_color_change.h"
#include "client/ui/camera_effects/bg_camera.h"
#include "client/ui/camera_effects/camera_grab_texture.h"
#include "client/ui/render_order/sync_renderer_queue.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "widgets/core/widget.h"

namespace binder {

namespace {
// Binds four rendering components for scripts in two stages. Each Register function describes one
// class and its members, and each Preload function gives the registrar an opener that carries the
// matching Register function. None of the classes registers a constructor, so through these
// bindings a script works on components it has been given and does not create them.
constexpr char kBGCamera[] = "BGCamera";
constexpr char kSyncRendererQueue[] = "SyncRendererQueue";
constexpr char kBackGroundColorChange[] = "BackGroundColorChange";
constexpr char kCameraGrabTexture[] = "CameraGrabTexture";
}  // namespace

void RegisterSyncRendererQueue(luabind::Registrar& r) {
  using CS::SyncRendererQueue;
  // The base named here is CachedWenkBehaviour, not engine::WenkBehaviour as for the other three,
  // and it has its own binding in RegisterCachedWenkBehaviour.
  r.BeginClass<SyncRendererQueue, CachedWenkBehaviour>("SyncRendererQueue")
      .Function<&SyncRendererQueue::SetRenderersFromCompArray>("SetRenderersFromCompArray")
      .Function<&SyncRendererQueue::RefreshRendererQ>("RefreshRendererQ")
      .Variable<&SyncRendererQueue::renderers>("renderers")
      .NullableVariable<&SyncRendererQueue::target_widget>("target_widget")
      .Variable<&SyncRendererQueue::offset>("offset")
      .Variable<&SyncRendererQueue::isUpdate>("isUpdate")
      .EndClass();
}

void RegisterBGCamera(luabind::Registrar& r) {
  using CS::BGCamera;
  // Both m_instance and mCamera are nullable, so a script has to allow for nil before using
  // either.
  r.BeginClass<BGCamera, engine::WenkBehaviour>("BGCamera")
      .Function<&BGCamera::ChangeColor>("ChangeColor")
      .Function<&BGCamera::Open>("Open")
      .Function<&BGCamera::Close>("Close")
      .NullableVariable<&BGCamera::m_instance>("m_instance")
      .NullableVariable<&BGCamera::mCamera>("mCamera")
      .EndClass();
}

void RegisterBackGroundColorChange(luabind::Registrar& r) {
  using CS::BackGroundColorChange;
  r.BeginClass<BackGroundColorChange, engine::WenkBehaviour>("BackGroundColorChange")
      .Function<&BackGroundColorChange::StartColorChange>("StartColorChange")
      .EndClass();
}

void RegisterCameraGrabTexture(luabind::Registrar& r) {
  using CS::CameraGrabTexture;
  // Here renderers is nullable, unlike the entry of the same name on SyncRendererQueue, so script
  // code copied from one to the other needs a nil check.
  r.BeginClass<CameraGrabTexture, engine::WenkBehaviour>("CameraGrabTexture")
      .NullableVariable<&CameraGrabTexture::cameras>("cameras")
      .NullableVariable<&CameraGrabTexture::renderers>("renderers")
      .Variable<&CameraGrabTexture::isPrivate>("isPrivate")
      .EndClass();
}

// RegisterBGCamera is passed as a template argument and not called here. The names travel the same
// way, which is why they are constexpr arrays: a string literal cannot be a template argument.
void AddBGCameraPreload(luabind::Registrar& r) {
  r.Preload<CS::BGCamera>("CS.BGCamera", LuaOpen<kCS, kBGCamera, RegisterBGCamera>);
}
void AddSyncRendererQueuePreload(luabind::Registrar& r) {
  r.Preload<CS::SyncRendererQueue>("CS.SyncRendererQueue", LuaOpen<kCS, kSyncRendererQueue, RegisterSyncRendererQueue>);
}
void AddBackGroundColorChangePreload(luabind::Registrar& r) {
  // The class name is spelled in the key, in the constant and in BeginClass, so a rename has to
  // touch all three.
  r.Preload<CS::BackGroundColorChange>("CS.BackGroundColorChange",
                                       LuaOpen<kCS, kBackGroundColorChange, RegisterBackGroundColorChange>);
}
void AddCameraGrabTexturePreload(luabind::Registrar& r) {
  r.Preload<CS::CameraGrabTexture>("CS.CameraGrabTexture", LuaOpen<kCS, kCameraGrabTexture, RegisterCameraGrabTexture>);
}

}  // namespace binder
