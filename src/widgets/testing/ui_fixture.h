#pragma once
// A small UI for tests: a fresh world on the virtual clock with a 1280 × 720 screen, a root of the same
// design size, an orthographic UI camera that routes events, and a panel; helpers make widgets on it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/screen.h"
#include "engine/assets/texture.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/core/toolkit.h"
#include "widgets/input/event_camera.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/sprite.h"
#include "widgets/sprites/texture_widget.h"

namespace widgets::testing {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets::ResetStatics();
    world = std::make_unique<engine::World>();
    world->screen().set_width(1280);
    world->screen().set_height(720);
    rootObject = world->CreateObject("UIRoot");
    root = rootObject->AddComponent<Root>();
    cameraObject = world->CreateObject("Camera", rootObject);
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;
    camera->nearClipPlane = -10;
    camera->farClipPlane = 10;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    eventCamera = cameraObject->AddComponent<EventCamera>();
    panel = rootObject->AddComponent<Panel>();
  }
  void TearDown() override {
    world.reset();
    widgets::ResetStatics();
  }

  // A solid-colour texture.
  static std::shared_ptr<engine::Texture2D> SolidTexture(int w, int h, engine::Color32 c) {
    return std::make_shared<engine::Texture2D>("solid", engine::PixelImage(w, h, c));
  }

  template <typename T>
  std::shared_ptr<T> Make(const std::string& name, int depth, engine::Vector3 position = {},
                         std::shared_ptr<engine::SceneObject> parent = nullptr) {
    auto object = world->CreateObject(name, parent ? parent : rootObject);
    object->transform()->set_localPosition(position);
    auto widget = object->AddComponent<T>();
    widget->set_depth(depth);
    return widget;
  }

  // A clickable sprite: the collider covers the widget.
  std::shared_ptr<Sprite> Button(const std::string& name, int depth, engine::Vector3 position, int w, int h,
                                 std::shared_ptr<engine::SceneObject> parent = nullptr) {
    auto sprite = Make<Sprite>(name, depth, position, parent);
    sprite->SetDimensions(w, h);
    auto collider = sprite->gameObject()->AddComponent<engine::BoxCollider>();
    collider->size = {static_cast<float>(w), static_cast<float>(h), 0};
    return sprite;
  }

  // Screen pixel of a point in the root's space (the design is the screen here: 1 unit = 1 pixel).
  static engine::Vector2 ScreenOf(float x, float y) { return {x + 640, y + 360}; }

  std::unique_ptr<engine::World> world;
  std::shared_ptr<engine::SceneObject> rootObject;
  std::shared_ptr<Root> root;
  std::shared_ptr<engine::SceneObject> cameraObject;
  std::shared_ptr<engine::Camera> camera;
  std::shared_ptr<EventCamera> eventCamera;
  std::shared_ptr<Panel> panel;
};

}  // namespace widgets::testing
