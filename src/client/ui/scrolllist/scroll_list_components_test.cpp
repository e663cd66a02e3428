// The list's spring and its cells' press forwarder, and the three components through a template.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "client/ui/scrolllist/scroll_list_test_env.h"
#include "client/ui/scrolllist/ui_drag_simple_scroll_view.h"
#include "client/ui/scrolllist/ui_simple_scroll_view.h"
#include "client/ui/scrolllist/ui_spring_simple_scroll_view.h"
#include "engine/assets/template_builder.h"
#include "engine/assets/template_model.h"
#include "widgets/controls/slider.h"

namespace {

using scroll_list_testing::Movement;
using scroll_list_testing::Vector3;
using scroll_list_testing::ScrollListTest;

// --- The spring.

TEST_F(ScrollListTest, TheSpringCoversItsFractionPerMillisecondAndSnapsWithinATenth) {
  struct Case {
    float strength;
    double frame;   // seconds
    float start;    // distance from the target
    bool finished;  // after one frame
  };
  const std::vector<Case> cases = {
      {13, 0.1, 100, false}, {8, 0.1, 100, false}, {5, 0.1, 100, false},
      {13, 2.0, 100, true},    // a frame counts at most one second: 100 × 0.987^1000 is within 0.1
      {13, 0.1, 0.05f, true},  // 0.0135 from the target: lands on it
      {13, 0.0004, 100, false},  // under half a millisecond: no step at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "strength " << c.strength << ", frame " << c.frame << " s, from " << c.start);
    UseVirtualFrames(c.frame);
    auto object = world().CreateObject("content");
    object->transform()->set_localPosition({0, c.start, 0});
    int finishes = 0;
    UISpringSimpleScrollView* during = nullptr;
    std::shared_ptr<UISpringSimpleScrollView> spring;
    spring = UISpringSimpleScrollView::Begin(object, {0, 0, 0}, c.strength, [&] {
      ++finishes;
      during = UISpringSimpleScrollView::current();
    });
    ASSERT_TRUE(spring);
    world().Step();
    const int ms = static_cast<int>(std::lround(std::min(c.frame, 1.0) * 1000));
    const double left = c.start * std::pow(1.0 - 0.001 * c.strength, ms);
    const float y = object->transform()->localPosition().y;
    if (c.finished) {
      EXPECT_EQ(y, 0) << "exactly on the target";
      EXPECT_FALSE(spring->enabled());
      EXPECT_EQ(finishes, 1);
      EXPECT_EQ(during, spring.get());
      EXPECT_EQ(UISpringSimpleScrollView::current(), nullptr);
    } else {
      EXPECT_NEAR(y, left, 1e-3 * c.start);
      EXPECT_TRUE(spring->enabled());
      EXPECT_EQ(finishes, 0);
    }
    world().Step();
    EXPECT_EQ(finishes, c.finished ? 1 : 0) << "a finished spring stays put";
  }
}

TEST_F(ScrollListTest, BeginReusesTheObjectsSpringAndSkipsAMissingObject) {
  auto object = world().CreateObject("content");
  auto first = UISpringSimpleScrollView::Begin(object, {0, 5, 0}, 13, nullptr);
  first->set_enabled(false);
  auto second = UISpringSimpleScrollView::Begin(object, {0, 9, 0}, 5, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(second->enabled());
  EXPECT_EQ(second->target, Vector3(0, 9, 0));
  EXPECT_FLOAT_EQ(second->strength, 5);
  EXPECT_EQ(object->GetComponents<UISpringSimpleScrollView>().size(), 1u);
  world().DestroyImmediate(object);
  EXPECT_EQ(UISpringSimpleScrollView::Begin(object, {}, 8, nullptr), nullptr);
}

// --- The forwarder.

TEST_F(ScrollListTest, ACellsPressesReachTheNearestListAndFollowTheCellToAnother) {
  auto first = MakeList(Movement::Vertical);
  SetUpList(100);
  auto firstCell = cellTemplate;
  auto forwarder = firstCell->AddComponent<UIDragSimpleScrollView>();
  world().Step();
  EXPECT_EQ(forwarder->list(), first);
  EXPECT_EQ(forwarder->SimpleScrollView, first);
  EXPECT_TRUE(forwarder->autoFind());
  forwarder->OnPress(true);
  EXPECT_TRUE(first->isDragging());
  forwarder->OnPress(false);
  EXPECT_FALSE(first->isDragging());

  // Moved below another list: the release after it finds that one.
  auto second = MakeList(Movement::Vertical);
  firstCell->SetParent(content);
  forwarder->OnPress(true);
  EXPECT_TRUE(first->isDragging()) << "the press still goes to the list it knew";
  forwarder->OnPress(false);
  EXPECT_EQ(forwarder->list(), second);
  forwarder->OnPress(true);
  EXPECT_TRUE(second->isDragging());
  forwarder->OnPress(false);

  // A disabled forwarder or an inactive cell forwards nothing.
  forwarder->set_enabled(false);
  forwarder->OnPress(true);
  EXPECT_FALSE(second->isDragging());
  forwarder->set_enabled(true);

  // A list set by hand is kept, and no search replaces it.
  forwarder->SimpleScrollView = first;
  forwarder->OnPress(true);
  EXPECT_TRUE(first->isDragging());
  EXPECT_FALSE(second->isDragging());
  forwarder->OnPress(false);
  EXPECT_FALSE(forwarder->autoFind());
  EXPECT_EQ(forwarder->list(), first);
}

TEST_F(ScrollListTest, AListSetInTheTemplateThatIsNotTheNearestIsKept) {
  auto far = MakeList(Movement::Vertical);
  auto near = MakeList(Movement::Vertical);
  auto forwarder = cellTemplate->AddComponent<UIDragSimpleScrollView>();
  forwarder->SimpleScrollView = far;
  world().Step();
  EXPECT_EQ(forwarder->list(), far);
  EXPECT_FALSE(forwarder->autoFind());
  forwarder->OnPress(true);
  EXPECT_TRUE(far->isDragging());
  EXPECT_FALSE(near->isDragging());
}

// --- Templates.

// A screen with the list, its content node, the cell template with a forwarder, a resting spring on the
// content and a vertical bar; every field set to something other than its default.
const char* kScrollScreen = R"({"name": "Screen", "components": [
    {"type": "GlivPanel", "fields": {"clipping": 3, "clipRegion": [0, 0, 300, 500]}},
    {"type": "UISimpleScrollView", "fields": {
      "movement": 1, "showScrollBars": 0, "scrollWheelFactor": 3, "Cell_Size": [200, 100], "UpdateNextNum": 2,
      "IsSizeEquel": false, "all_cell_size_list": [[200, 100], [200, 120]], "Speed": 0.1, "MaxDragTime": 0.3,
      "GameObject_Cell": {"path": "Parent_node/Cell"},
      "verticalScrollBar": {"path": "Bar", "component": "GlivSlider"}}}],
  "children": [
    {"name": "Parent_node", "components": [
       {"type": "UISpringSimpleScrollView", "enabled": false, "fields": {"target": [1, 2, 3], "strength": 21}}],
     "children": [
       {"name": "Cell", "components": [
          {"type": "UIDragSimpleScrollView", "fields": {"SimpleScrollView": {"path": "", "component": "UISimpleScrollView"}}}]}]},
    {"name": "Bar", "components": [{"type": "GlivSlider"}]}]})";

TEST_F(ScrollListTest, TheComponentsKeepTheirFieldsThroughATemplateAndEachCopyScrollsOnItsOwn) {
  const auto prefab = engine::BuildTemplate(world(), engine::ParseTemplateNode(nlohmann::json::parse(kScrollScreen)));
  const auto a = world().Instantiate(*prefab);
  const auto b = world().Instantiate(*prefab);
  for (const auto& copy : {a, b}) {
    const auto copied = copy->GetComponent<UISimpleScrollView>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->movement, Movement::Vertical);
    EXPECT_EQ(copied->showScrollBars, UISimpleScrollView::ShowCondition::Always);
    EXPECT_FLOAT_EQ(copied->scrollWheelFactor, 3);
    EXPECT_EQ(copied->Cell_Size, engine::Vector2(200, 100));
    EXPECT_EQ(copied->UpdateNextNum, 2);
    EXPECT_FALSE(copied->IsSizeEquel);
    EXPECT_EQ(copied->all_cell_size_list, (std::vector<engine::Vector2>{{200, 100}, {200, 120}}));
    EXPECT_FLOAT_EQ(copied->Speed, 0.1f);
    EXPECT_FLOAT_EQ(copied->MaxDragTime, 0.3f);
    EXPECT_EQ(copied->GameObject_Cell, copy->FindChild("Parent_node/Cell"));
    EXPECT_EQ(copied->verticalScrollBar, copy->FindChild("Bar")->GetComponent<widgets::Slider>());
    const auto spring = copy->FindChild("Parent_node")->GetComponent<UISpringSimpleScrollView>();
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->target, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(spring->strength, 21);
    EXPECT_EQ(copy->FindChild("Parent_node/Cell")->GetComponent<UIDragSimpleScrollView>()->SimpleScrollView, copied);
  }

  // Each copy sets up its own ring; a drag on the first moves only the first.
  world().Step();
  auto first = a->GetComponent<UISimpleScrollView>();
  auto second = b->GetComponent<UISimpleScrollView>();
  first->IsSizeEquel = second->IsSizeEquel = true;
  first->InitScrollViewDateInfo(100, Recorder());
  EXPECT_EQ(first->ringSize(), 11u);  // 6 fit, 2 more on each side
  second->InitScrollViewDateInfo(100, Recorder());
  EXPECT_EQ(a->FindChild("Parent_node")->children().size(), 11u);
  world().input().set_mousePosition({0, 0, 0});
  a->FindChild("Parent_node/Cell")->GetComponent<UIDragSimpleScrollView>()->OnPress(true);
  world().input().set_mousePosition({0, 250, 0});
  world().Step();
  EXPECT_FLOAT_EQ(a->FindChild("Parent_node")->transform()->localPosition().y, 250);
  EXPECT_FLOAT_EQ(b->FindChild("Parent_node")->transform()->localPosition().y, 0);
  EXPECT_FLOAT_EQ(first->verticalScrollBar->value(), 250.0f / 9500) << "the copy's own bar follows";
  // A template is let go of by destroying it, as the resource manager does: its cells' links to the list
  // would keep it otherwise.
  world().DestroyImmediate(prefab);
}

}  // namespace
