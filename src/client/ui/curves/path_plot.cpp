/*
 * Draws path files into an image. The constructor does all the work: it finds the bounds of the
 * finite points and the screen, derives scale_ and origin_ from them, then draws the frame, lines,
 * dots and start rings in that order. PixelOf depends on scale_ and origin_, so both must be set
 * before the first drawing call. Later drawing overwrites earlier pixels, which makes the order of
 * the passes visible in the picture.
 */
#include "client/ui/curves/path_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace curves {

namespace {

using engine::Color32;
using engine::Vector2;

// The screen the paths cross: 16:9, one unit high.
constexpr float kScreenWidth = 16.0f / 9.0f;
// Share of the span added on each side, hence the factor 1 + 2 * kMargin.
constexpr float kMargin = 0.05f;

constexpr std::array<Color32, 8> kPalette = {
    Color32{230, 25, 75},  Color32{60, 180, 75},   Color32{0, 130, 200}, Color32{245, 130, 48},
    Color32{145, 30, 180}, Color32{70, 240, 240}, Color32{240, 50, 230}, Color32{210, 245, 60}};

// t = 0 gives a and t = 1 gives b, always opaque. The difference is taken as int, so a falling
// channel works: 230 towards 18 by 0.4 gives 145.
Color32 Mix(Color32 a, Color32 b, float t) {
  auto channel = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

void DrawPart(const std::vector<Vector2>& points, Color32 line, const auto& draw) {
  for (size_t i = 1; i < points.size(); ++i) draw(points[i - 1], points[i], line);
}

}  // namespace

Color32 PathPlot::DotColor(size_t index, bool secondPart) {
  // The palette repeats, so the ninth file has the colour of the first.
  const Color32 base = kPalette[index % kPalette.size()];
  return secondPart ? Mix(base, Color32{255, 255, 255}, 0.45f) : base;
}

PathPlot::PathPlot(const std::vector<PathFile>& files, int32_t width, int32_t height)
    : image_(width, height, kBackground) {
  if (width < 16 || height < 16) throw std::invalid_argument("a plot needs at least 16 × 16 pixels");
  // Starting from the screen's corners keeps both spans above zero even without files, so the
  // divisions below are sound.
  Vector2 lo(0, 0);
  Vector2 hi(kScreenWidth, 1);
  auto grow = [&](const std::vector<Vector2>& points) {
    for (const auto& p : points) {
      // A single infinite coordinate would make the span infinite and the scale zero.
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  };
  for (const auto& file : files) {
    grow(file.first.points);
    if (file.selectSecond) grow(file.second.points);
  }
  const float spanX = (hi.x - lo.x) * (1 + 2 * kMargin);
  const float spanY = (hi.y - lo.y) * (1 + 2 * kMargin);
  // The smaller scale makes both axes fit. For 801 × 801 pixels and points within the screen, x
  // allows about 409 pixels per unit and y about 727, so 409 is used and the spare height is
  // shared above and below.
  scale_ = std::min((width - 1) / spanX, (height - 1) / spanY);
  const Vector2 centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
  origin_ = {centre.x - (width - 1) / (2 * scale_), centre.y - (height - 1) / (2 * scale_)};

  auto line = [this](Vector2 a, Vector2 b, Color32 c) { DrawLine(a, b, c); };
  const Vector2 corners[] = {{0, 0}, {kScreenWidth, 0}, {kScreenWidth, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) DrawLine(corners[i], corners[(i + 1) % 4], kFrame);
  // Lines under dots under start rings, so every point shows in its own colour unless a later one covers it.
  for (size_t i = 0; i < files.size(); ++i) {
    DrawPart(files[i].first.points, Mix(DotColor(i, false), kBackground, 0.4f), line);
    if (files[i].selectSecond) DrawPart(files[i].second.points, Mix(DotColor(i, true), kBackground, 0.4f), line);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    for (const auto& p : files[i].first.points) DrawDot(p, DotColor(i, false));
    if (files[i].selectSecond) {
      for (const auto& p : files[i].second.points) DrawDot(p, DotColor(i, true));
    }
  }
  for (const auto& file : files) {
    // A file whose first part is empty gets its ring at the second part's first point, and none if
    // that is empty too.
    const auto& start = !file.first.points.empty() ? file.first.points : file.second.points;
    if (!start.empty()) DrawRing(start.front(), kStart);
  }
}

PixelPoint PathPlot::PixelOf(Vector2 point) const {
  // Far-off points clamp to far outside the image (where nothing is drawn) before they become integers.
  auto pixel = [this](float v) {
    const double p = std::isfinite(v) ? static_cast<double>(v) * scale_ : -1e6;
    // The clamp comes before lround because a value too large for the integer type has no defined
    // result.
    return static_cast<int32_t>(std::lround(std::clamp(p, -1e6, 1e6)));
  };
  return {pixel(point.x - origin_.x), pixel(point.y - origin_.y)};
}

void PathPlot::DrawLine(Vector2 from, Vector2 to, Color32 color) {
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return;
  const PixelPoint a = PixelOf(from);
  const PixelPoint b = PixelOf(to);
  // Steps along the longer axis, so neighbouring pixels touch: (0, 0) to (4, 2) sets (0, 0), (1,
  // 1), (2, 1), (3, 2), (4, 2). Equal ends give 0 steps and one pixel, with t fixed at 0 to avoid
  // 0 / 0.
  const int32_t steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  // A segment longer than the image crosses it at most; longer ones are points gone astray, not drawn.
  if (steps > 4 * (image_.width() + image_.height())) return;
  for (int32_t s = 0; s <= steps; ++s) {
    const float t = steps == 0 ? 0 : static_cast<float>(s) / steps;
    image_.Set(static_cast<int32_t>(std::lround(a.x + (b.x - a.x) * t)),
               static_cast<int32_t>(std::lround(a.y + (b.y - a.y) * t)), color);
  }
}

void PathPlot::DrawDot(Vector2 at, Color32 color) {
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
  const PixelPoint p = PixelOf(at);
  for (int32_t dy = -kDotRadius; dy <= kDotRadius; ++dy) {
    for (int32_t dx = -kDotRadius; dx <= kDotRadius; ++dx) image_.Set(p.x + dx, p.y + dy, color);
  }
}

void PathPlot::DrawRing(Vector2 at, Color32 color) {
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
  const PixelPoint p = PixelOf(at);
  const int32_t r = kStartRadius;
  for (int32_t dy = -r; dy <= r; ++dy) {
    for (int32_t dx = -r; dx <= r; ++dx) {
      const int32_t d2 = dx * dx + dy * dy;
      // With r = 6 this keeps squared distances from 17 to 36, a band two pixels wide on the axes,
      // and leaves the dot in the middle visible.
      if (d2 <= r * r && d2 > (r - 2) * (r - 2)) image_.Set(p.x + dx, p.y + dy, color);
    }
  }
}

}  // namespace curves
