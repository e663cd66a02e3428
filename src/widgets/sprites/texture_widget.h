#pragma once
// A texture widget: a whole texture, or the part of it that the UV rectangle names.

#include <array>
#include <memory>

#include "engine/core/math.h"
#include "widgets/sprites/basic_sprite.h"

namespace widgets {

class TextureWidget : public BasicSprite {
 public:
  const char* TypeName() const override { return "GlivTexture"; }

  std::shared_ptr<engine::Texture2D> mainTexture() const override { return texture_; }
  void set_mainTexture(std::shared_ptr<engine::Texture2D> texture) override;
  // (x, y, width, height) in texture coordinates, 0..1 from the bottom left.
  engine::Rect uvRect() const { return uvRect_; }
  void set_uvRect(engine::Rect rect);
  // Nine-slice borders in pixels (left, bottom, right, top).
  void set_border(float left, float bottom, float right, float top);
  std::array<float, 4> border() const { return {border_[0], border_[1], border_[2], border_[3]}; }

  // The widget takes the size of the texture's part that it shows.
  void MakePixelPerfect() override;

 protected:
  bool GetSource(Source& source) const override;

 private:
  std::shared_ptr<engine::Texture2D> texture_;
  engine::Rect uvRect_{0, 0, 1, 1};
  float border_[4] = {0, 0, 0, 0};
};

}  // namespace widgets
