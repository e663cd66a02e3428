#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "widgets/input/event_listener.h"
#include "widgets/testing/ui_fixture.h"

namespace widgets {
namespace {

class EventCameraTest : public testing::UiFixture {
 protected:
  // Records every event a listener on `sprite`'s object hears.
  void Listen(const std::shared_ptr<Sprite>& sprite) {
    auto l = EventListener::Get(sprite->gameObject());
    const std::string n = sprite->gameObject()->name();
    l->onClick = [this, n](auto) { log.push_back(n + ":click"); };
    l->onPress = [this, n](auto, bool down) { log.push_back(n + (down ? ":press" : ":release")); };
    l->onHover = [this, n](auto, bool over) { log.push_back(n + (over ? ":over" : ":out")); };
    l->onDragStart = [this, n](auto) { log.push_back(n + ":dragstart"); };
    l->onDrag = [this, n](auto, engine::Vector2 d) { log.push_back(n + ":drag" + std::to_string(static_cast<int>(d.x))); };
    l->onDragEnd = [this, n](auto) { log.push_back(n + ":dragend"); };
    l->onDoubleClick = [this, n](auto) { log.push_back(n + ":double"); };
  }
  void MoveMouse(engine::Vector2 p) { world->input().set_mousePosition({p.x, p.y, 0}); }
  void Click(engine::Vector2 p) {
    MoveMouse(p);
    world->input().SetMouseButton(0, true);
    world->Step();
    world->input().SetMouseButton(0, false);
    world->Step();
  }
  std::string Log() {
    std::string all;
    for (const auto& e : log) all += (all.empty() ? "" : " ") + e;
    log.clear();
    return all;
  }
  std::vector<std::string> log;
};

TEST_F(EventCameraTest, PointerEventsGoToTheDeepestWidgetUnderThePointer) {
  auto back = Button("back", 1, {0, 0, 0}, 200, 200);
  auto front = Button("front", 5, {50, 0, 0}, 100, 100);
  Listen(back);
  Listen(front);
  world->Step();

  MoveMouse(ScreenOf(60, 0));  // over both: the front one is deeper
  world->Step();
  EXPECT_EQ(Log(), "front:over");
  Click(ScreenOf(60, 0));
  EXPECT_EQ(Log(), "front:press front:release front:click");
  Click(ScreenOf(-60, 0));  // only the back one there
  EXPECT_EQ(Log(), "front:out back:over back:press back:release back:click");

  // A panel's depth outranks the widgets' own depths.
  auto overlayObject = world->CreateObject("overlay", rootObject);
  overlayObject->AddComponent<Panel>()->set_depth(2);
  auto over = Button("over", 0, {-60, 0, 0}, 40, 40, overlayObject);
  Listen(over);
  world->Step();
  Click(ScreenOf(-60, 0));
  EXPECT_EQ(Log(), "back:out over:over over:press over:release over:click");

  // A disabled collider takes no input; neither does a widget clipped out of its panel.
  over->gameObject()->GetComponent<engine::BoxCollider>()->set_enabled(false);
  panel->set_clipping(Clipping::SoftClip);
  panel->set_baseClipRegion({100, 0, 100, 100});  // shows x 50..150 only
  world->Step();
  Click(ScreenOf(-60, 0));
  EXPECT_EQ(Log(), "over:out");
  Click(ScreenOf(60, 0));
  EXPECT_EQ(Log(), "front:over front:press front:release front:click");
}

TEST_F(EventCameraTest, DragsClicksAndTheCurrentTouch) {
  auto target = Button("t", 0, {0, 0, 0}, 200, 200);
  Listen(target);
  engine::Vector2 seenAtClick{-1, -1};
  EventListener::Get(target->gameObject())->onClick = [&](auto) {
    seenAtClick = EventCamera::currentTouch()->pos;
    log.push_back("t:click");
  };
  world->Step();

  MoveMouse(ScreenOf(0, 0));
  world->input().SetMouseButton(0, true);
  world->Step();
  MoveMouse(ScreenOf(3, 0));  // within the drag threshold
  world->Step();
  MoveMouse(ScreenOf(30, 0));
  world->Step();
  MoveMouse(ScreenOf(40, 0));
  world->Step();
  world->input().SetMouseButton(0, false);
  world->Step();
  // Moved 40 px: a drag, not a click.
  EXPECT_EQ(Log(), "t:over t:press t:dragstart t:drag27 t:drag10 t:dragend t:release");

  Click(ScreenOf(5, 5));
  EXPECT_EQ(seenAtClick, ScreenOf(5, 5));
  EXPECT_EQ(EventCamera::currentTouch(), nullptr);  // only while an event is handled
  Click(ScreenOf(5, 5));  // within a quarter second of the last click
  EXPECT_EQ(Log(), "t:press t:release t:click t:press t:release t:click t:double");

  // A touch works like the mouse button, without hover.
  world->input().BeginTouch(1, ScreenOf(-20, 0));
  world->Step();
  world->input().EndTouch(1);
  world->Step();
  EXPECT_EQ(Log(), "t:press t:release t:click");
}

}  // namespace
}  // namespace widgets

namespace widgets {
namespace {

// The camera-wide listeners hear what the objects hear; the replaceable input feeds the camera instead of
// the engine's; a widget's hit check can refuse a point.
TEST_F(EventCameraTest, HooksReplaceTheInputAndHearEveryEvent) {
  auto target = Button("target", 1, {0, 0, 0}, 100, 100);
  Listen(target);
  EventCamera::onClick = [this](const auto& go) { log.push_back("camera:" + go->name()); };
  Click(ScreenOf(10, 10));
  EXPECT_EQ(Log(), "target:over target:press target:release target:click camera:target");

  // Touches come from the hook, not from the engine's input; the scheme follows them.
  int schemeChanges = 0;
  EventCamera::onSchemeChange = [&] { ++schemeChanges; };
  engine::Touch touch{7, ScreenOf(20, 20), engine::TouchPhase::Began};
  EventCamera::GetInputTouchCount = [] { return 1; };
  EventCamera::GetInputTouch = [&](int32_t) { return touch; };
  world->Step();
  touch.phase = engine::TouchPhase::Ended;
  world->Step();
  EXPECT_EQ(Log(), "target:press target:release target:click camera:target");
  EXPECT_EQ(EventCamera::currentScheme(), EventCamera::ControlScheme::Touch);
  EXPECT_EQ(schemeChanges, 1);
  EXPECT_EQ(EventCamera::TouchRecord(7, false), nullptr);  // forgotten once released
  EventCamera::GetInputTouchCount = nullptr;

  // A hit check that refuses every point leaves the widget out of the ray.
  target->hitCheck = [](engine::Vector3) { return false; };
  Click(ScreenOf(10, 10));
  EXPECT_EQ(Log(), "target:out");
}

}  // namespace
}  // namespace widgets
