/*
 * Tracks the enabled roots and the last seen screen size, and scales each root so that its active
 * height spans two world units. Sizes are derived from the screen on each call, so nothing is
 * cached but that last size. CheckScreenSize, run from each root's Update and from the panel pass,
 * rescales the roots before it tells the listeners.
 */
#include "widgets/core/root.h"

#include <algorithm>

#include "engine/app/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "widgets/core/toolkit.h"
#include "widgets/render/rasterizer.h"

namespace widgets {
namespace {

std::vector<Root*> g_roots;
ListenerList<> g_onScreenResize;
// Negative means no size seen yet: the first check rescales the roots but raises no event.
int32_t g_lastWidth = -1;
int32_t g_lastHeight = -1;

engine::Vector2 ScreenSize(const engine::World* world) {
  if (world == nullptr) world = engine::World::TryCurrent();
  if (world == nullptr) return {0, 0};
  auto& screen = const_cast<engine::World*>(world)->screen();
  return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

}  // namespace

const std::vector<Root*>& Root::list() { return g_roots; }
ListenerList<>& Root::onScreenResize() { return g_onScreenResize; }

void Root::ResetStatics() {
  g_roots.clear();
  g_onScreenResize.Clear();
  g_lastWidth = g_lastHeight = -1;
}

float Root::pixelSizeAdjustment() const {
  const engine::Vector2 screen = ScreenSize(world());
  if (screen.x <= 0 || screen.y <= 0) return 1;
  // The larger ratio wins. A 1280 by 720 design on a 1024 by 768 screen gives max(1.25, 0.9375) =
  // 1.25, so the active size is 1280 by 960.
  return std::max(static_cast<float>(manualWidth) / screen.x, static_cast<float>(manualHeight) / screen.y);
}

float Root::activeHeight() const {
  const engine::Vector2 screen = ScreenSize(world());
  return screen.y > 0 ? pixelSizeAdjustment() * screen.y : static_cast<float>(manualHeight);
}

float Root::activeWidth() const {
  const engine::Vector2 screen = ScreenSize(world());
  return screen.x > 0 ? pixelSizeAdjustment() * screen.x : static_cast<float>(manualWidth);
}

std::array<engine::Vector3, 4> Root::screenCorners() const {
  const float w = activeWidth() * 0.5f, h = activeHeight() * 0.5f;
  auto t = transform();
  return {t->TransformPoint({-w, -h, 0}), t->TransformPoint({-w, h, 0}), t->TransformPoint({w, h, 0}),
          t->TransformPoint({w, -h, 0})};
}

void Root::UpdateScale() {
  auto t = transform();
  const float h = activeHeight();
  if (!t || h <= 0) return;
  const float s = 2.0f / h;
  // Runs every frame, so an equal scale is not written again.
  if (t->localScale() != engine::Vector3(s, s, s)) t->set_localScale({s, s, s});
}

void Root::CheckScreenSize() {
  engine::World* world = engine::World::TryCurrent();
  if (world == nullptr) return;
  const int32_t w = world->screen().width(), h = world->screen().height();
  if (w == g_lastWidth && h == g_lastHeight) return;
  const bool first = g_lastWidth < 0;
  // Stored before the event, so a listener that calls this again returns at once.
  g_lastWidth = w;
  g_lastHeight = h;
  for (Root* root : std::vector<Root*>(g_roots)) root->UpdateScale();
  if (!first) g_onScreenResize.Raise();
}

void Root::Awake() {
  RegisterComponentTypes();
  Rasterizer::Install();
  UpdateScale();
}

void Root::OnEnable() {
  if (std::find(g_roots.begin(), g_roots.end(), this) == g_roots.end()) g_roots.push_back(this);
  UpdateScale();
}

void Root::OnDisable() { std::erase(g_roots, this); }

void Root::Update() {
  CheckScreenSize();
  // Picks up changes to the manual size, which the screen check does not notice.
  UpdateScale();
}

}  // namespace widgets
