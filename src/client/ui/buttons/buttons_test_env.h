#pragma once
// Test-only: a UI on the shell's fresh world, as the game has it (a root of the screen's own design size
// 1280 x 720, an orthographic UI camera that routes the pointer, a panel), on virtual frames of 1/8 s so
// every time in a case is exact; and the pointer moved, pressed and released through the engine's input,
// so the components hear the toolkit's own press and click messages.

#include <memory>
#include <string>
#include <vector>

#include "client/core/config/game_const.h"
#include "client/resources/manager/resource_test_env.h"
#include "engine/app/screen.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/core/widget.h"
#include "widgets/input/event_camera.h"

namespace hx::testing {

class ButtonsTest : public ResourceTest {
 protected:
  static constexpr double kFrame = 0.125;

  void SetUp() override {
    ResourceTest::SetUp();
    UseVirtualFrames(kFrame);
    world().screen().set_width(1280);
    world().screen().set_height(720);
    uiRoot = world().CreateObject("UI Root");
    GameConst::uiRoot = uiRoot->AddComponent<widgets::Root>();
    GameConst::uiRootTransform = uiRoot->transform();
    auto cameraObject = world().CreateObject("UICamera", uiRoot);
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;
    camera->nearClipPlane = -10;
    camera->farClipPlane = 10;
    GameConst::uiRootCamera = camera;
    GameConst::uiRootUICamera = cameraObject->AddComponent<widgets::EventCamera>();
    uiRoot->AddComponent<widgets::Panel>();
  }

  // A widget of 100 x 40 with a collider that covers it, at a point of the UI (one unit is one pixel).
  std::shared_ptr<engine::SceneObject> MakeButton(const std::string& name, engine::Vector3 at = {},
                                                  std::shared_ptr<engine::SceneObject> parent = nullptr) {
    auto object = world().CreateObject(name, parent ? parent : uiRoot);
    object->transform()->set_localPosition(at);
    auto widget = object->AddComponent<widgets::Widget>();
    widget->SetDimensions(100, 40);
    widget->set_depth(1);
    object->AddComponent<engine::BoxCollider>()->size = {100, 40, 0};
    return object;
  }

  static engine::Vector2 ScreenOf(engine::Vector3 at) { return {at.x + 640, at.y + 360}; }
  void PointAt(engine::Vector3 at) {
    const engine::Vector2 p = ScreenOf(at);
    world().input().set_mousePosition({p.x, p.y, 0});
  }
  // The pointer onto a point and the left button down there, then up, each with its frame.
  void Press(engine::Vector3 at) {
    PointAt(at);
    world().Step();
    world().input().SetMouseButton(0, true);
    world().Step();
  }
  void Release() {
    world().input().SetMouseButton(0, false);
    world().Step();
  }
  void Click(engine::Vector3 at) {
    Press(at);
    Release();
  }

  std::shared_ptr<engine::SceneObject> uiRoot;
  std::shared_ptr<engine::Camera> camera;
};

}  // namespace hx::testing
