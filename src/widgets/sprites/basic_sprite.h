#pragma once
// What sprites and textures share: how the picture fills the rectangle (stretched, nine-sliced with or
// without its centre, tiled, or filled part-way horizontally or vertically) and flipping.

#include <cstdint>

#include "widgets/core/widget.h"

namespace widgets {

class BasicSprite : public Widget {
 public:
  enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class Flip : int32_t { Nothing = 0, Horizontally = 1, Vertically = 2, Both = 3 };
  enum class FillDirection : int32_t { Horizontal = 0, Vertical = 1 };

  const char* TypeName() const override { return "GlivBasicSprite"; }

  Type type() const { return type_; }
  void set_type(Type value);
  Flip flip() const { return flip_; }
  void set_flip(Flip value);
  bool fillCenter() const { return fillCenter_; }
  void set_fillCenter(bool value);
  FillDirection fillDirection() const { return fillDirection_; }
  void set_fillDirection(FillDirection value);
  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float value);
  bool invert() const { return invert_; }
  void set_invert(bool value);

  int32_t minWidth() const override;
  int32_t minHeight() const override;

 protected:
  struct Source {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;     // outer texture rectangle
    float pixelWidth = 0, pixelHeight = 0;    // its size in pixels
    float left = 0, bottom = 0, right = 0, top = 0;  // nine-slice borders in pixels
  };
  // The picture to draw; false when there is none.
  virtual bool GetSource(Source& source) const = 0;
  void OnFill(Geometry& out) override;

 private:
  void FillSimple(Geometry& out, const Source& s, engine::Color32 c) const;
  void FillSliced(Geometry& out, const Source& s, engine::Color32 c) const;
  void FillTiled(Geometry& out, const Source& s, engine::Color32 c) const;
  void FillFilled(Geometry& out, const Source& s, engine::Color32 c) const;

  Type type_ = Type::Simple;
  Flip flip_ = Flip::Nothing;
  bool fillCenter_ = true;
  FillDirection fillDirection_ = FillDirection::Horizontal;
  float fillAmount_ = 1;
  bool invert_ = false;
};

// The widget colour as vertex colour: red, green and blue; the pass applies the alpha.
engine::Color32 VertexColor(engine::Color color);

}  // namespace widgets
