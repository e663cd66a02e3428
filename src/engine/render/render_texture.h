#pragma once
// A render texture: a target that cameras draw into, with its pixels in memory.

#include <cstdint>
#include <string>

#include "engine/assets/texture_base.h"
#include "engine/render/pixel_image.h"

namespace engine {

class RenderTexture final : public Texture {
 public:
  // A size below 1 becomes 1; depth is the depth-buffer bits (0: none).
  RenderTexture(int32_t width, int32_t height, int32_t depth = 0);

  const char* TypeName() const override { return "RenderTexture"; }

  int32_t width() const override { return image_.width(); }
  int32_t height() const override { return image_.height(); }
  int32_t depth() const { return depth_; }
  bool useMipMap() const { return useMipMap_; }
  void set_useMipMap(bool on) { useMipMap_ = on; }

  bool IsCreated() const { return created_; }
  bool Create() { return created_ = true; }
  void Release() { created_ = false; }

  PixelImage& image() { return image_; }
  const PixelImage& image() const { return image_; }

 private:
  PixelImage image_;
  int32_t depth_;
  bool useMipMap_ = false;
  bool created_ = false;
};

}  // namespace engine
