#pragma once
// The software rasteriser of the widget tree: draws what the cameras see of the panels into an RGBA image,
// draw call by draw call in render-queue order — textured quads (sprites, textures, label glyphs) tinted by
// their vertex colours and blended over what is below, cut to the panel's clipping rectangle. It runs the
// panel pass first, so the picture is the UI as it stands. It is called only when a picture is asked for.

#include "engine/render/pixel_image.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace widgets {

class DrawCall;

class Rasterizer {
 public:
  // The screen of the current world: every enabled camera without a target texture, lowest depth first,
  // clears its part of the screen as its clear flags say and draws the panels on the layers it sees.
  static engine::PixelImage RenderScreen(engine::World& world);
  // One camera's view of the panels into `target` (no clearing); the engine camera's scene drawer.
  static void DrawCamera(engine::Camera& camera, engine::PixelImage& target);
  // Makes DrawCamera the drawer of engine cameras (Camera::Render into a render texture).
  static void Install();

 private:
  static void DrawCall(const engine::Camera& camera, const widgets::DrawCall& drawCall, engine::PixelImage& target);
};

}  // namespace widgets
