// Inline sprites in a real label, measured with the label's own font (the toolkit's default face), and
// the colour markup helper.

#include "client/ui/labels/ui_label_ex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/testing/client_test_env.h"
#include "client/ui/labels/color_font_maker.h"
#include "engine/assets/texture.h"
#include "engine/core/world.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/sprite.h"
#include "widgets/text/text_measurer.h"

namespace {

// Lays out a real label with a small atlas. The sprite widths, 20 for the coin and 30 for the gem,
// set both the blanks and the half-width offsets of 10 and 15 that the tests expect.
class UILabelExTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto texture = std::make_shared<engine::Texture2D>("bb", engine::PixelImage(64, 64, engine::Color32{255, 200, 0, 255}));
    atlas_ = std::make_shared<widgets::Atlas>(
        "bb", texture, std::vector<engine::SpriteRect>{{"coin", 0, 0, 20, 20}, {"gem", 20, 0, 30, 16}});
    object_ = world().CreateObject("Chat");
    // This layer and the depth of 4 below are what the inline sprites are checked against: the
    // same layer, and a depth one higher.
    object_->set_layer(5);
    label_ = object_->AddComponent<UILabelEx>();
    label_->set_pivot(widgets::Pivot::Left);
    label_->set_overflowMethod(widgets::Label::Overflow::ResizeFreely);
    label_->set_fontSize(20);
    label_->set_depth(4);
    label_->atlas_bb = atlas_;
  }
  // Sets the text and lets the label lay it out as the panel pass would.
  void Show(const std::string& text) {
    label_->set_text(text);
    label_->processedText();
  }
  // The width the label measures for a text: its printed width, rounded, at least the minimum width.
  float Measured(const std::string& text) {
    const float printed = widgets::TextMeasurer::For(*label_).CalculatePrintedSize(text).x;
    // Follows CalculateStringWidth, with 2 as the label's minimum width, so the expected positions
    // are worked out apart from the label's own method.
    return std::max(2.0f, std::round(printed));
  }
  // Rounds to the nearest count as ConvertText does: with a blank 6 wide, 20 / 6 + 0.5 = 3.83
  // gives 3 blanks.
  int Blanks(int spriteWidth) { return static_cast<int>(static_cast<float>(spriteWidth) / Measured(" ") + 0.5f); }
  std::shared_ptr<widgets::Sprite> Inline(int i) {
    // The number in the name restarts at 0 with each conversion and counts only objects made in
    // it, so a reused sprite keeps the name it was first given.
    auto child = object_->FindChild("bb" + std::to_string(i));
    return child ? child->GetComponent<widgets::Sprite>() : nullptr;
  }

  std::shared_ptr<widgets::Atlas> atlas_;
  std::shared_ptr<engine::SceneObject> object_;
  std::shared_ptr<UILabelEx> label_;
};

TEST_F(UILabelExTest, EachMarkupBecomesASpriteAfterTheMeasuredTextAndBlanksInTheText) {
  Show("a[bb]coin[bb-]b[bb]gem[bb-]");
  const std::string firstBlanks(static_cast<size_t>(Blanks(20)), ' ');
  const std::string secondBlanks(static_cast<size_t>(Blanks(30)), ' ');
  EXPECT_GT(firstBlanks.size(), 1u);
  EXPECT_EQ(label_->text(), "a" + firstBlanks + "b" + secondBlanks);
  EXPECT_EQ(label_->widthSpace, Measured(" "));
  EXPECT_TRUE(label_->isBBChange);
  struct Placed {
    std::string name;
    int width;
    float x;
  };
  // A sprite is placed by its centre, hence the half widths. The second position is measured over
  // the converted text, with the coin's blanks in place of its markup.
  const std::vector<Placed> placed = {{"coin", 20, Measured("a") + 10}, {"gem", 30, Measured("a" + firstBlanks + "b") + 15}};
  for (size_t i = 0; i < placed.size(); ++i) {
    auto sprite = Inline(static_cast<int>(i));
    ASSERT_TRUE(sprite) << i;
    EXPECT_EQ(sprite->spriteName(), placed[i].name);
    EXPECT_EQ(sprite->width(), placed[i].width) << "pixel-perfect";
    EXPECT_EQ(sprite->transform()->localPosition(), (engine::Vector3{placed[i].x, 0, 0}));
    EXPECT_EQ(sprite->depth(), 5);
    EXPECT_EQ(sprite->alpha(), 1.0f);
    EXPECT_EQ(sprite->gameObject()->layer(), 5);
  }
  EXPECT_EQ(label_->processedText(), label_->text());
}

TEST_F(UILabelExTest, TheSpritesStandWhereTheLabelsOwnFontPutsTheText) {
  std::vector<float> positions;
  // After the first pass the label holds its converted text, so the same markup counts as a new
  // text and is measured again at the larger size.
  for (int size : {16, 32}) {
    label_->set_fontSize(size);
    Show("Gold [bb]coin[bb-]");
    // Taking off half the coin's width leaves the measured width of the text before it.
    positions.push_back(Inline(0)->transform()->localPosition().x - 10);
    EXPECT_EQ(positions.back(), Measured("Gold "));
  }
  // The widths are rounded to whole units, so the ratio is only close to 2.
  EXPECT_NEAR(positions[1] / positions[0], 2.0f, 0.25f) << "twice the font, twice the width";
}

TEST_F(UILabelExTest, PlainTextsStayAsTheyAre) {
  // The first text has its suffix before its prefix and the second has no suffix, so neither
  // reaches ConvertText.
  const std::vector<std::string> plain = {"[bb-]x[bb]coin", "[bb]coin", "", "no markup"};
  for (const auto& text : plain) {
    Show(text);
    EXPECT_EQ(label_->text(), text);
    EXPECT_FALSE(label_->NeedProcessText()) << text;
  }
  EXPECT_FALSE(Inline(0));
  // Without the atlas the markup stays visible as text.
  label_->atlas_bb = nullptr;
  // This markup is well formed, so only the missing atlas keeps it from being converted.
  Show("a[bb]coin[bb-]b");
  EXPECT_EQ(label_->text(), "a[bb]coin[bb-]b");
  EXPECT_EQ(label_->processedText(), "a[bb]coin[bb-]b");
  EXPECT_FALSE(Inline(0));
}

TEST_F(UILabelExTest, SpritesAreKeptThroughAnotherLayoutParkedForAPlainTextAndReused) {
  Show("a[bb]coin[bb-]b");
  const std::string converted = label_->text();
  auto coin = Inline(0);
  // Asked to lay out again without a new text (here by a new width): the icons stay.
  label_->MarkAsChanged();
  // The text equals cachedText, so ProcessText returns before FreeSprites and the coin is neither
  // parked nor placed again.
  label_->processedText();
  EXPECT_EQ(label_->text(), converted);
  EXPECT_EQ(coin->alpha(), 1.0f);
  EXPECT_TRUE(label_->cachedBBData[0].isUsed);

  // A new text frees the sprites before the markup is looked for, so one without markup parks them
  // too.
  Show("plain");
  EXPECT_EQ(coin->alpha(), 0.01f) << "parked, not destroyed";
  EXPECT_FALSE(label_->cachedBBData[0].isUsed);
  // TakeSprite hands out the parked object before it makes another, so no bb1 appears.
  Show("[bb]gem[bb-]!");
  EXPECT_EQ(Inline(0), coin) << "the same object, reused";
  EXPECT_FALSE(Inline(1));
  EXPECT_EQ(coin->spriteName(), "gem");
  EXPECT_EQ(coin->alpha(), 1.0f);
  // The empty text before the markup prints 0 wide, which is raised to the minimum of 2; 15 is
  // half the gem's width.
  EXPECT_EQ(coin->transform()->localPosition().x, 2.0f + 15.0f) << "after nothing: the minimum width";

  // A sprite object destroyed from outside is dropped from the cache and made again.
  engine::World::Current().DestroyImmediate(coin->gameObject());
  Show("[bb]coin[bb-]");
  ASSERT_TRUE(Inline(0));
  EXPECT_NE(Inline(0), coin);
  // TakeSprite drops entries whose object is gone before it looks for a free one, so the dead
  // entry does not stay beside the new one.
  EXPECT_EQ(label_->cachedBBData.size(), 1u);
}

TEST_F(UILabelExTest, AChatTextPlacesAtMostTheCapOfSprites) {
  std::string flood;
  // With 300 markups against a cap of 256, the last 44 leave neither a sprite nor blanks, while
  // the plain text after them is kept.
  for (int i = 0; i < 300; ++i) flood += "[bb]coin[bb-]";
  Show(flood + "end");
  EXPECT_EQ(label_->cachedBBData.size(), UILabelEx::kMaxInlineSprites);
  EXPECT_FALSE(Inline(static_cast<int>(UILabelEx::kMaxInlineSprites)));
  const std::string blanks(UILabelEx::kMaxInlineSprites * static_cast<size_t>(Blanks(20)), ' ');
  EXPECT_EQ(label_->text(), blanks + "end") << "markup beyond the cap is dropped";
}

TEST_F(UILabelExTest, ACopyKeepsItsOwnIcons) {
  Show("a[bb]coin[bb-]b");
  // CopyFrom carries cachedText over along with the remapped sprites, so the copy's first layout
  // takes its text as already converted and keeps its icon.
  auto copy = engine::World::Current().Instantiate(*object_);
  world().Step();
  auto copied = copy->GetComponent<UILabelEx>();
  ASSERT_TRUE(copied);
  auto icon = copy->FindChild("bb0")->GetComponent<widgets::Sprite>();
  ASSERT_EQ(copied->cachedBBData.size(), 1u);
  EXPECT_EQ(copied->cachedBBData[0].sprite, icon) << "its own child, not the original's";
  EXPECT_EQ(copied->atlas_bb, atlas_);
  copied->MarkAsChanged();
  copied->processedText();
  EXPECT_EQ(icon->alpha(), 1.0f);
  // The two labels share the atlas but no sprite objects, so a layout of the copy leaves the
  // original's icon showing.
  EXPECT_EQ(Inline(0)->alpha(), 1.0f);
}

TEST(ColorFontMaker, WrapsTextsInColourMarkup) {
  struct Case {
    std::optional<std::string> text, red, green;
  };
  // A missing text stays missing and an empty one gets no markup; a placeholder such as {0} comes
  // through unchanged for later formatting.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, std::nullopt},
      {"", "", ""},
      {"7 {0}", "[ff0000]7 {0}[-]", "[00ff00]7 {0}[-]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorFontMaker::MakeRed(c.text), c.red);
    EXPECT_EQ(ColorFontMaker::MakeGreen(c.text), c.green);
  }
}

}  // namespace
