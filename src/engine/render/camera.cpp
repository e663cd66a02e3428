/*
 * Points are converted between world space, camera space, viewport fractions and screen pixels,
 * with z carried along as the distance in front of the camera. The world and screen conversions
 * are chained through the viewport ones, and these share HalfHeightAt and aspect, so both
 * directions agree. pixelRect supplies the target size for all of them. Render clears the target
 * texture and hands its image to one drawer shared by all cameras.
 */
#include "engine/render/camera.h"

#include <atomic>
#include <cmath>
#include <numbers>

#include "engine/app/screen.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_texture.h"

namespace engine {
namespace {

std::atomic<Camera::SceneDrawer> g_drawer{nullptr};

// Half the height of the visible area at that distance. Dividing by 360 halves the angle and turns
// degrees into radians at once: a field of view of 60 at distance 10 gives 10 * tan(30°), about
// 5.77. An orthographic view has the same height at every distance.
float HalfHeightAt(const Camera& camera, float distance) {
  if (camera.orthographic) return camera.orthographicSize;
  return distance * std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.0f);
}

}  // namespace

void Camera::SetSceneDrawer(SceneDrawer drawer) { g_drawer.store(drawer); }

std::vector<std::shared_ptr<Camera>> Camera::allCameras() {
  World* world = World::TryCurrent();
  if (world == nullptr) return {};
  std::vector<std::shared_ptr<Camera>> cameras;
  for (auto& camera : world->FindObjectsOfType<Camera>()) {
    if (camera->enabled()) cameras.push_back(std::move(camera));
  }
  return cameras;
}

std::shared_ptr<Camera> Camera::main() {
  for (auto& camera : allCameras()) {
    if (camera->gameObject()->tag() == "MainCamera") return camera;
  }
  return nullptr;
}

// rect holds fractions of the target: {0.5, 0, 0.5, 1} on 800 by 600 pixels gives {400, 0, 400,
// 600}. A target texture takes precedence over the screen; with neither, the result is all zeros.
Rect Camera::pixelRect() const {
  float w = 0, h = 0;
  if (targetTexture) {
    w = static_cast<float>(targetTexture->width());
    h = static_cast<float>(targetTexture->height());
  } else if (World* world = this->world() ? this->world() : World::TryCurrent()) {
    w = static_cast<float>(world->screen().width());
    h = static_cast<float>(world->screen().height());
  }
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::ToCameraSpace(Vector3 world) const {
  auto t = transform();
  if (!t) return world;
  // The exact reverse of FromCameraSpace: subtract the position first, then undo the rotation. The
  // transform's scale plays no part.
  return t->rotation().Inverse() * (world - t->position());
}

Vector3 Camera::FromCameraSpace(Vector3 local) const {
  auto t = transform();
  if (!t) return local;
  return t->rotation() * local + t->position();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 c = ToCameraSpace(world);
  const float halfH = HalfHeightAt(*this, c.z);
  const float halfW = halfH * aspect();
  // In perspective the visible area shrinks to a point at distance 0, so the centre is returned
  // instead of dividing by zero.
  if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, c.z};
  // Maps -half..half to 0..1: with halfW 10, a c.x of 5 gives (0.5 + 1) * 0.5 = 0.75.
  return {(c.x / halfW + 1) * 0.5f, (c.y / halfH + 1) * 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float halfH = HalfHeightAt(*this, viewport.z);
  const float halfW = halfH * aspect();
  return FromCameraSpace({(viewport.x * 2 - 1) * halfW, (viewport.y * 2 - 1) * halfH, viewport.z});
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  return {r.width != 0 ? (screen.x - r.x) / r.width : 0, r.height != 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// Unprojects the same pixel at two depths one unit apart and takes the direction between them,
// which suits both projections: rays spread in perspective and run parallel in orthographic. The
// ray starts on the near plane, not at the camera.
Ray Camera::ScreenPointToRay(Vector3 screen) const {
  const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
  Vector3 direction = farPoint - nearPoint;
  const float length = direction.magnitude();
  return {nearPoint, length > 0 ? direction / length : Vector3{0, 0, 1}};
}

void Camera::Render() {
  // Counted even when there is no target texture and nothing is drawn.
  ++renderCount_;
  if (!targetTexture) return;
  if (clearFlags == CameraClearFlags::SolidColor || clearFlags == CameraClearFlags::Skybox) {
    targetTexture->image().Fill(Color32::From(backgroundColor));
  }
  // Loaded once, so the pointer tested is the pointer called even if SetSceneDrawer runs
  // meanwhile.
  if (SceneDrawer drawer = g_drawer.load()) drawer(*this, targetTexture->image());
}

}  // namespace engine
