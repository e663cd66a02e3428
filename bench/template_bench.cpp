// Instantiate of a 200-object template (a panel with 20 rows of 10 cells; every cell a widget and a
// button) whose cells reference their row (both side anchors) and their neighbour (the button's tween
// target), against the same template with those references left empty. The copy goes under an inactive
// object, so nothing wakes and the figure is the copy itself (objects, components, fields, remapping);
// it is destroyed again outside the timing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/template_builder.h"
#include "engine/core/world.h"
#include "widgets/core/toolkit.h"

namespace {

using nlohmann::json;

constexpr int kRows = 20;
constexpr int kCells = 10;

json Cell(int row, int cell, bool references) {
  json widget = {{"width", 80}, {"height", 40}, {"depth", cell}};
  json button = {{"duration", 0.1}};
  if (references) {
    const std::string rowPath = "Row" + std::to_string(row);
    widget["leftAnchor.target"] = {{"path", rowPath}};
    widget["rightAnchor.target"] = {{"path", rowPath}};
    widget["rightAnchor.relative"] = 1;
    button["tweenTarget"] = {{"path", rowPath + "/Cell" + std::to_string(cell == 0 ? kCells - 1 : cell - 1)}};
  }
  return {{"name", "Cell" + std::to_string(cell)},
          {"position", {cell * 90, 0, 0}},
          {"components", {{{"type", "GlivWidget"}, {"fields", widget}}, {{"type", "GlivButton"}, {"fields", button}}}}};
}

// The root, 19 rows and 181 cells: 200 objects.
json Screen(bool references) {
  json rows = json::array();
  int objects = 1;
  for (int row = 0; row < kRows - 1; ++row) {
    json cells = json::array();
    for (int cell = 0; cell < kCells && objects + 1 + static_cast<int>(cells.size()) < 200; ++cell) {
      cells.push_back(Cell(row, cell, references));
    }
    objects += 1 + static_cast<int>(cells.size());
    rows.push_back({{"name", "Row" + std::to_string(row)}, {"position", {0, -50 * row, 0}}, {"children", cells}});
  }
  return {{"name", "Screen"}, {"components", {{{"type", "GlivPanel"}}}}, {"children", rows}};
}

int Count(const engine::SceneObject& object) {
  int n = 1;
  for (const auto& child : object.children()) n += Count(*child);
  return n;
}

void Instantiate(benchmark::State& state, bool references) {
  widgets::ResetStatics();
  widgets::RegisterComponentTypes();
  engine::World world;
  auto prefab = engine::BuildTemplate(world, engine::ParseTemplateNode(Screen(references)));
  if (Count(*prefab) != 200) state.SkipWithError("the template is not 200 objects");
  auto shelf = world.CreateObject("shelf");
  shelf->SetActive(false);
  for (auto _ : state) {
    auto copy = world.Instantiate(*prefab, shelf);
    benchmark::DoNotOptimize(copy.get());
    state.PauseTiming();
    world.DestroyImmediate(copy);
    state.ResumeTiming();
  }
  state.counters["objects"] = 200;
}

void BM_InstantiateWithReferences(benchmark::State& state) { Instantiate(state, true); }
void BM_InstantiateWithoutReferences(benchmark::State& state) { Instantiate(state, false); }

BENCHMARK(BM_InstantiateWithoutReferences)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantiateWithReferences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
