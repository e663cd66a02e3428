#pragma once
// Pixels of a screenshot of the demo's design, the 1280 x 720 screen with its origin in the middle, as the
// screens' templates place their parts.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/render/image_codec.h"
#include "engine/render/pixel_image.h"

namespace hx::testing {

class DesignPixels {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  // None when the file is missing, not a picture or not of the design's size.
  static std::optional<DesignPixels> Read(const std::filesystem::path& png) {
    std::ifstream in(png, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto decoded = engine::DecodeImage(bytes);
    if (!decoded.image || decoded.image->width() != kWidth || decoded.image->height() != kHeight) return std::nullopt;
    return DesignPixels(std::move(*decoded.image));
  }

  engine::Color32 At(int x, int y) const { return image_.Get(x + kWidth / 2, y + kHeight / 2); }
  // Pixels of `colour` (or, with `white`, of any light grey or white) in a box of the design.
  int Count(int x0, int y0, int x1, int y1, engine::Color32 colour, bool white = false) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const engine::Color32 c = At(x, y);
        n += white ? (c.r > 200 && c.g > 200 && c.b > 200) : c == colour;
      }
    }
    return n;
  }

 private:
  explicit DesignPixels(engine::PixelImage image) : image_(std::move(image)) {}
  engine::PixelImage image_;
};

}  // namespace hx::testing
