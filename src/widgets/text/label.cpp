/*
 * Turns a label's text into a layout, and the layout into textured quads. Changes that affect the
 * layout raise shouldBeProcessed_, while changes of colour or placement only mark the geometry.
 * ProcessText fills layout_ and finalFontSize_ and clears the flag; it runs at once for resizing
 * labels, otherwise when an accessor or OnBeforeFill needs it. OnFill reads both results without
 * checking the flag, so the layout has to come first.
 */
#include "widgets/text/label.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/font.h"
#include "engine/assets/texture.h"
#include "engine/log/engine_log.h"
#include "widgets/core/panel.h"
#include "widgets/text/font_face.h"
#include "widgets/text/glyph_atlas.h"

namespace widgets {
namespace {

engine::Color Multiply(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

engine::Color BlendColor(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The small slack keeps float error from adding a pixel: 48.0004 gives 48, while 48.2 gives 49.
int32_t CeilSize(float v) { return static_cast<int32_t>(std::ceil(v - 0.001f)); }

}  // namespace

void Label::set_customModifier(Modifier modifier) {
  customModifier_ = std::move(modifier);
  TextChanged();
}

void Label::TextChanged() {
  shouldBeProcessed_ = true;
  MarkGeometryChanged();
  // A resizing label knows its size at once.
  if (overflow_ == Overflow::ResizeFreely || overflow_ == Overflow::ResizeHeight) ProcessText(false, true);
}

void Label::set_text(std::string value) {
  // A ProcessText override may call set_text, which can lead straight back into ProcessText on a
  // resizing label; this test ends the recursion once the text settles.
  if (text_ == value) return;
  text_ = std::move(value);
  TextChanged();
}

void Label::set_fontSize(int32_t value) {
  value = std::clamp(value, 1, 256);
  if (fontSize_ == value) return;
  fontSize_ = value;
  TextChanged();
}

void Label::set_font(std::shared_ptr<FontFace> face, std::shared_ptr<engine::Font> asset) {
  // Stored before the early return, so the asset is updated even when the face stays the same;
  // omitting the asset clears it.
  fontAsset_ = std::move(asset);
  if (font_ == face) return;
  font_ = std::move(face);
  TextChanged();
  if (panel() != nullptr) panel()->MarkOrderDirty();
}

void Label::set_trueTypeFont(const std::shared_ptr<engine::Font>& font) {
  if (!font) {
    set_font(nullptr);
    return;
  }
  // font_ is checked as well because set_font can store an asset with a null face.
  if (font == fontAsset_ && font_) return;
  set_font(FontFace::FromMemory(font->data(), font->name()), font);
}

std::shared_ptr<FontFace> Label::activeFace() const {
  if (font_) return font_;
  try {
    return FontFace::Default();
  } catch (const std::exception& e) {
    // The flag is shared by all labels, so a missing font is logged once and not per label or per
    // frame. Callers must handle the null face.
    static bool reported = false;
    if (!reported) engine::EngineLog::Error(e.what());
    reported = true;
    return nullptr;
  }
}

#define HX_LABEL_SETTER(name, member, action) \
  void Label::set_##name(decltype(member) value) { \
    if (member == value) return;                  \
    member = value;                               \
    action();                                     \
  }
// The third argument decides how much is redone: MarkGeometryChanged keeps the layout, TextChanged
// lays the text out again. Alignment needs only the former because OnFill positions the lines.
HX_LABEL_SETTER(applyGradient, applyGradient_, MarkGeometryChanged)
HX_LABEL_SETTER(gradientTop, gradientTop_, MarkGeometryChanged)
HX_LABEL_SETTER(gradientBottom, gradientBottom_, MarkGeometryChanged)
HX_LABEL_SETTER(effectStyle, effectStyle_, MarkGeometryChanged)
HX_LABEL_SETTER(effectColor, effectColor_, MarkGeometryChanged)
HX_LABEL_SETTER(effectDistance, effectDistance_, MarkGeometryChanged)
HX_LABEL_SETTER(spacingX, spacingX_, TextChanged)
HX_LABEL_SETTER(spacingY, spacingY_, TextChanged)
HX_LABEL_SETTER(overflowMethod, overflow_, TextChanged)
HX_LABEL_SETTER(alignment, alignment_, MarkGeometryChanged)
HX_LABEL_SETTER(supportEncoding, encoding_, TextChanged)
HX_LABEL_SETTER(maxLineCount, maxLines_, TextChanged)
#undef HX_LABEL_SETTER

void Label::MarkAsChanged() {
  // Wrapping, clamping and shrinking depend on the widget's dimensions, so a general change also
  // makes the layout stale.
  shouldBeProcessed_ = true;
  Widget::MarkAsChanged();
}

void Label::ProcessIfNeeded() {
  if (shouldBeProcessed_) ProcessText(false, true);
}

const std::string& Label::processedText() {
  ProcessIfNeeded();
  return layout_.text;
}

engine::Vector2 Label::printedSize() {
  ProcessIfNeeded();
  return layout_.size;
}

int32_t Label::finalFontSize() {
  ProcessIfNeeded();
  return finalFontSize_;
}

TextStyle Label::style() const {
  TextStyle s;
  s.face = activeFace();
  // While a layout is pending, finalFontSize_ still belongs to the previous one, and this const
  // method cannot run the pass, so the requested size is used.
  s.fontSize = shouldBeProcessed_ ? fontSize_ : finalFontSize_;
  s.spacingX = spacingX_;
  s.spacingY = spacingY_;
  s.encoding = encoding_;
  s.maxLines = maxLines_;
  if (overflow_ != Overflow::ResizeFreely) s.maxWidth = static_cast<float>(width());
  return s;
}

void Label::ProcessText(bool, bool) {
  TextStyle s;
  s.face = activeFace();
  s.fontSize = fontSize_;
  s.spacingX = spacingX_;
  s.spacingY = spacingY_;
  s.encoding = encoding_;
  s.maxLines = maxLines_;
  finalFontSize_ = fontSize_;
  const std::string shown = customModifier_ ? customModifier_(text_) : text_;
  if (!s.face) {
    // With no face the flag is cleared as well, so the label stays empty until something marks it
    // again.
    layout_ = TextLayout{};
    shouldBeProcessed_ = false;
    return;
  }
  switch (overflow_) {
    case Overflow::ResizeFreely:
      layout_ = TextMeasurer(s).Layout(shown);
      SetDimensions(CeilSize(layout_.size.x), CeilSize(layout_.size.y));
      break;
    case Overflow::ResizeHeight:
      s.maxWidth = static_cast<float>(width());
      layout_ = TextMeasurer(s).Layout(shown);
      set_height(CeilSize(layout_.size.y));
      break;
    case Overflow::ClampContent: {
      s.maxWidth = static_cast<float>(width());
      // n lines take n × size plus n − 1 spacings, so one spacing is added to the height before
      // dividing: height 68, size 20 and spacing 4 give 72 / 24 = 3 lines. At least one line is
      // kept even if none fits.
      const auto fit = static_cast<int32_t>((static_cast<float>(height()) + s.spacingY) / (static_cast<float>(s.fontSize) + s.spacingY));
      s.maxLines = std::max(1, s.maxLines > 0 ? std::min(s.maxLines, fit) : fit);
      layout_ = TextMeasurer(s).Layout(shown);
      break;
    }
    case Overflow::ShrinkContent:
      s.maxWidth = static_cast<float>(width());
      for (int32_t size = fontSize_; size >= 1; --size) {
        s.fontSize = size;
        layout_ = TextMeasurer(s).Layout(shown);
        finalFontSize_ = size;
        if (layout_.size.y <= static_cast<float>(height()) + 0.5f && layout_.size.x <= static_cast<float>(width()) + 0.5f) break;
      }
      break;
  }
  // Cleared after the resizing calls, so a change they may mark on this label does not leave
  // another pass pending.
  shouldBeProcessed_ = false;
}

std::shared_ptr<engine::Texture2D> Label::mainTexture() const {
  auto face = activeFace();
  if (!face) return nullptr;
  // The size must match the one OnFill uses, because its texture coordinates are valid only in
  // that size's atlas.
  return face->AtlasFor(shouldBeProcessed_ ? fontSize_ : finalFontSize_).texture();
}

void Label::MakePixelPerfect() {
  Widget::MakePixelPerfect();
  if (overflow_ == Overflow::ResizeFreely) return;  // already the text's size
  const engine::Vector2 printed = printedSize();
  // The box only grows here. ResizeHeight keeps its width, as its text was wrapped to it.
  if (overflow_ != Overflow::ResizeHeight) SetDimensions(std::max(width(), CeilSize(printed.x)), height());
  set_height(std::max(height(), CeilSize(printed.y)));
}

void Label::OnBeforeFill() { ProcessIfNeeded(); }

void Label::OnFill(Geometry& out) {
  auto face = activeFace();
  if (!face || layout_.lines.empty()) return;
  const int32_t size = finalFontSize_;
  GlyphAtlas& atlas = face->AtlasFor(size);
  const auto r = localRect();
  const engine::Vector2 p = pivotOffset();
  const float blockHeight = layout_.size.y;
  // The block hangs from the top edge unless the pivot is exactly at the middle or bottom. For a
  // rect from 0 to 100 and a block 40 high, the middle pivot gives 50 + 20 = 70.
  float top = r[3];
  if (p.y == 0.5f) top = (r[1] + r[3]) * 0.5f + blockHeight * 0.5f;
  else if (p.y == 0.0f) top = r[1] + blockHeight;
  // Lines are spaced by the font size, so a taller ascender is capped to keep the baseline from
  // falling below its line's box.
  const float ascender = std::min(face->Ascender(size), static_cast<float>(size));

  float alignX = p.x;  // Automatic follows the pivot
  if (alignment_ == Alignment::Left || alignment_ == Alignment::Justified) alignX = 0;
  if (alignment_ == Alignment::Center) alignX = 0.5f;
  if (alignment_ == Alignment::Right) alignX = 1;

  struct Offset {
    float x, y;
  };
  const float dx = effectDistance_.x, dy = effectDistance_.y;
  std::vector<Offset> effects;
  // y grows upwards, so dy is negated to drop the shadow below the glyph for a positive distance.
  if (effectStyle_ == Effect::Shadow) effects = {{dx, -dy}};
  if (effectStyle_ == Effect::Outline) effects = {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}};
  if (effectStyle_ == Effect::Outline8) effects = {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}, {dx, 0}, {-dx, 0}, {0, dy}, {0, -dy}};

  const engine::Color base{color_.r, color_.g, color_.b, 1};
  // Pass 0 adds the effect copies of every line before pass 1 adds any glyph, so one glyph's
  // outline cannot cover its neighbour. Without effects, pass 0 is skipped.
  for (int pass = effects.empty() ? 1 : 0; pass < 2; ++pass) {
    for (size_t n = 0; n < layout_.lines.size(); ++n) {
      const TextLine& line = layout_.lines[n];
      const float lineTop = top - static_cast<float>(n) * (static_cast<float>(size) + spacingY_);
      const float lineBottom = lineTop - static_cast<float>(size);
      const float baseline = std::round(lineTop - ascender);
      const float x0 = std::round(r[0] + (r[2] - r[0] - line.width) * alignX);
      for (const PlacedGlyph& g : line.glyphs) {
        const AtlasGlyph& ag = atlas.Get(g.codepoint);
        if (!ag.present) continue;
        const float gx0 = x0 + std::round(g.x) + static_cast<float>(ag.left);
        const float gy1 = baseline + static_cast<float>(ag.top);
        const float gx1 = gx0 + static_cast<float>(ag.width), gy0 = gy1 - static_cast<float>(ag.height);
        if (pass == 0) {
          const engine::Color32 c = engine::Color32::From(effectColor_);
          for (const Offset& o : effects) {
            out.AddQuad(gx0 + o.x, gy0 + o.y, gx1 + o.x, gy1 + o.y, ag.u0, ag.v0, ag.u1, ag.v1, c, c);
          }
          continue;
        }
        engine::Color tint = g.color ? Multiply(g.color->ToColor(), base) : base;
        engine::Color bottom = tint, topColor = tint;
        if (applyGradient_) {
          const float span = static_cast<float>(size);
          // The gradient spans the line's box, not the glyph's own: at size 20, a glyph reaching
          // from 5 to 15 above the line's bottom runs from 0.25 to 0.75 of the blend.
          const float tTop = std::clamp((gy1 - lineBottom) / span, 0.0f, 1.0f);
          const float tBottom = std::clamp((gy0 - lineBottom) / span, 0.0f, 1.0f);
          topColor = Multiply(tint, BlendColor(gradientBottom_, gradientTop_, tTop));
          bottom = Multiply(tint, BlendColor(gradientBottom_, gradientTop_, tBottom));
        }
        out.AddQuad(gx0, gy0, gx1, gy1, ag.u0, ag.v0, ag.u1, ag.v1, engine::Color32::From(bottom),
                    engine::Color32::From(topColor));
      }
    }
  }
}

}  // namespace widgets
