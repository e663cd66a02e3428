/*
 * Checks the direction-based rotations and the clamped addition with tables of cases. The rotation
 * tests apply the quaternion to vectors and compare the results within a tolerance, so they do not
 * depend on the quaternion's sign or on which branch built it. Zero vectors are tested apart from
 * the tables, because the loops divide by the lengths.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(MathTest, LookRotationPointsZAlongForwardAndKeepsYTowardsUp) {
  struct Case {
    Vector3 forward, up;
  };
  // Forward (0,0,-2) makes the matrix trace negative and takes the y branch; forward (0,1,0) with
  // up (0,0,1) reaches the last one. Lengths other than 1 check the normalising.
  const Case cases[] = {{{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -2}, {0, 1, 0}},
                        {{1, 1, 1}, {0, 1, 0}},  {{-3, 0, 4}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                        {{0.2f, -1, 0}, {1, 0, 0}}};
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    const Vector3 z = q * Vector3{0, 0, 1};
    const Vector3 y = q * Vector3{0, 1, 0};
    EXPECT_TRUE(ApproximatelyEqual(z, c.forward / c.forward.magnitude()))
        << c.forward.x << "," << c.forward.y << "," << c.forward.z;
    EXPECT_NEAR(Vector3::Dot(y, z), 0, 1e-4f);
    EXPECT_GT(Vector3::Dot(y, c.up), 0) << "y leans towards up";
    EXPECT_NEAR(Vector3::Dot(Vector3::Cross(z, c.up), y), 0, 1e-4f) << "y lies in the plane of forward and up";
  }
  // Exact equality works here because the identity is returned directly, without arithmetic.
  EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::identity());
  // Forward along up: the shortest turn from z.
  EXPECT_TRUE(ApproximatelyEqual(Quaternion::LookRotation({0, 5, 0}) * Vector3{0, 0, 1}, {0, 1, 0}));
}

TEST(MathTest, SaturatingAddClampsInsteadOfOverflowing) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    int64_t a, b, sum;
  };
  // kMax - 5 plus 5 lands on the limit without overflowing, and the limits of opposite sign add up
  // to -1 unclamped.
  const Case cases[] = {{1, 2, 3},           {kMax, 1, kMax},      {kMax - 5, 5, kMax}, {kMax, kMax, kMax},
                        {kMin, -1, kMin},    {kMin, kMax, -1},     {-7, 7, 0},          {kMax, kMin, -1}};
  for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(MathTest, FromToRotationTurnsTheFirstDirectionOntoTheSecond) {
  struct Case {
    Vector3 from, to;
  };
  // The third and fourth cases are opposite directions; the one along x needs the fallback axis.
  const Case cases[] = {{{0, 1, 0}, {1, 0, 0}},  {{0, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, -3, 0}},
                        {{1, 0, 0}, {-1, 0, 0}}, {{0, 2, 0}, {1, 1, 1}}, {{3, 4, 0}, {0, 0, -5}}};
  for (const Case& c : cases) {
    const Vector3 turned = Quaternion::FromToRotation(c.from, c.to) * c.from;
    EXPECT_TRUE(ApproximatelyEqual(turned / turned.magnitude(), c.to / c.to.magnitude()))
        << c.to.x << "," << c.to.y << "," << c.to.z;
    EXPECT_NEAR(turned.magnitude(), c.from.magnitude(), 1e-4f) << "a rotation keeps lengths";
  }
  EXPECT_EQ(Quaternion::FromToRotation({0, 0, 0}, {1, 0, 0}), Quaternion::identity());
}

}  // namespace
}  // namespace engine
