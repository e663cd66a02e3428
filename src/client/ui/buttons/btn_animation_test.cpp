/*
 * Runs the button in a test world against clip bundles written by the test itself, and checks the
 * shared clips, the playing animation and the collider together. The fixture writes the bundles,
 * builds a started button and pumps until its animation holds the expected number of clips.
 * Bundles have to be written before the button is made, since its load begins in the step that
 * starts it. The clip slots are static, so tests that expect an empty slot or a first load depend
 * on finding them empty.
 */
#include "client/ui/buttons/btn_animation.h"

#include <gtest/gtest.h>

#include <string>

#include "client/ui/buttons/buttons_test_env.h"
#include "engine/bundles/bundle_writer.h"

namespace {

using engine::Vector3;

class BtnAnimationTest : public hx::testing::ButtonsTest {
 protected:
  // The file and the clip inside it share the last part of the path the button asks for:
  // gefx/button_tyan_anxia is served from LoadResources/gefx/button_tyan_anxia.ast.
  void WriteClipBundle(const std::string& name) {
    engine::BundleWriter writer("LoadResources/gefx/" + name + ".ast");
    writer.Add(name, engine::AssetType::AnimationClip, "", {}, {{"length", 0.25}});
    WriteBundle("LoadResources/gefx/" + name + ".ast", writer);
  }
  void WriteClips() {
    for (const auto* name : {&BtnAnimation::kPressClip, &BtnAnimation::kRestClip, &BtnAnimation::kReleaseClip}) {
      WriteClipBundle(*name);
    }
  }
  // A button with an animation, a collider of 100 x 40 and the component; started.
  std::shared_ptr<BtnAnimation> MakeAnimated(const std::string& name, Vector3 at = {}, bool withAnimation = true) {
    auto object = MakeButton(name, at);
    if (withAnimation) object->AddComponent<engine::Animation>();
    auto animated = object->AddComponent<BtnAnimation>();
    // This step runs Start, which looks up the animation and the collider once, so both must be on
    // the object by now.
    world().Step();
    return animated;
  }
  // Clips are added in the order press, rest, release, so a count of 3 means the release clip has
  // arrived too.
  bool WaitForClips(const engine::Animation& animation, int count) {
    return PumpUntil([&] { return animation.GetClipCount() == count; });
  }
  Vector3 ColliderSize(const BtnAnimation& button) const { return button._btnBoxCollision->size; }
};

TEST_F(BtnAnimationTest, APressPlaysThePressClipAndGrowsTheTouchAreaTheReleaseRestoresIt) {
  WriteClips();
  auto button = MakeAnimated("Play");
  auto& animation = *button->_btnAnimation;
  ASSERT_TRUE(WaitForClips(animation, 3));
  EXPECT_EQ(animation.GetClip(BtnAnimation::kPressClip), BtnAnimation::AnxiaClip);
  EXPECT_EQ(animation.GetClip(BtnAnimation::kRestClip), BtnAnimation::NormalClip);
  EXPECT_EQ(animation.GetClip(BtnAnimation::kReleaseClip), BtnAnimation::SongkaiClip);
  ASSERT_TRUE(BtnAnimation::AnxiaClip);
  EXPECT_EQ(BtnAnimation::AnxiaClip->name(), BtnAnimation::kPressClip);
  EXPECT_EQ(button->_btnBoxCollisionOldSize, Vector3(100, 40, 0));

  Press({});
  EXPECT_TRUE(animation.IsPlaying(BtnAnimation::kPressClip));
  // 100 x 1.3 = 130 and 40 x 1.3 = 52, compared approximately because 1.3f is not an exact value.
  EXPECT_TRUE(engine::ApproximatelyEqual(ColliderSize(*button), {130, 52, 0}));
  // A second press message before the release grows it from its current size.
  button->OnPress(true);
  EXPECT_TRUE(engine::ApproximatelyEqual(ColliderSize(*button), {169, 67.6f, 0}));
  Release();
  EXPECT_TRUE(animation.IsPlaying(BtnAnimation::kReleaseClip));
  // Exact equality works here because the release assigns the stored size instead of dividing the
  // grown one.
  EXPECT_EQ(ColliderSize(*button), Vector3(100, 40, 0));
}

TEST_F(BtnAnimationTest, TheClipsLoadOnceAndLaterButtonsTakeThemAtOnce) {
  WriteClips();
  auto first = MakeAnimated("First");
  ASSERT_TRUE(WaitForClips(*first->_btnAnimation, 3));
  const auto loads = rm().mDictLoaded.size();
  ASSERT_TRUE(BtnAnimation::AnxiaClip && BtnAnimation::NormalClip && BtnAnimation::SongkaiClip);

  auto second = MakeAnimated("Second", {0, 100, 0});
  // With all three slots filled the coroutine meets no wait, so its loop finishes in the step that
  // started the button.
  EXPECT_EQ(second->_btnAnimation->GetClipCount(), 3) << "added in the frame it started";
  EXPECT_EQ(second->_btnAnimation->GetClip(BtnAnimation::kPressClip), BtnAnimation::AnxiaClip);
  EXPECT_EQ(rm().mDictLoaded.size(), loads);
  EXPECT_EQ(Entry("LoadResources/gefx/button_tyan_anxia.ast")->restype, CS::LOCAL_RES_TYPE::UNKNOWN)
      << "kept by the idle release";
}

TEST_F(BtnAnimationTest, AMissingClipEndsTheLoadAndThePressStillGrowsTheTouchArea) {
  WriteClipBundle(BtnAnimation::kPressClip);  // the rest clip is missing: the release clip is never reached
  auto button = MakeAnimated("Play");
  auto& animation = *button->_btnAnimation;
  // The count alone is not enough: it reaches 1 while the rest clip's load is still to come, and
  // the checks would run before that load has failed.
  ASSERT_TRUE(PumpUntil([&] { return rm().mListLoading.empty() && animation.GetClipCount() == 1; }));
  // Spare frames, in which a release clip requested after the failure would show up.
  world().RunFrames(4);
  EXPECT_EQ(animation.GetClipCount(), 1);
  EXPECT_FALSE(BtnAnimation::NormalClip);
  Press({});
  EXPECT_TRUE(animation.IsPlaying(BtnAnimation::kPressClip));
  EXPECT_TRUE(engine::ApproximatelyEqual(ColliderSize(*button), {130, 52, 0}));
  // There is no release clip to play, yet the size returns: the collider does not depend on the
  // clip being found.
  Release();
  EXPECT_EQ(ColliderSize(*button), Vector3(100, 40, 0));
}

TEST_F(BtnAnimationTest, WithoutAnAnimationNothingHappensAndEnablingResetsTheTransform) {
  WriteClips();
  auto button = MakeAnimated("Still", {}, false);
  world().RunFrames(4);
  // The bundles exist, but the coroutine returns at its first check, before it asks for any of
  // them.
  EXPECT_TRUE(rm().mDictLoaded.empty()) << "nothing to load for";
  Press({});
  EXPECT_EQ(ColliderSize(*button), Vector3(100, 40, 0)) << "the collider too stays";
  Release();

  auto transform = button->transform();
  transform->set_localScale({0.9f, 0.9f, 1});
  transform->set_localEulerAngles({0, 0, 15});
  button->gameObject()->SetActive(false);
  EXPECT_EQ(transform->localScale(), Vector3::one());
  EXPECT_TRUE(engine::ApproximatelyEqual(transform->localEulerAngles(), Vector3::zero()));
  // Scaled again while inactive, so the last check proves the reset on enabling and not the
  // earlier one on disabling.
  transform->set_localScale({1.2f, 1.2f, 1});
  button->gameObject()->SetActive(true);
  EXPECT_EQ(transform->localScale(), Vector3::one());
}

}  // namespace
