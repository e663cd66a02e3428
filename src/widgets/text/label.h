#pragma once
// A label: text in a font face at a font size, with a colour, an optional vertical gradient, a shadow or
// outline effect, character and line spacing, and an overflow rule that decides between wrapping,
// shrinking, clamping and resizing the widget to the text. The text is laid out by `ProcessText`, which a
// derived label may replace (calling the base for the toolkit's own layout); the pass runs it before the
// label is filled, and a text set on a resizing label is laid out at once so its size is right away.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "widgets/core/widget.h"
#include "widgets/text/text_measurer.h"

namespace engine {
class Font;
}

namespace widgets {

class FontFace;

class Label : public Widget {
 public:
  enum class Effect : int32_t { None = 0, Shadow = 1, Outline = 2, Outline8 = 3 };
  enum class Overflow : int32_t { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
  enum class Alignment : int32_t { Automatic = 0, Left = 1, Center = 2, Right = 3, Justified = 4 };

  static constexpr int32_t kDefaultFontSize = 16;

  const char* TypeName() const override { return "GlivLabel"; }

  const std::string& text() const { return text_; }
  void set_text(std::string value);
  int32_t fontSize() const { return fontSize_; }
  void set_fontSize(int32_t value);
  // The face; null means the default face. `asset` is the font asset the face was made from, if any.
  const std::shared_ptr<FontFace>& font() const { return font_; }
  void set_font(std::shared_ptr<FontFace> face, std::shared_ptr<engine::Font> asset = nullptr);
  // A font asset (its bytes are a TrueType or OpenType font), and the one the face was made from.
  void set_trueTypeFont(const std::shared_ptr<engine::Font>& font);
  const std::shared_ptr<engine::Font>& trueTypeFont() const { return fontAsset_; }
  // The face in use: the label's, else the default one; null (and reported once) when no font can be read.
  std::shared_ptr<FontFace> activeFace() const;

  bool applyGradient() const { return applyGradient_; }
  void set_applyGradient(bool value);
  engine::Color gradientTop() const { return gradientTop_; }
  void set_gradientTop(engine::Color value);
  engine::Color gradientBottom() const { return gradientBottom_; }
  void set_gradientBottom(engine::Color value);

  Effect effectStyle() const { return effectStyle_; }
  void set_effectStyle(Effect value);
  engine::Color effectColor() const { return effectColor_; }
  void set_effectColor(engine::Color value);
  engine::Vector2 effectDistance() const { return effectDistance_; }
  void set_effectDistance(engine::Vector2 value);

  float spacingX() const { return spacingX_; }
  void set_spacingX(float value);
  float spacingY() const { return spacingY_; }
  void set_spacingY(float value);
  Overflow overflowMethod() const { return overflow_; }
  void set_overflowMethod(Overflow value);
  Alignment alignment() const { return alignment_; }
  void set_alignment(Alignment value);
  bool supportEncoding() const { return encoding_; }
  void set_supportEncoding(bool value);
  int32_t maxLineCount() const { return maxLines_; }
  void set_maxLineCount(int32_t value);
  // Changes the text before it is laid out (the text itself stays as set).
  using Modifier = std::function<std::string(const std::string&)>;
  const Modifier& customModifier() const { return customModifier_; }
  void set_customModifier(Modifier modifier);

  // After the layout: the laid-out text (lines joined by "\n", markup removed), its size and the font size
  // it was laid out at (smaller than fontSize when the content was shrunk).
  const std::string& processedText();
  engine::Vector2 printedSize();
  int32_t finalFontSize();
  // The style the layout uses (face, final size, spacing, markup, the width to wrap at).
  TextStyle style() const;

  // Lays the text out and, for the resizing overflows, sizes the widget. `legacyMode` and `full` are kept
  // for derived labels; the toolkit's layout is always full.
  virtual void ProcessText(bool legacyMode, bool full);
  void MarkAsChanged() override;

  std::shared_ptr<engine::Texture2D> mainTexture() const override;
  void MakePixelPerfect() override;

 protected:
  void OnBeforeFill() override;
  void OnFill(Geometry& out) override;
  void ProcessIfNeeded();

 private:
  void TextChanged();

  std::string text_;
  int32_t fontSize_ = kDefaultFontSize;
  std::shared_ptr<FontFace> font_;
  std::shared_ptr<engine::Font> fontAsset_;
  bool applyGradient_ = false;
  engine::Color gradientTop_ = engine::Color::white();
  engine::Color gradientBottom_{0.7f, 0.7f, 0.7f, 1};
  Effect effectStyle_ = Effect::None;
  engine::Color effectColor_ = engine::Color::black();
  engine::Vector2 effectDistance_{1, 1};
  float spacingX_ = 0;
  float spacingY_ = 0;
  Overflow overflow_ = Overflow::ShrinkContent;
  Alignment alignment_ = Alignment::Automatic;
  bool encoding_ = true;
  int32_t maxLines_ = 0;
  Modifier customModifier_;

  bool shouldBeProcessed_ = true;
  int32_t finalFontSize_ = 16;
  TextLayout layout_;
};

}  // namespace widgets
