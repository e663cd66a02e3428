/*
 * Draws panels on the CPU in three stages. RenderScreen refreshes the panels, clears and visits
 * the cameras; DrawCamera gathers and orders the draw calls one camera sees; DrawCall projects
 * their quads to pixels and hands two triangles per quad to FillTriangle, which blends into the
 * target. Later calls cover earlier ones, as there is no depth test, so the sorting decides what
 * is on top. DrawCamera does no panel pass itself, so a camera rendered on its own shows the draw
 * calls as last built.
 */
#include "widgets/render/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/screen.h"
#include "engine/assets/asset_error.h"
#include "engine/assets/texture.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/render/camera.h"
#include "engine/render/matrix4x4.h"
#include "widgets/core/draw_call.h"
#include "widgets/core/panel.h"

namespace widgets {
namespace {

struct ScreenVertex {
  float x, y;  // pixels, y up
  float u, v;
  float r, g, b, a;  // 0..1
};

struct Scissor {
  int32_t x0, y0, x1, y1;  // pixel rows and columns [x0, x1) × [y0, y1)
};

// Twice the signed area of triangle a, b, p: positive when p lies left of the direction from a to
// b, with y up. For (0, 0), (4, 0) and (0, 4) it is 16.
float Edge(const ScreenVertex& a, const ScreenVertex& b, float px, float py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Top-left rule: a pixel centre exactly on a shared edge belongs to one triangle only.
bool IsTopLeft(const ScreenVertex& a, const ScreenVertex& b) {
  // Two triangles with the same winding walk their shared edge in opposite directions, which flips
  // both signs, so exactly one of them passes this test.
  const float dy = b.y - a.y, dx = b.x - a.x;
  return dy < 0 || (dy == 0 && dx > 0);
}

// Source-over blending with colours not premultiplied by alpha, hence the division by the
// resulting alpha. Red at alpha 128/255 over opaque green gives (128, 127, 0) and stays opaque.
void BlendPixel(engine::Color32& dst, float r, float g, float b, float a) {
  if (a <= 0) return;
  const float inv = 1 - a;
  const float da = dst.a / 255.0f;
  const float outA = a + da * inv;
  auto mix = [&](uint8_t d, float s) {
    const float v = outA > 0 ? (s * a + (d / 255.0f) * da * inv) / outA : 0;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  dst.r = mix(dst.r, r);
  dst.g = mix(dst.g, g);
  dst.b = mix(dst.b, b);
  dst.a = static_cast<uint8_t>(std::lround(std::clamp(outA, 0.0f, 1.0f) * 255.0f));
}

void FillTriangle(const ScreenVertex& v0, ScreenVertex v1, ScreenVertex v2, const engine::PixelImage* texture,
                  const Scissor& clip, engine::PixelImage& target) {
  float area = Edge(v0, v1, v2.x, v2.y);
  if (area == 0) return;
  // Swapping two corners gives both windings a positive area, so mirrored quads are still drawn
  // and the inside test needs just one sign.
  if (area < 0) {
    std::swap(v1, v2);
    area = -area;
  }
  // Pixels are written without further bounds checks, so the clip rectangle must already lie
  // inside the target; DrawCall sees to that.
  const int32_t x0 = std::max(clip.x0, static_cast<int32_t>(std::floor(std::min({v0.x, v1.x, v2.x}))));
  const int32_t x1 = std::min(clip.x1, static_cast<int32_t>(std::ceil(std::max({v0.x, v1.x, v2.x}))));
  const int32_t y0 = std::max(clip.y0, static_cast<int32_t>(std::floor(std::min({v0.y, v1.y, v2.y}))));
  const int32_t y1 = std::min(clip.y1, static_cast<int32_t>(std::ceil(std::max({v0.y, v1.y, v2.y}))));
  const bool tl0 = IsTopLeft(v1, v2), tl1 = IsTopLeft(v2, v0), tl2 = IsTopLeft(v0, v1);
  const float inv = 1.0f / area;
  const int32_t tw = texture != nullptr ? texture->width() : 0, th = texture != nullptr ? texture->height() : 0;
  for (int32_t y = y0; y < y1; ++y) {
    engine::Color32* row = target.row(y);
    const float py = static_cast<float>(y) + 0.5f;
    for (int32_t x = x0; x < x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float w0 = Edge(v1, v2, px, py), w1 = Edge(v2, v0, px, py), w2 = Edge(v0, v1, px, py);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
      // Each edge value divided by the area is the weight of the opposite corner. The three
      // weights sum to 1 and interpolate colour and texture coordinates linearly across the
      // screen.
      const float b0 = w0 * inv, b1 = w1 * inv, b2 = w2 * inv;
      float r = v0.r * b0 + v1.r * b1 + v2.r * b2;
      float g = v0.g * b0 + v1.g * b1 + v2.g * b2;
      float b = v0.b * b0 + v1.b * b1 + v2.b * b2;
      float a = v0.a * b0 + v1.a * b1 + v2.a * b2;
      if (texture != nullptr && tw > 0 && th > 0) {
        const float u = v0.u * b0 + v1.u * b1 + v2.u * b2;
        const float v = v0.v * b0 + v1.v * b1 + v2.v * b2;
        // Takes the nearest texel without filtering or wrapping. The clamp matters at the far
        // edge: u = 1 on a texture 8 wide gives 8, which becomes column 7.
        const int32_t tx = std::clamp(static_cast<int32_t>(std::floor(u * static_cast<float>(tw))), 0, tw - 1);
        const int32_t ty = std::clamp(static_cast<int32_t>(std::floor(v * static_cast<float>(th))), 0, th - 1);
        const engine::Color32 texel = texture->row(ty)[tx];
        r *= texel.r / 255.0f;
        g *= texel.g / 255.0f;
        b *= texel.b / 255.0f;
        a *= texel.a / 255.0f;
      }
      BlendPixel(row[x], r, g, b, a);
    }
  }
}

Scissor FullImage(const engine::PixelImage& image) { return {0, 0, image.width(), image.height()}; }

}  // namespace

void Rasterizer::Install() { engine::Camera::SetSceneDrawer(&Rasterizer::DrawCamera); }

void Rasterizer::DrawCall(const engine::Camera& camera, const widgets::DrawCall& drawCall, engine::PixelImage& target) {
  Panel* panel = drawCall.panel();
  if (panel == nullptr || panel->cachedTransform() == nullptr || drawCall.vertices().empty()) return;
  // Runs before the texture is fetched and the clip is computed, so the hook is called even if
  // nothing is drawn afterwards.
  if (drawCall.onRender) drawCall.onRender(drawCall.material());
  const engine::PixelImage* texture = nullptr;
  if (drawCall.texture()) {
    try {
      texture = &drawCall.texture()->pixels();
    } catch (const engine::AssetError& e) {
      // Pixels that cannot be loaded cost only this draw call; the camera's remaining calls still
      // go ahead.
      engine::EngineLog::Error(e.what());
      return;
    }
  }
  const engine::Matrix4x4 toWorld = engine::LocalToWorld(*panel->cachedTransform());
  auto toScreen = [&](engine::Vector3 local) {
    return camera.WorldToScreenPoint(toWorld.MultiplyPoint(local));
  };
  // Starts as the whole image and is only ever narrowed, by the camera's view and then by the
  // panel's region.
  Scissor clip = FullImage(target);
  const engine::Rect view = camera.pixelRect();
  clip = {std::max(clip.x0, static_cast<int32_t>(std::floor(view.x))), std::max(clip.y0, static_cast<int32_t>(std::floor(view.y))),
          std::min(clip.x1, static_cast<int32_t>(std::ceil(view.xMax()))), std::min(clip.y1, static_cast<int32_t>(std::ceil(view.yMax())))};
  if (panel->hasClipping()) {
    const ClipRegion c = panel->finalClipRegion();
    // The region is given by centre and size in panel space. Minimum and maximum are taken after
    // projection because a mirrored panel swaps the corners. A region 100 pixels wide centred on
    // column 640 covers columns 590 to 689.
    const engine::Vector3 a = toScreen({c.x - c.width * 0.5f, c.y - c.height * 0.5f, 0});
    const engine::Vector3 b = toScreen({c.x + c.width * 0.5f, c.y + c.height * 0.5f, 0});
    clip.x0 = std::max(clip.x0, static_cast<int32_t>(std::lround(std::min(a.x, b.x))));
    clip.x1 = std::min(clip.x1, static_cast<int32_t>(std::lround(std::max(a.x, b.x))));
    clip.y0 = std::max(clip.y0, static_cast<int32_t>(std::lround(std::min(a.y, b.y))));
    clip.y1 = std::min(clip.y1, static_cast<int32_t>(std::lround(std::max(a.y, b.y))));
  }
  if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
  const auto& vertices = drawCall.vertices();
  // Vertices come in fours. An incomplete group at the end is skipped: with six vertices only the
  // first quad is drawn.
  for (size_t q = 0; q + 3 < vertices.size(); q += 4) {
    ScreenVertex s[4];
    for (int i = 0; i < 4; ++i) {
      const Vertex& v = vertices[q + static_cast<size_t>(i)];
      const engine::Vector3 p = toScreen(v.position);
      s[i] = {p.x, p.y, v.uv.x, v.uv.y, v.color.r / 255.0f, v.color.g / 255.0f, v.color.b / 255.0f, v.color.a / 255.0f};
    }
    // Both triangles share the diagonal from corner 0 to corner 2; the edge rule keeps translucent
    // quads from being blended twice along it.
    FillTriangle(s[0], s[1], s[2], texture, clip, target);
    FillTriangle(s[0], s[2], s[3], texture, clip, target);
  }
}

void Rasterizer::DrawCamera(engine::Camera& camera, engine::PixelImage& target) {
  auto owner = camera.gameObject();
  std::vector<const widgets::DrawCall*> calls;
  for (Panel* panel : Panel::list()) {
    auto panelObject = panel->gameObject();
    if (!panelObject || !camera.CullsLayer(panelObject->layer())) continue;
    // Borrowed pointers: the panels keep ownership, so their draw calls must not be rebuilt until
    // the loop below ends.
    for (const auto& dc : panel->drawCalls()) calls.push_back(dc.get());
  }
  // Calls with equal queues keep the order of the panel list and of each panel's own calls.
  std::stable_sort(calls.begin(), calls.end(),
                   [](const widgets::DrawCall* a, const widgets::DrawCall* b) { return a->renderQueue() < b->renderQueue(); });
  for (const widgets::DrawCall* dc : calls) DrawCall(camera, *dc, target);
}

engine::PixelImage Rasterizer::RenderScreen(engine::World& world) {
  Panel::UpdateAll();
  engine::PixelImage screen(world.screen().width(), world.screen().height(), engine::Color32(0, 0, 0, 255));
  auto cameras = world.FindObjectsOfType<engine::Camera>();
  std::erase_if(cameras, [](const auto& c) { return !c->enabled() || c->targetTexture; });
  std::stable_sort(cameras.begin(), cameras.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
  for (const auto& camera : cameras) {
    // A skybox camera is filled with its plain background colour too. With other flags the camera
    // draws over what lower-depth cameras left.
    if (camera->clearFlags == engine::CameraClearFlags::SolidColor || camera->clearFlags == engine::CameraClearFlags::Skybox) {
      const engine::Rect r = camera->pixelRect();
      engine::Color bg = camera->backgroundColor;
      // Forced opaque, so a background colour with low alpha cannot make the finished picture
      // transparent.
      bg.a = 1;
      const engine::Color32 fill = engine::Color32::From(bg);
      for (int32_t y = std::max(0, static_cast<int32_t>(r.y)); y < std::min(screen.height(), static_cast<int32_t>(r.yMax())); ++y) {
        for (int32_t x = std::max(0, static_cast<int32_t>(r.x)); x < std::min(screen.width(), static_cast<int32_t>(r.xMax())); ++x) {
          screen.row(y)[x] = fill;
        }
      }
    }
    DrawCamera(*camera, screen);
  }
  return screen;
}

}  // namespace widgets
