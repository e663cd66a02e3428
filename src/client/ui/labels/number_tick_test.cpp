// The rolling numbers on a real label, frame by frame on the virtual clock: their texts, when they end,
// and the slot digits locking from the right.

#include "client/ui/labels/number_tick.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/testing/client_test_env.h"
#include "client/ui/labels/number_tick3.h"
#include "engine/core/world.h"
#include "widgets/text/label.h"

namespace {

using ObjectPtr = std::shared_ptr<engine::SceneObject>;

class NumberTickTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Fresh();
  }
  // A new world of eighth-second frames (exact in binary) with one label.
  void Fresh() {
    UseVirtualFrames(0.125);
    object_ = world().CreateObject("Coins");
    label_ = object_->AddComponent<widgets::Label>();
  }
  // Runs frames until `done` holds (at most `limit`); the frame number of the last one run.
  template <typename Done>
  int32_t RunUntil(Done done, int32_t limit = 200) {
    for (int32_t i = 0; i < limit; ++i) {
      const int32_t frame = world().time().frameCount;
      world().Step();
      if (done()) return frame;
    }
    ADD_FAILURE() << "not done after " << limit << " frames";
    return -1;
  }
  std::string Text() const { return label_->text(); }

  ObjectPtr object_;
  std::shared_ptr<widgets::Label> label_;
};

TEST_F(NumberTickTest, ARollEndsOnTheFirstFrameDivisibleByThreeAfterNinetyNinePercentCallingBackFirst) {
  struct Case {
    float duration;
    int32_t endFrame;  // frame k runs with k + 1 eighths of a second elapsed
  };
  for (const Case& c : std::vector<Case>{{1.0f, 9}, {1.3f, 12}, {0.0f, 0}, {-1.0f, 0},
                                         {std::numeric_limits<float>::quiet_NaN(), 0}}) {
    SCOPED_TRACE(c.duration);
    Fresh();
    std::string textAtCallBack = "never";
    NumberTick::StartTick(object_, 0, 1000, c.duration, [&] { textAtCallBack = Text(); }, std::nullopt, false);
    auto tick = object_->GetComponent<NumberTick>();
    ASSERT_TRUE(tick);
    const int32_t frame = RunUntil([&] { return !tick->enabled(); });
    EXPECT_EQ(frame, c.endFrame);
    EXPECT_NE(textAtCallBack, "1000") << "the call-back runs before the final text";
    EXPECT_EQ(Text(), "1000");
    EXPECT_TRUE(tick->startTick) << "never cleared";
  }
}

TEST_F(NumberTickTest, TheRollingTextChangesOnlyOnEveryThirdFrame) {
  NumberTick::StartTick(object_, 100, 1100, 2.0f, nullptr, std::nullopt, false);
  std::vector<std::string> texts;
  for (int i = 0; i < 7; ++i) {
    world().Step();
    texts.push_back(Text());
  }
  // Frames 0, 3 and 6 write 100 + 1000 × t for t = 0.125 / 2, 0.5 / 2 and 0.875 / 2, cut toward zero.
  EXPECT_EQ(texts, (std::vector<std::string>{"162", "162", "162", "350", "350", "350", "537"}));
}

TEST_F(NumberTickTest, TheFinalTextsWithDecorationsAndGrouping) {
  struct Case {
    bool grouped;
    int64_t to;
    std::optional<std::string> prefix;
    bool x;
    std::optional<std::string> suffix;
    std::string text;
  };
  const std::vector<Case> cases = {
      {true, 1234567, std::nullopt, false, std::nullopt, "1,234,567"},
      {true, 0, std::nullopt, false, std::nullopt, "0"},
      {true, -1234567, "P", true, " pts", "Px-1,234,567 pts"},
      {false, 1234567, "Gold ", true, std::nullopt, "Gold x1234567"},
      {true, std::numeric_limits<int64_t>::max(), std::nullopt, false, "!", "9,223,372,036,854,775,807!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    BaseConfig::showMillesimal = c.grouped;
    if (c.suffix) {
      NumberTick::StartTickWithSuffWenZi(object_, 0, c.to, 0.3f, nullptr, c.prefix, c.suffix, c.x);
    } else {
      NumberTick::StartTick(object_, 0, c.to, 0.3f, nullptr, c.prefix, c.x);
    }
    auto tick = object_->GetComponent<NumberTick>();
    RunUntil([&] { return !tick->enabled(); });
    EXPECT_EQ(Text(), c.text);
  }
}

TEST_F(NumberTickTest, RandomNumbersPutTheXFirstAreNeverGroupedAndSettleOnTheGroupedTarget) {
  BaseConfig::showMillesimal = true;
  NumberTick::StartTickRandomNumber(object_, 7654321, 1000000, 2000000, 3.0f, nullptr, "P", true);
  std::vector<std::string> shown;
  for (int i = 0; i < 22; ++i) {
    world().Step();
    if (shown.empty() || shown.back() != Text()) shown.push_back(Text());
  }
  // A new number every 0.2 s, taken on the frames divisible by 3: frames 0, 3, ..., 21.
  EXPECT_GE(shown.size(), 5u);
  for (const auto& text : shown) {
    ASSERT_EQ(text.rfind("xP", 0), 0u) << text;
    const int64_t value = std::stoll(text.substr(2));
    EXPECT_EQ(text.substr(2), std::to_string(value)) << "plain digits";
    EXPECT_GE(value, 1000000);
    EXPECT_LE(value, 2000000);
  }
  RunUntil([&] { return !object_->GetComponent<NumberTick>()->enabled(); });
  EXPECT_EQ(Text(), "Px7,654,321");
}

TEST_F(NumberTickTest, ASuffixSurvivesLaterStartsAndAStartWhileRollingBeginsAgain) {
  NumberTick::StartTickWithSuffWenZi(object_, 0, 10, 0.3f, nullptr, std::nullopt, " coins", false);
  auto tick = object_->GetComponent<NumberTick>();
  RunUntil([&] { return !tick->enabled(); });
  EXPECT_EQ(Text(), "10 coins");

  // Started again, from other values, before the first roll ends: the second one counts from its start.
  NumberTick::StartTick(object_, 0, 50, 1.0f, nullptr, std::nullopt, false);
  EXPECT_TRUE(tick->enabled());
  world().RunFrames(4);
  NumberTick::StartTick(object_, 1000, 2000, 1.0f, nullptr, std::nullopt, false);
  EXPECT_EQ(tick->dTime, 0.0f);
  const int32_t end = RunUntil([&] { return !tick->enabled(); });
  EXPECT_EQ(Text(), "2000 coins");
  EXPECT_EQ(end, 15) << "ten frames after the second start, at the next frame divisible by 3";
  EXPECT_EQ(object_->GetComponents<NumberTick>().size(), 1u) << "every start reuses the component";
}

TEST_F(NumberTickTest, NumberTick2WritesTheNumberAlone) {
  BaseConfig::showMillesimal = true;
  NumberTick2::StartTick(object_, 0, 98765, 0.5f, nullptr);
  auto tick = object_->GetComponent<NumberTick2>();
  world().Step();
  EXPECT_EQ(Text(), "24,691") << "0.125 s of 0.5 s";
  RunUntil([&] { return !tick->enabled(); });
  EXPECT_EQ(Text(), "98,765");

  NumberTick2::StartTickRandomNumber(object_, 5, 123456, 123456, 0.9f, nullptr);
  world().Step();
  world().Step();
  world().Step();
  world().Step();
  EXPECT_EQ(Text(), "123456");
  RunUntil([&] { return !tick->enabled(); });
  EXPECT_EQ(Text(), "5");
}

TEST_F(NumberTickTest, ExtremeValuesAndAMissingLabelOrObjectDoNoHarm) {
  // The whole 64-bit range: the span does not fit in 64 bits and the value is cut to the range.
  NumberTick::StartTick(object_, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), 1.0f,
                        nullptr, std::nullopt, false);
  world().Step();
  const int64_t first = std::stoll(Text());
  EXPECT_GT(first, -7.0e18) << "min + span / 8 in single precision: " << first;
  EXPECT_LT(first, -6.8e18);
  NumberTick::StartTickRandomNumber(object_, 0, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(),
                                    1.0f, nullptr, std::nullopt, false);
  world().RunFrames(3);
  EXPECT_EQ(Text(), std::to_string(std::numeric_limits<int64_t>::max())) << "2^63 as a float, cut to the range";

  NumberTick::StartTick(nullptr, 0, 1, 1.0f, nullptr, std::nullopt, false);
  auto bare = world().CreateObject("NoLabel");
  int calls = 0;
  NumberTick::StartTick(bare, 0, 1, 0.0f, [&] { ++calls; }, std::nullopt, false);
  world().RunFrames(6);
  EXPECT_EQ(calls, 0) << "without a label nothing runs";
  EXPECT_TRUE(bare->GetComponent<NumberTick>()->enabled());
}

// --- The slot digits.

class NumberTick3Test : public NumberTickTest {};

TEST_F(NumberTick3Test, DigitsLockFromTheRightAfterTheDelayAndTheComponentGoesAFrameAfterTheLast) {
  int calls = 0;
  NumberTick3::StartTick(object_, 507, 1.0f, 3.0f, [&] { ++calls; });
  auto tick = object_->GetComponent<NumberTick3>();
  // Locks at game time above 1 + k × 3 / 3: 2 s, 3 s and 4 s (frame k runs k + 1 eighths in).
  struct Lock {
    int32_t locked;
    int32_t frame;
  };
  std::vector<Lock> locks;
  std::vector<std::string> renewed;
  for (int i = 0; i < 60 && engine::Alive(tick); ++i) {
    const int32_t frame = world().time().frameCount;
    const int32_t before = tick->currentIndex;
    world().Step();
    if (!engine::Alive(tick)) break;
    if (tick->currentIndex != before) locks.push_back({tick->currentIndex, frame});
    if (frame % 3 == 0) renewed.push_back(Text());
  }
  ASSERT_EQ(locks.size(), 3u);
  EXPECT_EQ(locks[0].frame, 16);
  EXPECT_EQ(locks[1].frame, 24);
  EXPECT_EQ(locks[2].frame, 32);
  EXPECT_FALSE(engine::Alive(tick));
  EXPECT_EQ(Text(), "507");
  EXPECT_EQ(calls, 1);
  // Before the locks every digit spins; then the locked ones keep their target.
  EXPECT_EQ(renewed[0], "111");
  EXPECT_EQ(renewed[1], "222");
  // Renewed on frames 0, 3, ...: from frame 18 on the last digit is locked, from frame 24 the last two.
  ASSERT_EQ(renewed.size(), 11u);
  for (size_t i = 6; i < renewed.size(); ++i) EXPECT_EQ(renewed[i].back(), '7') << renewed[i];
  for (size_t i = 8; i < renewed.size(); ++i) EXPECT_EQ(renewed[i].substr(1), "07") << renewed[i];
}

TEST_F(NumberTick3Test, ANegativeTargetSpinsItsSignPositionAndEndsOnTheTarget) {
  NumberTick3::StartTick(object_, -12, 0.0f, 3.0f, nullptr);
  world().Step();
  EXPECT_EQ(Text(), "111") << "three positions, the sign's among them";
  auto tick = object_->GetComponent<NumberTick3>();
  RunUntil([&] { return !engine::Alive(tick); });
  EXPECT_EQ(Text(), "-12");
}

TEST_F(NumberTick3Test, WithoutALabelTheComponentRemovesItself) {
  auto bare = world().CreateObject("NoLabel");
  NumberTick3::StartTick(bare, 5, 0, 1, nullptr);
  world().Step();
  EXPECT_EQ(bare->GetComponent<NumberTick3>(), nullptr);
}

TEST(NumberTick3Arithmetic, ValueInIndexAndRunsOfOnes) {
  EXPECT_EQ(NumberTick3::GetValueInIndex(1234, 0), 0);
  EXPECT_EQ(NumberTick3::GetValueInIndex(1234, 1), 4);
  EXPECT_EQ(NumberTick3::GetValueInIndex(1234, 2), 14);
  EXPECT_EQ(NumberTick3::GetValueInIndex(1234, std::numeric_limits<int32_t>::max()), 1234);
  EXPECT_EQ(NumberTick3::GetValueInIndex(std::numeric_limits<int64_t>::min(), -1), -8) << "no overflow";
  // The runs of ones in wrapping 32-bit arithmetic, digit by digit as the loop would make them.
  uint32_t ones = 0;
  for (int32_t length = 1; length <= 64; ++length) {
    ones = ones * 10u + 1u;
    EXPECT_EQ(NumberTick3::GetAddValue(length), static_cast<int32_t>(ones)) << length;
  }
  EXPECT_EQ(NumberTick3::GetAddValue(0), 0);
  EXPECT_EQ(NumberTick3::GetAddValue(-5), 0);
  NumberTick3::GetAddValue(std::numeric_limits<int32_t>::max());  // a few steps, no loop of that length
}

}  // namespace
