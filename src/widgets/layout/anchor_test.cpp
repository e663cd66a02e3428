/*
 * Steps a small widget world and checks where an anchored object lands: first at a corner, then
 * unmoved after its container shifts, then at another side once running every frame is switched
 * on.
 */
#include "widgets/layout/anchor.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "widgets/testing/ui_fixture.h"

namespace widgets {
namespace {

class AnchorTest : public testing::UiFixture {};

TEST_F(AnchorTest, PlacesItsObjectAtASideOfTheContainerOnceOrEveryFrame) {
  auto box = Make<Widget>("box", 1, {30, 20, 0});
  box->SetDimensions(200, 100);
  auto marker = world->CreateObject("marker", rootObject);
  auto anchor = marker->AddComponent<Anchor>();
  anchor->container = box->gameObject();
  anchor->side = Anchor::Side::TopRight;
  anchor->pixelOffset = {-10, 0};
  world->Step();
  EXPECT_NEAR(marker->transform()->localPosition().x, 30 + 100 - 10, 1e-3f);
  EXPECT_NEAR(marker->transform()->localPosition().y, 20 + 50, 1e-3f);

  // Once placed it stays, unless it runs every frame.
  box->transform()->set_localPosition({0, 0, 0});
  world->Step();
  EXPECT_NEAR(marker->transform()->localPosition().x, 120, 1e-3f);
  anchor->runOnlyOnce = false;
  anchor->side = Anchor::Side::Bottom;
  anchor->relativeOffset = {0.25f, 0};
  world->Step();
  // A quarter of the 200 width gives 50 and the pixel offset of -10 set earlier still applies, so
  // x is 40; the box now sits at the origin, which puts its bottom edge at -50.
  EXPECT_NEAR(marker->transform()->localPosition().x, 50 - 10, 1e-3f);
  EXPECT_NEAR(marker->transform()->localPosition().y, -50, 1e-3f);
}

}  // namespace
}  // namespace widgets
