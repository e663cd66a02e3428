#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/app/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_texture.h"

namespace engine {
namespace {

TEST(CameraTest, WorldAndScreenPointsRoundTrip) {
  World world;
  world.screen().set_width(800);
  world.screen().set_height(400);
  auto object = world.CreateObject("cam");
  object->set_tag("MainCamera");
  auto camera = object->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);

  camera->orthographic = true;
  camera->orthographicSize = 2;  // 4 units high, 8 wide
  object->transform()->set_position({10, 0, -5});
  EXPECT_TRUE(ApproximatelyEqual(camera->WorldToScreenPoint({10, 0, 0}), {400, 200, 5}));
  EXPECT_TRUE(ApproximatelyEqual(camera->WorldToScreenPoint({14, 2, 0}), {800, 400, 5}));
  EXPECT_TRUE(ApproximatelyEqual(camera->ScreenToWorldPoint({0, 0, 5}), {6, -2, 0}));
  const Ray ray = camera->ScreenPointToRay({400, 300, 0});
  EXPECT_TRUE(ApproximatelyEqual(ray.direction, {0, 0, 1}));
  EXPECT_NEAR(ray.origin.y, 1, 1e-5);

  camera->orthographic = false;
  camera->fieldOfView = 90;  // at distance d the view is 2d high
  EXPECT_TRUE(ApproximatelyEqual(camera->WorldToScreenPoint({10, 5, 0}), {400, 400, 5}));
  EXPECT_TRUE(ApproximatelyEqual(camera->ScreenToWorldPoint({600, 300, 10}), {20, 5, 5}));
  // A turned camera sees along its turned axis; the viewport takes part of the screen.
  object->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  EXPECT_NEAR(camera->WorldToViewportPoint({15, 0, -5}).z, 5, 1e-4);
  camera->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_FLOAT_EQ(camera->pixelRect().x, 400);
  EXPECT_FLOAT_EQ(camera->aspect(), 1);

  // Rendering into a target clears it to the background colour.
  camera->targetTexture = std::make_shared<RenderTexture>(4, 4);
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {1, 0, 0, 1};
  camera->Render();
  EXPECT_EQ(camera->targetTexture->image().Get(1, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(camera->renderCount(), 1);
  EXPECT_FLOAT_EQ(camera->pixelRect().width, 2);
}

}  // namespace
}  // namespace engine
