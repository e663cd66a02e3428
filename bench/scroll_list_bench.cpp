// The recycling list scrolled by a drag one cell height per frame, its cells filled by a Lua call-back
// through the registry (as the game fills them), for a list of 10 items against one of 10,000. The
// 10,000-item list is dragged along its whole length and back (turning by a release and a new press, once
// every 9,992 frames); the 10-item list, whose ring has a single recycling step, is swung half a cell either
// side of a press point in its middle, so each frame recycles one cell there too. Each iteration is one
// whole engine frame. Figures: the time per frame (the benchmark's own) and cells_filled_per_frame, 1 for
// both when they do the same work. The target is a time per frame that does not depend on the item count;
// compare the medians of interleaved repetitions:
//   scroll_list_bench --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
//                     --benchmark_report_aggregates_only=true   (one command line)

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <memory>
#include <string>

#include "client/process_state.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/ui/scrolllist/ui_simple_scroll_view.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "luabind/lua_state.h"
#include "luabind/stack.h"
#include "widgets/core/panel.h"

namespace {

constexpr float kCell = 100;

// A vertical list, 6 cells in its window and one more on each side (a ring of 9), filled from Lua.
class ScrollScene {
 public:
  explicit ScrollScene(int32_t items) : items_(items) {
    hx::ResetProcessState();
    world_ = std::make_unique<engine::World>();
    state_ = std::make_unique<luabind::LuaState>();
    state_->FinishOnMainThread();
    state_->Start();
    {
      auto lock = state_->Lock();
      LuaBinder::Bind(*state_);
    }
    auto object = world_->CreateObject("List");
    auto panel = object->AddComponent<widgets::Panel>();
    panel->set_clipping(widgets::Clipping::SoftClip);
    panel->set_baseClipRegion({0, 0, 300, 5 * kCell});
    content_ = world_->CreateObject(UISimpleScrollView::kContentNode, object);
    auto cell = world_->CreateObject("Cell", content_);
    list_ = object->AddComponent<UISimpleScrollView>();
    list_->movement = UISimpleScrollView::Movement::Vertical;
    list_->Cell_Size = {300, kCell};
    list_->UpdateNextNum = 1;
    list_->GameObject_Cell = cell;
    luabind::Stack<std::shared_ptr<UISimpleScrollView>>::Push(state_->L(), list_);
    lua_setglobal(state_->L(), "list");
    state_->DoString(R"(
      -- The same work for every index: which item each cell shows, by the cell.
      view = {filled = 0, shown = {}}
      function view:fill(index, cell)
        self.filled = self.filled + 1
        self.shown[cell] = index
      end
      list:InitScrollViewDateInfo()" + std::to_string(items) + R"(, UISimpleScrollView.UpdateIndexInfo(view.fill, view))
    )");
    // The ring's way: the first visible item recycles from N + 1 to M - N - P.
    swing_ = items - 2 * list_->UpdateNextNum - list_->cellsInWindow() - 1 <= 1;
    // Sweeping starts half a cell in, so each step of a cell crosses one cell boundary; swinging starts at
    // the boundary between items 2 and 3, and three frames bring the ring to its place there.
    content_->transform()->set_localPosition({0, swing_ ? 2 * kCell : kCell / 2, 0});
    world_->Step();
    Pointer();
    list_->Press(true);
    if (swing_) {
      forward_ = false;
      for (int i = 0; i < 3; ++i) Frame();
    }
  }
  ~ScrollScene() {
    list_->Press(false);
    state_->Dispose();
    state_.reset();
    hx::ResetProcessState();
    world_.reset();
  }

  // One frame, the pointer a cell further (sweeping: at the end of the ring's way it turns first), or to
  // the other side of the press point (swinging).
  void Frame() {
    if (swing_) {
      forward_ = !forward_;
      pointer_ = forward_ ? kCell / 2 : -kCell / 2;
    } else {
      const int64_t first = list_->Cur_Index();
      const bool stuck = forward_ ? first + 1 + list_->cellsInWindow() >= items_ : first - 1 < 2;
      if (stuck) {
        list_->Press(false);
        list_->Press(true);
        forward_ = !forward_;
      }
      pointer_ += forward_ ? kCell : -kCell;
    }
    Pointer();
    world_->Step();
  }

  double filled() {
    state_->DoString("__filled = view.filled");
    lua_getglobal(state_->L(), "__filled");
    const double n = lua_tonumber(state_->L(), -1);
    lua_pop(state_->L(), 1);
    return n;
  }

 private:
  void Pointer() { world_->input().set_mousePosition({100, pointer_, 0}); }

  int32_t items_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<luabind::LuaState> state_;
  std::shared_ptr<engine::SceneObject> content_;
  std::shared_ptr<UISimpleScrollView> list_;
  bool swing_ = false;
  float pointer_ = 0;
  bool forward_ = true;
};

void BM_ScrollOneCellPerFrame(benchmark::State& st) {
  ScrollScene scene(static_cast<int32_t>(st.range(0)));
  const double before = scene.filled();
  for (auto _ : st) scene.Frame();
  st.counters["cells_filled_per_frame"] =
      benchmark::Counter(scene.filled() - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScrollOneCellPerFrame)->ArgName("items")->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
