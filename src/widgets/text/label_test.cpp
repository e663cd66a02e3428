#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "widgets/core/draw_call.h"
#include "widgets/testing/ui_fixture.h"
#include "widgets/text/font_face.h"
#include "widgets/text/glyph_atlas.h"
#include "widgets/text/label.h"
#include "widgets/text/text_measurer.h"

namespace widgets {
namespace {

class LabelTest : public testing::UiFixture {};

// A label that wraps the text in brackets in its own processing step, then lays it out as the toolkit does.
class BracketLabel final : public Label {
 public:
  int processed = 0;
  void ProcessText(bool legacy, bool full) override {
    ++processed;
    if (text().empty() || text().front() != '<') set_text("<" + text() + ">");
    Label::ProcessText(legacy, full);
  }
};

TEST_F(LabelTest, MeasuresWithTheFontsRealGlyphAdvances) {
  auto face = FontFace::Default();
  TextStyle style;
  style.face = face;
  style.fontSize = 24;
  const TextMeasurer measurer(style);
  const float hello = measurer.CalculatePrintedSize("Hello").x;
  float sum = 0;
  for (char c : std::string("Hello")) sum += face->Advance(static_cast<char32_t>(c), 24);
  EXPECT_FLOAT_EQ(hello, sum);
  // Proportional Latin, full-width CJK.
  EXPECT_LT(measurer.CalculatePrintedSize("iiii").x, measurer.CalculatePrintedSize("WWWW").x);
  EXPECT_TRUE(face->HasGlyph(U'中'));
  EXPECT_NEAR(measurer.CalculatePrintedSize("中文").x, 48, 1.0);
  // Spacing and lines; markup is not measured.
  style.spacingX = 2;
  style.spacingY = 4;
  const TextMeasurer spaced(style);
  EXPECT_FLOAT_EQ(spaced.CalculatePrintedSize("Hello").x, sum + 8);
  EXPECT_EQ(spaced.CalculatePrintedSize("a\nb").y, 24 * 2 + 4);
  EXPECT_FLOAT_EQ(measurer.CalculatePrintedSize("[ff0000]Hello[-]").x, hello);
  const TextLayout marked = measurer.Layout("a[00ff00]b[-]c");
  ASSERT_EQ(marked.lines[0].glyphs.size(), 3u);
  EXPECT_FALSE(marked.lines[0].glyphs[0].color);
  EXPECT_EQ(*marked.lines[0].glyphs[1].color, engine::Color32(0, 255, 0, 255));
  EXPECT_EQ(marked.text, "abc");
}

TEST_F(LabelTest, MarkupTagsAreReadWithinTheirLengthOnly) {
  struct Case {
    std::string text;
    size_t length;  // of the tag at 0; 0 for none
  };
  const Case cases[] = {
      {"[ff0000]x", 8}, {"[ff000080]x", 10}, {"[-]", 3}, {"[/sub]", 6}, {"[b]", 3},
      {"[ff00]", 0},    {"[ff0000", 0},      {"[[ff0000]", 0}, {"[ff0000 padding that is no tag]", 0}, {"[", 0},
  };
  for (const Case& c : cases) {
    std::optional<engine::Color32> color;
    bool pop = false;
    EXPECT_EQ(ParseMarkup(c.text, 0, color, pop), c.length) << c.text;
  }
  // 640,000 brackets with no tag among them, then one: each bracket is read as a glyph in one pass (a
  // search for the closing bracket from each of them once took seconds).
  auto face = FontFace::Default();
  TextStyle style;
  style.face = face;
  const std::string brackets(640000, '[');
  const TextLayout layout = TextMeasurer(style).Layout(brackets + "[00ff00]z");
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].glyphs.size(), brackets.size() + 1);
  EXPECT_EQ(*layout.lines[0].glyphs.back().color, engine::Color32(0, 255, 0, 255));
}

TEST_F(LabelTest, WrapsAtBlanksAndAnywhereInCjk) {
  TextStyle style;
  style.face = FontFace::Default();
  style.fontSize = 20;
  const float word = TextMeasurer(style).CalculatePrintedSize("word").x;
  style.maxWidth = word * 2.5f;
  EXPECT_EQ(TextMeasurer(style).Layout("word word word").text, "word word\nword");
  // The word moved down at a break and the glyph that caused it may not fit together: the glyph goes
  // on, the line keeps to its width.
  style.maxWidth = TextMeasurer(style).CalculatePrintedSize("i cdef").x + 0.1f;
  const TextLayout moved = TextMeasurer(style).Layout("i cdefW");
  EXPECT_EQ(moved.text, "i\ncdef\nW");
  for (const TextLine& line : moved.lines) EXPECT_LE(line.width, style.maxWidth);
  style.maxWidth = 20 * 3 + 1;
  EXPECT_EQ(TextMeasurer(style).Layout("一二三四五六七").text, "一二三\n四五六\n七");
  style.maxLines = 2;
  const TextLayout clamped = TextMeasurer(style).Layout("一二三四五六七");
  EXPECT_TRUE(clamped.truncated);
  EXPECT_EQ(clamped.lines.size(), 2u);
}

TEST_F(LabelTest, OverflowRulesAndTheOverridableProcessingStep) {
  auto label = Make<Label>("l", 0);
  label->set_fontSize(20);
  label->set_overflowMethod(Label::Overflow::ResizeFreely);
  label->set_text("Hello");
  // A resizing label is laid out at once, so its size is right before any frame.
  EXPECT_EQ(label->width(), static_cast<int32_t>(std::ceil(label->printedSize().x - 0.001f)));
  EXPECT_EQ(label->height(), 20);

  auto fixed = Make<Label>("f", 0);
  fixed->SetDimensions(60, 20);
  fixed->set_fontSize(40);
  fixed->set_text("一二三四");  // 160 wide at 40: shrunk until it fits 60 × 20
  EXPECT_LE(fixed->printedSize().x, 60.5f);
  EXPECT_LE(fixed->finalFontSize(), 15);

  auto custom = Make<BracketLabel>("c", 0);
  custom->set_overflowMethod(Label::Overflow::ResizeFreely);
  custom->set_text("x");
  EXPECT_EQ(custom->text(), "<x>");
  EXPECT_EQ(custom->processedText(), "<x>");
  world->Step();
  EXPECT_GE(custom->processed, 1);
  ASSERT_NE(custom->drawCall(), nullptr);
  EXPECT_EQ(custom->drawCall()->texture(), FontFace::Default()->AtlasFor(16).texture());
}

TEST_F(LabelTest, EffectsAndGradientBecomeVertices) {
  auto label = Make<Label>("l", 0);
  label->set_overflowMethod(Label::Overflow::ResizeFreely);
  label->set_text("I");
  world->Step();
  ASSERT_NE(label->drawCall(), nullptr);
  EXPECT_EQ(label->drawCall()->vertices().size(), 4u);
  label->set_effectStyle(Label::Effect::Outline);
  label->set_effectColor({0, 0, 1, 1});
  label->set_applyGradient(true);
  label->set_gradientTop({1, 0, 0, 1});
  label->set_gradientBottom({0, 1, 0, 1});
  world->Step();
  const auto& v = label->drawCall()->vertices();
  ASSERT_EQ(v.size(), 4u * 5);  // four outline copies under the glyph
  EXPECT_EQ(v[0].color, engine::Color32(0, 0, 255, 255));
  const Vertex& glyphTop = v[16 + 1];
  const Vertex& glyphBottom = v[16 + 0];
  EXPECT_GT(glyphTop.color.r, glyphBottom.color.r);
  EXPECT_GT(glyphBottom.color.g, glyphTop.color.g);
}

TEST_F(LabelTest, AMissingFontFileIsAClearError) {
  FontFace::SetDefaultFontPath("/nonexistent/font.ttf");
  try {
    FontFace::Default();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "font file not found: /nonexistent/font.ttf");
  }
  auto label = Make<Label>("l", 0);
  label->set_text("x");
  world->Step();  // drawn as nothing, reported in the log
  EXPECT_EQ(label->drawCall(), nullptr);
}

}  // namespace
}  // namespace widgets
