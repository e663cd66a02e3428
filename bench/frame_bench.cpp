// Per-frame cost of the engine's frame loop and of the interval scheduler, from 1,000 to 100,000 entries.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "client/core/scheduler/update_manager.h"
#include "engine/core/world.h"

namespace {

// The least work an Update can do, one float addition, so the time measured is nearly all the
// frame loop's own cost. Ticker does the same for the scheduler.
class Spinner final : public engine::WenkBehaviour {
 public:
  float angle = 0;

 protected:
  void Update() override { angle += 0.5f; }
};

struct Ticker final : UpdateComponent {
  float total = 0;
  void update(float deltaTime, float, float) override { total += deltaTime; }
};

void BM_FrameLoop(benchmark::State& state) {
  engine::World world;
  const auto count = static_cast<size_t>(state.range(0));
  // Ten components per scene object, as a screen of widgets would have.
  for (size_t i = 0; i < count; i += 10) {
    auto object = world.CreateObject("object");
    // The second test matters only for a count that is not a multiple of ten: with 25, the last
    // object gets 5 components.
    for (size_t j = 0; j < 10 && i + j < count; ++j) object->AddComponent<Spinner>();
  }
  world.Step();  // the Starts
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
  // An inverted rate, so the value is seconds per component: 1,000 components stepped in 20
  // microseconds show as 20n.
  state.counters["per_component_ns"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void BM_UpdateManager(benchmark::State& state) {
  // The manager outlives one benchmark run, so it is reset here and at the end to keep one count's
  // entries out of the next.
  UpdateManager::ResetStatics();
  auto& manager = UpdateManager::Instance();
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<std::shared_ptr<Ticker>> tickers;
  tickers.reserve(count);
  const UPDATE_SPACE spaces[] = {UPDATE_SPACE::NONE, UPDATE_SPACE::TENTH, UPDATE_SPACE::SECOND};
  for (size_t i = 0; i < count; ++i) {
    tickers.push_back(std::make_shared<Ticker>());
    // Of each six entries, 0, 2, 3 and 4 get NONE, 1 gets TENTH and 5 gets SECOND.
    manager.AddUpdateComponent(tickers.back(), i % 2 == 0 ? UPDATE_SPACE::NONE : spaces[i % 3]);
  }
  for (auto _ : state) manager.Update(1.0f / 60, 0.02f, 1.0f / 60);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
  UpdateManager::ResetStatics();
}
BENCHMARK(BM_UpdateManager)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
