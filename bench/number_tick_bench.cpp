// 1,000 rolling numbers on labels ticking at once (a new grouped text every third frame, laid out and
// filled by the panel pass), per frame, against the same 1,000 labels given a fixed text every frame, and
// against the same labels given a new number text by hand every third frame (the label work the rolling
// numbers cause, without them). Each iteration is one whole frame of the world (behaviours, then the panel
// pass). Run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true and compare the
// medians.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/process_state.h"
#include "client/ui/labels/number_tick.h"
#include "engine/app/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/text/label.h"

namespace {

constexpr int kLabels = 1000;
constexpr int kPanels = 10;

enum Mode : int64_t { kFixedText = 0, kTicking = 1, kTextByHand = 2 };

// The baselines: the label is given the same text every frame, as a screen that refreshes its counters
// would; or a new number every third frame, as the rolling number writes it.
class TextByHand final : public engine::WenkBehaviour {
 public:
  std::shared_ptr<widgets::Label> label;
  bool changing = false;
  int64_t value = 1234567;

 protected:
  void Update() override {
    if (!changing) {
      label->set_text("Gold 1,234,567");
      return;
    }
    if (world()->time().frameCount % 3 != 0) return;
    value += 5;
    label->set_text("Gold " + std::to_string(value));
  }
};

struct Scene {
  std::unique_ptr<engine::World> world;
};

Scene MakeScene(Mode mode) {
  hx::ResetProcessState();
  BaseConfig::showMillesimal = true;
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
  for (int p = 0; p < kPanels; ++p) {
    auto panelObject = scene.world->CreateObject("panel", rootObject);
    panelObject->AddComponent<widgets::Panel>()->set_depth(p);
    for (int i = 0; i < kLabels / kPanels; ++i) {
      const int n = p * (kLabels / kPanels) + i;
      auto object = scene.world->CreateObject("coins", panelObject);
      object->transform()->set_localPosition({static_cast<float>(n % 10 * 120 - 600), static_cast<float>(n / 10 * 7 - 350), 0});
      auto label = object->AddComponent<widgets::Label>();
      label->set_overflowMethod(widgets::Label::Overflow::ResizeFreely);
      label->set_fontSize(20);
      label->set_text("Gold 0");
      if (mode == kTicking) {
        // Long enough that every label rolls for the whole run.
        NumberTick::StartTick(object, 0, 9999999 + n, 100000.0f, nullptr, "Gold ", false);
      } else {
        auto byHand = object->AddComponent<TextByHand>();
        byHand->label = label;
        byHand->changing = mode == kTextByHand;
      }
    }
  }
  scene.world->RunFrames(3);  // starts, and the first passes build every draw call
  return scene;
}

void BM_RollingNumbersFrame(benchmark::State& state) {
  const auto mode = static_cast<Mode>(state.range(0));
  Scene scene = MakeScene(mode);
  for (auto _ : state) scene.world->Step();
  state.SetLabel(mode == kTicking ? "ticking" : mode == kFixedText ? "fixed text" : "new text by hand");
  scene.world.reset();
  hx::ResetProcessState();
}

// Frames come in threes (one of them rebuilds the texts): every run is a multiple of three frames.
BENCHMARK(BM_RollingNumbersFrame)->Arg(kFixedText)->Arg(kTicking)->Arg(kTextByHand)->Iterations(900)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
