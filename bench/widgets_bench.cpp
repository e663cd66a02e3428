// The widget toolkit's end-of-frame pass (geometry, batching, render queues) with 1,000 and 10,000 sprites
// in 20 panels, with nothing changed, with nothing of the UI changed while an object elsewhere in the scene
// moves (so the pass cannot skip its checks), and with 10% of the widgets changed each frame; and the
// rasteriser drawing 1,000 widgets at 1280 × 720.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/screen.h"
#include "engine/assets/texture.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/core/toolkit.h"
#include "widgets/render/rasterizer.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/sprite.h"

namespace {

struct Scene {
  std::unique_ptr<engine::World> world;
  std::vector<std::shared_ptr<widgets::Sprite>> sprites;
};

Scene MakeScene(int widgets, int panels) {
  widgets::ResetStatics();
  Scene scene;
  scene.world = std::make_unique<engine::World>();
  scene.world->screen().set_width(1280);
  scene.world->screen().set_height(720);
  auto rootObject = scene.world->CreateObject("UIRoot");
  rootObject->AddComponent<widgets::Root>();
  auto cameraObject = scene.world->CreateObject("Camera", rootObject);
  auto camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 1;
  camera->nearClipPlane = -10;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  engine::PixelImage pixels(64, 64, {200, 120, 40, 255});
  auto atlas = std::make_shared<widgets::Atlas>("atlas", std::make_shared<engine::Texture2D>("atlas", pixels),
                                                std::vector<engine::SpriteRect>{{"a", 0, 0, 32, 32}, {"b", 32, 0, 32, 32}});
  for (int p = 0; p < panels; ++p) {
    auto panelObject = scene.world->CreateObject("panel", rootObject);
    panelObject->AddComponent<widgets::Panel>()->set_depth(p);
    for (int i = 0; i < widgets / panels; ++i) {
      auto object = scene.world->CreateObject("sprite", panelObject);
      const int n = p * (widgets / panels) + i;
      object->transform()->set_localPosition({static_cast<float>(n % 40 * 30 - 600), static_cast<float>(n / 40 % 24 * 28 - 330), 0});
      auto sprite = object->AddComponent<widgets::Sprite>();
      sprite->set_atlas(atlas);
      sprite->set_spriteName("a");
      sprite->SetDimensions(48, 40);
      sprite->set_depth(i);
      scene.sprites.push_back(sprite);
    }
  }
  scene.world->Step();  // starts, and the first pass builds every draw call
  return scene;
}

// changed: 0 nothing, 1 a tenth of the widgets, 2 only a transform outside the UI.
void BM_PanelPass(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int64_t mode = state.range(1);
  Scene scene = MakeScene(count, 20);
  auto elsewhere = scene.world->CreateObject("fish");
  int frame = 0;
  for (auto _ : state) {
    if (mode == 2) {
      state.PauseTiming();
      elsewhere->transform()->set_localPosition({static_cast<float>(frame++), 0, 0});
      state.ResumeTiming();
    } else if (mode == 1) {
      // A tenth of the widgets, spread over every panel, get a new colour.
      state.PauseTiming();
      // Each frame another tenth, each time with a colour it does not have yet.
      const float c = static_cast<float>(frame % 97) / 97.0f;
      for (size_t i = static_cast<size_t>(frame % 10); i < scene.sprites.size(); i += 10) scene.sprites[i]->set_color({c, 1, 1, 1});
      ++frame;
      state.ResumeTiming();
    }
    widgets::Panel::UpdateAll();
  }
  state.SetItemsProcessed(state.iterations() * count);
  scene.world.reset();
  widgets::ResetStatics();
}
BENCHMARK(BM_PanelPass)
    ->ArgNames({"widgets", "changed"})
    ->Args({1'000, 0})
    ->Args({1'000, 2})
    ->Args({1'000, 1})
    ->Args({10'000, 0})
    ->Args({10'000, 2})
    ->Args({10'000, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_Rasterize(benchmark::State& state) {
  Scene scene = MakeScene(static_cast<int>(state.range(0)), 20);
  for (auto _ : state) benchmark::DoNotOptimize(widgets::Rasterizer::RenderScreen(*scene.world));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  scene.world.reset();
  widgets::ResetStatics();
}
BENCHMARK(BM_Rasterize)->Arg(1'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
