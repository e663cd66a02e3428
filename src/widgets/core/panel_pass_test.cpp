#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/shader.h"
#include "engine/core/transform.h"
#include "widgets/core/draw_call.h"
#include "widgets/core/panel.h"
#include "widgets/core/shader_lookup.h"
#include "widgets/testing/ui_fixture.h"

namespace widgets {
namespace {

class PanelPassTest : public testing::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    atlasA = std::make_shared<Atlas>("a", SolidTexture(8, 8, {255, 0, 0}), std::vector<engine::SpriteRect>{{"s", 0, 0, 8, 8}});
    atlasB = std::make_shared<Atlas>("b", SolidTexture(8, 8, {0, 0, 255}), std::vector<engine::SpriteRect>{{"s", 0, 0, 8, 8}});
  }
  std::shared_ptr<Sprite> SpriteOn(std::shared_ptr<Atlas> atlas, int depth, std::shared_ptr<engine::SceneObject> parent = nullptr) {
    auto s = Make<Sprite>("sprite", depth, {}, parent);
    s->set_atlas(std::move(atlas));
    s->set_spriteName("s");
    return s;
  }
  std::shared_ptr<Atlas> atlasA, atlasB;
};

TEST_F(PanelPassTest, WidgetsGetDrawCallsOnlyAtTheEndOfFrameSortedByDepthWithConsecutiveQueues) {
  auto a1 = SpriteOn(atlasA, 1);
  auto b = SpriteOn(atlasB, 2);
  auto a0 = SpriteOn(atlasA, 0);
  auto a3 = SpriteOn(atlasA, 3);
  // A second panel, drawn above the first by its depth.
  auto upperObject = world->CreateObject("Upper", rootObject);
  auto upper = upperObject->AddComponent<Panel>();
  upper->set_depth(5);
  auto top = SpriteOn(atlasB, 0, upperObject);
  EXPECT_EQ(a1->drawCall(), nullptr);

  world->Step();
  // Depth order 0,1 (atlas a) | 2 (atlas b) | 3 (atlas a): three batches, then the upper panel's one.
  ASSERT_EQ(panel->drawCalls().size(), 3u);
  EXPECT_EQ(a0->drawCall(), a1->drawCall());
  EXPECT_EQ(panel->drawCalls()[0]->widgetCount(), 2u);
  EXPECT_EQ(panel->drawCalls()[0]->vertices().size(), 8u);
  EXPECT_EQ(b->drawCall()->renderQueue(), 3001);
  EXPECT_EQ(a0->drawCall()->renderQueue(), 3000);
  EXPECT_EQ(a3->drawCall()->renderQueue(), 3002);
  EXPECT_EQ(top->drawCall()->renderQueue(), 3003);

  // A widget made during a frame waits for that frame's pass; a depth change re-sorts and renumbers.
  auto late = SpriteOn(atlasB, 10);
  EXPECT_EQ(late->drawCall(), nullptr);
  upper->set_depth(-1);
  world->Step();
  ASSERT_NE(late->drawCall(), nullptr);
  EXPECT_EQ(top->drawCall()->renderQueue(), 3000);
  EXPECT_EQ(a0->drawCall()->renderQueue(), 3001);
  EXPECT_EQ(late->drawCall()->renderQueue(), 3004);
}

// Widgets without a material of their own are drawn with a material of the draw call's, whose shader the
// game's lookup finds by the toolkit's shader name (once the game has it).
TEST_F(PanelPassTest, TheDrawCallsOwnMaterialTakesItsShaderFromTheLookup) {
  auto plain = SpriteOn(atlasA, 0);
  world->Step();
  ASSERT_NE(plain->drawCall()->material(), nullptr);
  EXPECT_EQ(plain->drawCall()->material()->shader(), nullptr) << "nothing to look it up in yet";

  auto shader = std::make_shared<engine::Shader>(kDefaultShaderName);
  std::vector<std::string> asked;
  ShaderLookup::Set([&](const std::string& name) {
    asked.push_back(name);
    return shader;
  });
  auto own = std::make_shared<engine::Material>("own", nullptr, 2000);
  auto custom = SpriteOn(atlasA, 1);
  custom->set_material(own);
  world->Step();
  EXPECT_EQ(plain->drawCall()->material()->shader(), shader);
  EXPECT_EQ(plain->drawCall()->material()->renderQueue(), plain->drawCall()->renderQueue());
  EXPECT_EQ(custom->drawCall()->material(), own) << "a widget's own material is drawn as it is";
  EXPECT_EQ(asked, std::vector<std::string>{kDefaultShaderName});
}

TEST_F(PanelPassTest, OnlyDrawCallsWithChangedWidgetsAreRefilled) {
  auto a = SpriteOn(atlasA, 0);
  auto b = SpriteOn(atlasB, 1);
  world->Step();
  const int64_t aFills = a->drawCall()->fillCount(), bFills = b->drawCall()->fillCount();
  world->RunFrames(3);  // nothing changed
  EXPECT_EQ(a->drawCall()->fillCount(), aFills);
  EXPECT_EQ(b->drawCall()->fillCount(), bFills);

  b->set_color({0, 1, 0, 1});
  world->Step();
  EXPECT_EQ(a->drawCall()->fillCount(), aFills);
  EXPECT_EQ(b->drawCall()->fillCount(), bFills);  // the same number of vertices: written in place
  EXPECT_EQ(b->drawCall()->vertices()[0].color, engine::Color32(0, 255, 0, 255));
  // Tiled, the sprite has more quads: its draw call is filled again.
  b->set_type(BasicSprite::Type::Tiled);
  world->Step();
  EXPECT_EQ(b->drawCall()->fillCount(), bFills + 1);

  // Moving a widget reaches its vertices (in the panel's space); so does the panel's alpha.
  a->transform()->set_localPosition({100, 0, 0});
  panel->set_alpha(0.5f);
  world->Step();
  EXPECT_FLOAT_EQ(a->drawCall()->vertices()[0].position.x, 100 - 50);
  EXPECT_EQ(a->drawCall()->vertices()[0].color.a, 128);
}

// Frames in which only looks change skip the transforms; what moved, and what is new, still lands where it is.
TEST_F(PanelPassTest, LookChangesKeepPlacesAndMovesAndNewWidgetsStillLand) {
  auto row = world->CreateObject("Row", rootObject);
  row->transform()->set_localPosition({30, 0, 0});
  auto a = SpriteOn(atlasA, 0, row);
  auto b = SpriteOn(atlasA, 1);
  world->Step();
  const std::vector<Vertex> placed(a->drawCall()->vertices().begin(), a->drawCall()->vertices().begin() + 4);
  EXPECT_FLOAT_EQ(placed[0].position.x, 30 - 50);

  a->set_color({0, 1, 0, 1});
  world->Step();
  EXPECT_FLOAT_EQ(a->drawCall()->vertices()[0].position.x, placed[0].position.x);
  EXPECT_EQ(a->drawCall()->vertices()[0].color, engine::Color32(0, 255, 0, 255));

  // From one quad to many and back: the same corners again.
  a->set_type(BasicSprite::Type::Tiled);
  world->Step();
  const size_t tiled = a->panelGeometry().vertices.size();
  EXPECT_GT(tiled, 4u);
  EXPECT_EQ(b->drawCall()->vertices().size(), tiled + 4);
  a->set_type(BasicSprite::Type::Simple);
  a->set_color({1, 1, 1, 1});
  world->Step();
  ASSERT_EQ(a->drawCall()->vertices().size(), 8u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(a->drawCall()->vertices()[i].position, placed[i].position) << i;
    EXPECT_EQ(a->drawCall()->vertices()[i].uv, placed[i].uv) << i;
  }

  // A move and a look change in one frame; then a widget made under the moved row while only another
  // widget's look changes.
  row->transform()->set_localPosition({60, 0, 0});
  a->set_color({0, 0, 1, 1});
  world->Step();
  EXPECT_FLOAT_EQ(a->drawCall()->vertices()[0].position.x, 60 - 50);
  EXPECT_EQ(a->drawCall()->vertices()[0].color, engine::Color32(0, 0, 255, 255));
  auto late = world->CreateObject("late", row);
  auto c = late->AddComponent<Sprite>();
  c->set_atlas(atlasA);
  c->set_spriteName("s");
  c->set_depth(2);
  b->set_color({1, 0, 0, 1});
  world->Step();
  ASSERT_NE(c->drawCall(), nullptr);
  EXPECT_FLOAT_EQ(c->panelGeometry().vertices[0].position.x, 60 - 50);
}

TEST_F(PanelPassTest, ClippingAlphaAndHierarchyDecideMembership) {
  panel->set_clipping(Clipping::SoftClip);
  panel->set_baseClipRegion({0, 0, 200, 200});
  auto inside = SpriteOn(atlasA, 0);
  auto outside = SpriteOn(atlasA, 1);
  outside->transform()->set_localPosition({400, 0, 0});
  auto faded = SpriteOn(atlasA, 2);
  faded->transform()->set_localPosition({400, 0, 0});
  faded->set_alpha(0);
  world->Step();
  EXPECT_TRUE(inside->isVisible());
  EXPECT_FALSE(outside->isVisible());
  EXPECT_EQ(outside->drawCall(), nullptr);
  EXPECT_EQ(faded->drawCall(), nullptr);
  EXPECT_EQ(inside->drawCall()->widgetCount(), 1u);

  // Scrolling the clip brings the outside one in; fading in brings the faded one back.
  panel->set_clipOffset({400, 0});
  faded->set_alpha(1);
  world->Step();
  EXPECT_NE(outside->drawCall(), nullptr);
  EXPECT_EQ(inside->drawCall(), nullptr);
  EXPECT_NE(faded->drawCall(), nullptr);

  // A widget moved under another panel leaves this one; a destroyed one leaves its draw call.
  auto otherObject = world->CreateObject("Other", rootObject);
  auto other = otherObject->AddComponent<Panel>();
  outside->gameObject()->SetParent(otherObject);
  world->DestroyImmediate(faded->gameObject());
  world->Step();
  EXPECT_EQ(outside->panel(), other.get());
  ASSERT_NE(outside->drawCall(), nullptr);
  EXPECT_EQ(outside->drawCall()->panel(), other.get());
  for (const auto& dc : panel->drawCalls()) EXPECT_EQ(dc->widgetCount(), 0u) << "stale widgets in a draw call";
}

}  // namespace
}  // namespace widgets
