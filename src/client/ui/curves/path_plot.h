#pragma once
// A picture of path files, so a designer can see a path instead of reading numbers: the screen's 16:9 area
// as a frame, each file in a colour of its own, its first part's points joined by lines and drawn as dots,
// its second part in a lighter shade, and a white ring round the point where the path starts.

#include <cstdint>
#include <vector>

#include "client/ui/curves/path_file.h"
#include "engine/core/math.h"
#include "engine/render/pixel_image.h"

namespace curves {

struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;  // from the bottom, as the image's rows count
};

class PathPlot {
 public:
  static constexpr int32_t kDotRadius = 1;    // dots are 3 × 3 pixels
  static constexpr int32_t kStartRadius = 6;  // the start ring
  static constexpr engine::Color32 kBackground{18, 22, 30};
  static constexpr engine::Color32 kFrame{90, 96, 110};
  static constexpr engine::Color32 kStart{255, 255, 255};

  // Fits the frame and every point of the files into the image, at one scale on both axes.
  PathPlot(const std::vector<PathFile>& files, int32_t width, int32_t height);

  const engine::PixelImage& image() const { return image_; }
  PixelPoint PixelOf(engine::Vector2 point) const;
  // The colour of the dots of file `index`'s first or second part.
  static engine::Color32 DotColor(size_t index, bool secondPart);

 private:
  void DrawLine(engine::Vector2 from, engine::Vector2 to, engine::Color32 color);
  void DrawDot(engine::Vector2 at, engine::Color32 color);
  void DrawRing(engine::Vector2 at, engine::Color32 color);

  engine::PixelImage image_;
  engine::Vector2 origin_;  // the world point at pixel (0, 0)
  float scale_ = 1;         // pixels per unit
};

}  // namespace curves
