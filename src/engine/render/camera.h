#pragma once
// A camera: orthographic or perspective projection, viewport, clear settings and an optional target
// texture, with the conversions between world, viewport and screen points. A camera looks along its local
// +z axis; a screen point's z is the distance in front of the camera.
//
// Render() asks the scene drawer (installed by whoever can draw, the widget toolkit's rasteriser here) to
// draw the camera's view into its target texture; without a drawer it only clears the target.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RenderTexture;
class PixelImage;

// The engine's numbering.
enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
};

class Camera final : public Behaviour {
 public:
  const char* TypeName() const override { return "Camera"; }

  bool orthographic = false;
  float orthographicSize = 5.0f;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  int32_t cullingMask = -1;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  Rect rect{0, 0, 1, 1};  // normalised viewport
  std::shared_ptr<RenderTexture> targetTexture;

  // The enabled camera on an active object tagged "MainCamera", of the current world; null when none.
  static std::shared_ptr<Camera> main();
  // Enabled cameras on active objects of the current world, in scene order.
  static std::vector<std::shared_ptr<Camera>> allCameras();

  // The pixel size of what the camera draws into: its target texture, else the screen, times the viewport.
  Rect pixelRect() const;
  float pixelWidth() const { return pixelRect().width; }
  float pixelHeight() const { return pixelRect().height; }
  float aspect() const;
  bool CullsLayer(int32_t layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

  void Render();
  int32_t renderCount() const { return renderCount_; }

  // What draws a camera's view into an image (one per process; a plain function keeps no state).
  using SceneDrawer = void (*)(Camera& camera, PixelImage& target);
  static void SetSceneDrawer(SceneDrawer drawer);

 private:
  // Camera-space point (x right, y up, z forward) of a world point, and back.
  Vector3 ToCameraSpace(Vector3 world) const;
  Vector3 FromCameraSpace(Vector3 local) const;

  int32_t renderCount_ = 0;
};

}  // namespace engine
