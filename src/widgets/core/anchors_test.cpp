/*
 * Checks the layout in numbers: how the root scales a 1280 by 720 design to the screen, where
 * anchored widgets land, and which sizes a widget accepts. The tests change the screen or the
 * anchors, step the world once and then read the results, since the layout follows during the
 * step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "widgets/core/widget.h"
#include "widgets/testing/ui_fixture.h"

namespace widgets {
namespace {

class AnchorsTest : public testing::UiFixture {};

TEST_F(AnchorsTest, RootFitsTheDesignIntoAnyScreen) {
  struct Case {
    int w, h;
    float k;
  };
  // k = max(design width / screen width, design height / screen height).
  for (const Case& c : {Case{1280, 720, 1.0f}, Case{2340, 1080, 720.0f / 1080.0f}, Case{640, 720, 2.0f}}) {
    world->screen().set_width(c.w);
    world->screen().set_height(c.h);
    world->Step();
    EXPECT_FLOAT_EQ(root->pixelSizeAdjustment(), c.k) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(root->activeHeight(), c.k * static_cast<float>(c.h));
    // The active height maps to 2 world units: for 640x720, k is 2, the height 1440 and the scale
    // 2/1440.
    EXPECT_FLOAT_EQ(rootObject->transform()->localScale().y, 2.0f / (c.k * static_cast<float>(c.h)));
  }
  // Relies on the last case, k = 2, still being in force.
  EXPECT_EQ(static_cast<int>(std::trunc(root->pixelSizeAdjustment() * 640)), 1280);
}

TEST_F(AnchorsTest, AnchoredSidesAndPivotsFollowAScreenResize) {
  // A bar across the top of the screen, 10 in from either side, 40 high.
  auto bar = Make<Widget>("bar", 0);
  bar->set_pivot(Pivot::Top);
  bar->leftAnchor.Set(rootObject->transform(), 0, 10);
  bar->rightAnchor.Set(rootObject->transform(), 1, -10);
  bar->topAnchor.Set(rootObject->transform(), 1, 0);
  bar->bottomAnchor.Set(rootObject->transform(), 1, -40);
  // A badge held to the bottom-right corner by its bottom-right pivot, keeping its own size.
  auto badge = Make<Widget>("badge", 0);
  badge->SetDimensions(50, 30);
  badge->set_pivot(Pivot::BottomRight);
  badge->rightAnchor.Set(rootObject->transform(), 1, -5);
  badge->bottomAnchor.Set(rootObject->transform(), 0, 5);
  int resizes = 0;
  Root::onScreenResize().Add([&] { ++resizes; });

  world->Step();
  // Left edge -640 + 10 and right edge 640 - 10 leave 1260.
  EXPECT_EQ(bar->width(), 1260);
  EXPECT_EQ(bar->height(), 40);
  // The root's origin is the screen centre, so the top pivot sits midway between the sides at 720
  // / 2.
  EXPECT_TRUE(ApproximatelyEqual(bar->transform()->localPosition(), {0, 360, 0}));
  // The corner (640, -360) moved by the offsets -5 and 5.
  EXPECT_TRUE(ApproximatelyEqual(badge->transform()->localPosition(), {635, -355, 0}));

  world->screen().set_width(2560);  // twice as wide; the height still decides: k = 1
  world->Step();
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(bar->width(), 2540);
  // Half of 2560 less 5; the height has not changed, so neither has y.
  EXPECT_TRUE(ApproximatelyEqual(badge->transform()->localPosition(), {1275, -355, 0}));
  EXPECT_EQ(badge->width(), 50);
  // Corner 3 is the bottom-right one, which is this badge's pivot and so its position.
  const auto corners = badge->worldCorners();
  EXPECT_TRUE(ApproximatelyEqual(corners[3], rootObject->transform()->TransformPoint({1275, -355, 0})));

  world->Step();
  EXPECT_EQ(resizes, 1);  // once per change
}

TEST_F(AnchorsTest, SizeRulesAndPixelPerfect) {
  auto atlas = std::make_shared<Atlas>("a", SolidTexture(64, 64, {255, 255, 255}),
                                       std::vector<engine::SpriteRect>{{"slice", 0, 0, 30, 20, 10, 4, 12, 6}});
  auto sprite = Make<Sprite>("s", 0);
  sprite->set_atlas(atlas);
  sprite->set_spriteName("slice");
  sprite->MakePixelPerfect();
  EXPECT_EQ(sprite->width(), 30);
  EXPECT_EQ(sprite->height(), 20);
  sprite->set_type(BasicSprite::Type::Sliced);
  sprite->SetDimensions(1, 1);  // never below the borders
  // The borders add up to 10 + 12 across and 4 + 6 down.
  EXPECT_EQ(sprite->width(), 22);
  EXPECT_EQ(sprite->height(), 10);

  auto w = Make<Widget>("w", 0);
  w->SetDimensions(200, 100);
  w->set_keepAspectRatio(AspectRatioSource::BasedOnWidth);
  w->set_width(300);
  // The ratio 200 / 100 is kept: 300 wide gives 150 high, and below 50 high gives 100 wide.
  EXPECT_EQ(w->height(), 150);
  w->set_keepAspectRatio(AspectRatioSource::BasedOnHeight);
  w->set_height(50);
  EXPECT_EQ(w->width(), 100);
  int changes = 0;
  w->onChange = [&] { ++changes; };
  // The widget is already 100 by 50, so this call reports nothing and the next one makes the
  // single change.
  w->SetDimensions(100, 50);
  w->SetDimensions(120, 50);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace widgets
