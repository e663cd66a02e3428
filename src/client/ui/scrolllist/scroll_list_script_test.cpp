// The recycling list driven from a script as the game drives it: a 10,000-item list filled by a Lua
// call-back through the registry, scrolled by drags, a glide, the wheel, springs and refills. After every
// frame every cell inside the window shows the item of its place, and no item is filled twice in a frame.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/scripting/binder/lua_binder.h"
#include "client/ui/scrolllist/scroll_list_test_env.h"
#include "luabind/errors.h"
#include "luabind/lua_state.h"
#include "luabind/native_containers.h"
#include "luabind/stack.h"

namespace {

using scroll_list_testing::ScrollListTest;

constexpr int32_t kItems = 10'000;

class ScrollListScriptTest : public ScrollListTest {
 protected:
  void SetUp() override {
    ScrollListTest::SetUp();
    UseVirtualFrames(1.0 / 60);
    state_ = std::make_unique<luabind::LuaState>();
    state_->FinishOnMainThread();
    state_->Start();
    auto lock = state_->Lock();
    LuaBinder::Bind(*state_);
  }
  void TearDown() override {
    state_->Dispose();
    state_.reset();
    ScrollListTest::TearDown();
  }
  template <typename T>
  void SetGlobal(const char* name, const std::shared_ptr<T>& value) {
    luabind::Stack<std::shared_ptr<T>>::Push(state_->L(), value);
    lua_setglobal(state_->L(), name);
  }
  double Number(const std::string& expression) {
    state_->DoString("__n = " + expression);
    lua_getglobal(state_->L(), "__n");
    const double value = lua_tonumber(state_->L(), -1);
    lua_pop(state_->L(), 1);
    return value;
  }
  std::string ErrorOf(const std::string& chunk) {
    try {
      state_->DoString(chunk);
    } catch (const luabind::LuaError& e) {
      return e.what();
    }
    return {};
  }

  // A list made bare, configured and set up by the script.
  void ScriptedList() {
    listObject = world().CreateObject("List");
    panel = listObject->AddComponent<widgets::Panel>();
    panel->set_clipping(widgets::Clipping::SoftClip);
    panel->set_baseClipRegion({0, 0, 300, kWindow});
    content = world().CreateObject(UISimpleScrollView::kContentNode, listObject);
    cellTemplate = world().CreateObject("Cell", content);
    list = std::dynamic_pointer_cast<UISimpleScrollView>(listObject->AddComponent("UISimpleScrollView"));
    ASSERT_TRUE(list);
    SetGlobal("list", list);
    SetGlobal("cellTemplate", cellTemplate);
    state_->DoString(R"(
      duplicates = {}
      view = {frameFills = {}, frameCount = 0, total = 0}
      function view:fill(index, cell)
        if self.frameFills[index] then duplicates[#duplicates + 1] = index end
        self.frameFills[index] = true
        self.frameCount = self.frameCount + 1
        self.total = self.total + 1
        cell.name = "item " .. index
      end
      function view:newFrame() self.frameFills, self.frameCount = {}, 0 end
      list.movement = 1
      list.Cell_Size = Vector2.New(200, 100)
      list.UpdateNextNum = 1
      list.GameObject_Cell = cellTemplate
      list:InitScrollViewDateInfo(10000, UISimpleScrollView.UpdateIndexInfo(view.fill, view))
    )");
  }

  // One frame, then what the window shows. `covered`: the ring keeps up with this motion, so every item
  // inside the window has its cell. Returns the fills of the frame.
  int Frame(bool covered) {
    world().Step();
    const float d = Offset();
    for (const auto& child : content->children()) {
      if (!child->activeSelf()) continue;
      const float place = -child->transform()->localPosition().y;
      if (place >= d + kWindow || place + kCell <= d) continue;
      const auto item = static_cast<int32_t>(std::lround(place / kCell)) + 1;
      EXPECT_EQ(child->transform()->name(), "item " + std::to_string(item)) << "at " << place << ", offset " << d;
      EXPECT_EQ(list->GetCurGameobject_byIndex(item), child->transform());
    }
    if (covered) {
      const auto first = std::max<int32_t>(1, static_cast<int32_t>(std::floor(d / kCell)) + 1);
      const auto last = std::min<int32_t>(kItems, static_cast<int32_t>(std::ceil((d + kWindow) / kCell)));
      for (int32_t i = first; i <= last; ++i) {
        const auto cell = list->GetCurGameobject_byIndex(i);
        EXPECT_TRUE(cell->gameObject()->activeSelf()) << i << " at offset " << d;
        EXPECT_EQ(cell->name(), "item " + std::to_string(i)) << "at offset " << d;
        EXPECT_FLOAT_EQ(-cell->localPosition().y, (i - 1) * kCell);
      }
    }
    EXPECT_EQ(Number("#duplicates"), 0) << "an item filled twice in one frame, at offset " << d;
    const int fills = static_cast<int>(Number("view.frameCount"));
    state_->DoString("view:newFrame()");
    return fills;
  }
  // A drag of `frames` frames moving `perFrame` pixels each, held `hold` frames more, checked after each
  // frame: one recycling step per motion call.
  void Drag(float perFrame, int frames, bool covered, int hold = 0) {
    Point(0);
    state_->DoString("list:Press(true)");
    for (int f = 1; f <= frames + hold; ++f) {
      Point(perFrame * static_cast<float>(std::min(f, frames)));
      EXPECT_LE(Frame(covered), 1);
    }
    state_->DoString("list:Press(false)");
  }
  void Settle(int frames, bool covered) {
    for (int f = 0; f < frames; ++f) EXPECT_LE(Frame(covered), 1);
  }

  std::unique_ptr<luabind::LuaState> state_;
};

TEST_F(ScrollListScriptTest, ATenThousandItemListShowsTheRightItemInEveryVisibleCellAfterEachMotion) {
  ScriptedList();
  EXPECT_EQ(Number("view.total"), 9) << "set-up fills the ring";
  Frame(true);

  Drag(100, 300, true);  // a cell a frame, for 300 cells
  EXPECT_FLOAT_EQ(Offset(), 30000);
  EXPECT_FALSE(list->isGliding()) << "a long drag";
  Settle(2, true);

  Drag(40, 1, true);  // a flick: the glide follows for half a second
  EXPECT_TRUE(list->isGliding());
  Settle(31, true);
  EXPECT_FALSE(list->isGliding());

  state_->DoString("list:Scroll(1)");  // under a cell a frame: 2 × (1 - 2t) × 30
  Settle(31, true);
  state_->DoString("list:Scroll(-1)");
  Settle(31, true);

  Drag(-100, 100, true);  // back, a cell a frame

  // Faster than the ring: the cells inside the window stay right while the held drag lets the ring catch
  // up, a cell a frame.
  const float before = Offset();
  Drag(450, 10, false, 40);
  EXPECT_FLOAT_EQ(Offset(), before + 4500);
  Frame(true);

  // Refills to the end, staying at item 5000 and to the start: each fills the ring's range once, within
  // the call; then drags on from there.
  struct Refill {
    const char* call;
    float offset;
    float drag;
  };
  for (const auto& r : std::vector<Refill>{{"list:UpdateAllContentInfo(10000, 2)", 999500, -100},
                                           {"list:UpdateAllContentInfo(10000, 1, 5000)", 500000, 100},
                                           {"list:UpdateAllContentInfo(10000, 3)", 0, 100}}) {
    SCOPED_TRACE(r.call);
    state_->DoString(r.call);
    EXPECT_LE(Number("view.frameCount"), 9);
    EXPECT_FLOAT_EQ(Offset(), r.offset);
    Frame(true);
    Drag(r.drag, 20, true);
    Settle(31, true);  // the glide after it (a refill leaves a glide running)
  }
  // Pulled beyond the first item, the content springs back to it.
  state_->DoString("list:UpdateAllContentInfo(10000, 3)");
  Frame(true);
  Drag(-30, 5, true);
  EXPECT_FLOAT_EQ(Offset(), -150);
  Settle(60, true);
  EXPECT_FLOAT_EQ(Offset(), 0);
  EXPECT_EQ(list->Cur_Index(), 1);
  EXPECT_EQ(content->children().size(), 9u) << "never more cells than the ring";
}

TEST_F(ScrollListScriptTest, TheScriptsReachTheListsMembersWithTheRegistrysRules) {
  ScriptedList();
  EXPECT_EQ(Number("list.Cur_Index"), 1);
  EXPECT_NE(ErrorOf("list.Cur_Index = 3"), "");
  state_->DoString("list:UpdateAllContentInfo(20, 1, 4)");
  EXPECT_EQ(Number("list.Cur_Index"), 5);

  auto sizes = std::make_shared<std::vector<engine::Vector2>>(std::vector<engine::Vector2>{{200, 30}, {200, 40}});
  luabind::Stack<decltype(sizes)>::Push(state_->L(), sizes);
  lua_setglobal(state_->L(), "sizes");
  state_->DoString("list.All_Cell_Size_List = sizes; list:AddCell(Vector2.New(200, 50), 5)");
  EXPECT_EQ(list->all_cell_size_list, (std::vector<engine::Vector2>{{200, 30}, {200, 40}, {200, 50}}));
  EXPECT_EQ(ErrorOf("list.All_Cell_Size_List = nil"), "invalid arguments to method: UISimpleScrollView.All_Cell_Size_List");
  EXPECT_EQ(ErrorOf("list:InitScrollViewDateInfo(3, nil)"),
            "invalid arguments to method: UISimpleScrollView.InitScrollViewDateInfo");
  EXPECT_EQ(ErrorOf("list.GameObject_Cell = nil; list:InitScrollViewDateInfo(3, UISimpleScrollView.UpdateIndexInfo(nil), 40)"),
            "")
      << "the ring exists: nothing to copy, and a filler made from nil fills nothing";
  EXPECT_FLOAT_EQ(content->transform()->localPosition().y, 40);

  // A bare list has nothing to set up.
  state_->DoString("bare = cellTemplate:AddComponent('UISimpleScrollView')");
  EXPECT_NE(ErrorOf("bare:InitScrollViewDateInfo(3, function() end)").find("no child \"Parent_node\""), std::string::npos);
  EXPECT_EQ(ErrorOf("bare:UpdateAllContentInfo(3, 2); bare:Press(true); bare:Scroll(1); bare:OnScrollBar()"), "");
  EXPECT_EQ(ErrorOf("assert(bare:GetCurGameobject_byIndex(1) == nil)"), "");
  world().Step();
}

}  // namespace
