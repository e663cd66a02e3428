/*
 * Builds eight fixed point lists by formula: straight horizontal runs, some with a densely packed
 * stretch, and vertical runs broken by two turns of a circle. FixedPathPoints picks a builder by
 * id; each builder fills its own vector through Run and Circles, so nothing is shared or cached
 * between calls. The order of the calls is the order in which the path is travelled. Constants and
 * the grouping of additions fix the rounding of each coordinate, so rearranging them can change
 * the last bits.
 */
#include "client/ui/curves/fixed_paths.h"

#include <cmath>
#include <functional>

namespace curves {

namespace {

using engine::Vector2;
using Points = std::vector<Vector2>;

// The single-precision constants the paths are made with.
constexpr float kStep350 = 0.017951958f;  // 2π/350
constexpr float kStep320 = 0.019634955f;  // 2π/320
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalvesPi = 4.712389f;
constexpr float kTwelfthPi = 0.2617994f;
constexpr float kBelowPointTwo = 0.19999999f;  // 0x3E4CCCCC, one step below 0.2f

// Appends point(i) for i = first..last, the counter as a float.
void Run(Points& points, int first, int last, const std::function<Vector2(float)>& point) {
  for (int i = first; i <= last; ++i) points.push_back(point(static_cast<float>(i)));
}

// Twice round the circle at the centre, `steps` points a turn, starting at `start` (+ `offset`) radians.
void Circles(Points& points, int steps, float step, float start, float offset, float radius, Vector2 centre) {
  for (int turn = 0; turn < 2; ++turn) {
    Run(points, 0, steps - 1, [=](float i) {
      const float angle = (i * step + start) + offset;
      return Vector2(std::cos(angle) * radius + centre.x, std::sin(angle) * radius + centre.y);
    });
  }
}

// The middle run packs 400 points into x = 0.5 to 0.50399, so the path has 13 + 400 + 33 = 446
// points, most of them almost on one spot.
Points Path10050() {
  Points p;
  Run(p, 0, 12, [](float i) { return Vector2(i * 0.04f, 0.5f); });
  Run(p, 0, 399, [](float i) { return Vector2(i * 0.00001f + 0.5f, 0.5f); });
  Run(p, 0, 32, [](float i) { return Vector2(i * 0.04f + 0.5f, 0.5f); });
  return p;
}

Points Path10051() {
  Points p;
  Run(p, 0, 10, [](float i) { return Vector2(i * -0.04f + 1.775f, 0.5f); });
  Run(p, 0, 399, [](float i) { return Vector2(i * -0.00001f + 1.275f, 0.5f); });
  Run(p, 0, 32, [](float i) { return Vector2(1.8f - (i * 0.04f + 0.5f), 0.5f); });
  return p;
}

// Rises from y = -0.01 to 0.795, meets the circle at its top (0.5, 0.8), then leaves from 0.805.
// The last run starts at 1 because i = 0 would repeat the top of the circle.
Points Path10052() {
  Points p;
  Run(p, -2, 159, [](float i) { return Vector2(0.5f, i * 0.005f); });
  Circles(p, 350, kStep350, kHalfPi, 0, 0.3f, {0.5f, 0.5f});
  Run(p, 1, 60, [](float i) { return Vector2(0.5f, i * 0.005f + 0.8f); });
  return p;
}

Points Path10053() {
  Points p;
  Run(p, 0, 161, [](float i) { return Vector2(1.275f, i * -0.005f + 1.05f); });
  Circles(p, 350, kStep350, kThreeHalvesPi, 0, 0.3f, {1.275f, 0.5f});
  Run(p, 0, 41, [](float i) { return Vector2(1.275f, i * -0.005f + kBelowPointTwo); });
  return p;
}

Points Path10054() {
  Points p;
  Run(p, -2, 149, [](float i) { return Vector2(0.45f, i * 0.005f); });
  Circles(p, 320, kStep320, kHalfPi, kTwelfthPi, 0.25f, {0.5f, 0.5f});
  Run(p, 1, 60, [](float i) { return Vector2(0.45f, i * 0.005f + 0.8f); });
  return p;
}

Points Path10055() {
  Points p;
  Run(p, 0, 149, [](float i) { return Vector2(1.325f, i * -0.005f + 1.05f); });
  Circles(p, 320, kStep320, kThreeHalvesPi, kTwelfthPi, 0.25f, {1.275f, 0.5f});
  Run(p, 0, 41, [](float i) { return Vector2(1.325f, i * -0.005f + kBelowPointTwo); });
  return p;
}

Points Path10056() {
  Points p;
  Run(p, 0, 199, [](float i) { return Vector2(i * 0.005f + -0.5f, 0.5f); });
  Run(p, 0, 99, [](float i) { return Vector2(i * 0.00001f + 0.5f, 0.5f); });
  Run(p, 2, 340, [](float i) { return Vector2(i * 0.005f + 0.5f, 0.5f); });
  return p;
}

Points Path10057() {
  // The two additions stay separate as each one rounds; x goes from 2.275 down to 1.285.
  Points p;
  Run(p, 0, 198, [](float i) { return Vector2((i * -0.005f + 1.775f) + 0.5f, 0.5f); });
  Run(p, 0, 99, [](float i) { return Vector2(i * -0.00001f + 1.275f, 0.5f); });
  Run(p, 2, 359, [](float i) { return Vector2(i * -0.005f + 1.275f, 0.5f); });
  return p;
}

}  // namespace

// An id added here also needs kLastFixedPath or kFirstFixedPath moved in the header, as the switch
// doesn't use them.
std::optional<std::vector<Vector2>> FixedPathPoints(int32_t id) {
  switch (id) {
    case 10050: return Path10050();
    case 10051: return Path10051();
    case 10052: return Path10052();
    case 10053: return Path10053();
    case 10054: return Path10054();
    case 10055: return Path10055();
    case 10056: return Path10056();
    case 10057: return Path10057();
    default: return std::nullopt;
  }
}

}  // namespace curves
