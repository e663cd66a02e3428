/*
 * Checks the curve's values between and beyond its keys, the order its keys are kept in, and the
 * tangents it works out itself. Each test builds its own curves, so none relies on another. The
 * expected numbers can be worked out by hand from the Hermite formula.
 */
#include "engine/animation/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(AnimationCurveTest, HermiteSegmentsScaleTheirTangentsByTheKeyInterval) {
  // Tangents of slope 1 over an interval of 2: a straight line only when they are scaled by the interval.
  const AnimationCurve line({Keyframe(0, 0, 1, 1), Keyframe(2, 2, 1, 1)});
  for (float t : {0.25f, 0.5f, 1.0f, 1.75f}) EXPECT_FLOAT_EQ(line.Evaluate(t), t);

  // Flat tangents: the smooth step 3s² − 2s³ between the values.
  const AnimationCurve step({Keyframe(1, 10, 0, 0), Keyframe(3, 14, 0, 0)});
  // Here s = (1.5 - 1) / 2 = 0.25, and 3 * 0.0625 - 2 * 0.015625 = 0.15625 of the rise from 10 to
  // 14.
  EXPECT_FLOAT_EQ(step.Evaluate(1.5f), 10 + 4 * 0.15625f);
  EXPECT_FLOAT_EQ(step.Evaluate(2), 12);

  // An infinite tangent steps: the segment keeps its first value.
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FLOAT_EQ(AnimationCurve({Keyframe(0, 1, 0, inf), Keyframe(1, 5)}).Evaluate(0.9f), 1);
}

TEST(AnimationCurveTest, OutsideItsKeysTheCurveHoldsTheEndValues) {
  // The steep tangents would carry the curve away from 3 and -1 if it went on past its ends.
  const AnimationCurve curve({Keyframe(1, 3, 5, 5), Keyframe(2, -1, 5, 5)});
  EXPECT_EQ(curve.Evaluate(-100), 3);
  EXPECT_EQ(curve.Evaluate(1), 3);
  EXPECT_EQ(curve.Evaluate(2), -1);
  EXPECT_EQ(curve.Evaluate(7), -1);
  EXPECT_EQ(AnimationCurve({Keyframe(4, 9)}).Evaluate(0), 9);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndATakenTimeIsRefused) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(Keyframe(1, 1)), 0);
  EXPECT_EQ(curve.AddKey(Keyframe(0, 0)), 0);
  // Goes between 0 and 1, so the key at time 1 moves on to index 2.
  EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 7, 2, 3)), 1);
  EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 8)), -1);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[1], Keyframe(0.5f, 7, 2, 3));
  // The constructor inserts one key after another: the first key at time 2 wins, and the one at 1
  // sorts ahead of it.
  EXPECT_EQ(AnimationCurve({Keyframe(2, 1), Keyframe(2, 5), Keyframe(1, 0)}).keys(),
            (std::vector<Keyframe>{Keyframe(1, 0), Keyframe(2, 1)}));
  curve.RemoveKey(5);
  curve.RemoveKey(0);
  EXPECT_EQ(curve.keys().front().time, 0.5f);
}

TEST(AnimationCurveTest, ATimeThatIsNotANumberNeitherEntersNorBreaksTheOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Comparisons with NaN are false, so without its own check such a key would pass as a new time
  // and land at the front.
  AnimationCurve curve({Keyframe(0, 1), Keyframe(nan, 5), Keyframe(1, 3)});
  EXPECT_EQ(curve.AddKey(nan, 9), -1);
  EXPECT_EQ(curve.AddKey(Keyframe(nan, 9, 0, 0)), -1);
  ASSERT_EQ(curve.length(), 2);
  EXPECT_EQ(curve.keys().back().time, 1);
  EXPECT_EQ(curve.Evaluate(nan), 1) << "the first value, as before the keys";
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2);
}

TEST(AnimationCurveTest, AutomaticTangentsFollowTheNeighboursAndLeaveGivenOnesAlone) {
  AnimationCurve curve;
  curve.AddKey(0, 0);
  curve.AddKey(1, 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.25f) << "two smooth keys make a straight line";

  curve.AddKey(Keyframe(2, 5, 0, 0));
  curve.AddKey(0.5f, 3);
  // The keys are now (0, 0), (0.5, 3), (1, 1) and (2, 5). The slopes are 3 / 0.5 = 6, then (1 - 0)
  // / 1 = 1, then (5 - 3) / 1.5; that third key had 5 / 2 = 2.5 before the insertion.
  const auto& k = curve.keys();
  EXPECT_FLOAT_EQ(k[0].outTangent, 6) << "an end key slopes to its one neighbour";
  EXPECT_FLOAT_EQ(k[1].inTangent, 1) << "an inner key slopes through both neighbours";
  EXPECT_FLOAT_EQ(k[1].outTangent, 1);
  EXPECT_FLOAT_EQ(k[2].inTangent, 2 / 1.5f) << "its neighbour's slope moved with the new key";
  EXPECT_EQ(k[3], Keyframe(2, 5, 0, 0));
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3);

  curve.RemoveKey(1);
  // With (0.5, 3) gone, the neighbour is (1, 1) again and the slope falls from 6 to 1.
  EXPECT_FLOAT_EQ(curve.keys()[0].outTangent, 1);
}

}  // namespace
}  // namespace engine
