/*
 * Checks the manager through its static calls and then reads the slots and channel sources it
 * leaves behind. The fixture counts slots in use and steps a virtual clock, so release of
 * one-shots is tested without real waiting. The cases cover pool creation, exhaustion and reuse,
 * what a slot keeps between plays, stopping by name, and the solo and looping channels.
 */
#include "client/ui/sound/audio_manager.h"

#include <gtest/gtest.h>

#include "client/core/prefs/cust_player_prefs.h"
#include "client/testing/client_test_env.h"
#include "engine/core/world.h"

namespace {

using TemplatePlugins::AudioMgr::AudioManager;
using Clip = std::shared_ptr<engine::AudioClip>;

// The clips carry no sample data; the tests need only a name, an identity and a length, one second
// by default.
Clip MakeClip(const std::string& name, int32_t milliseconds = 1000) {
  return std::make_shared<engine::AudioClip>(name, milliseconds, 1000, 1, std::vector<uint8_t>{});
}

class AudioManagerTest : public hx::testing::ShellTest {
 protected:
  const AudioManager::AudioObject& Slot(int i) { return AudioManager::shareAudioManager()->slots()[static_cast<size_t>(i)]; }
  int SlotsInUse() {
    int n = 0;
    for (const auto& slot : AudioManager::shareAudioManager()->slots()) n += slot.isUser ? 1 : 0;
    return n;
  }
  // Game time a tenth of a second per frame (a frame's game time is capped).
  void RunGameSeconds(double seconds) {
    world().virtualClock()->set_frameDelta(0.1);
    // Adding 0.5 rounds to the nearest frame before the cast truncates: 1.1 seconds gives 11.5, so
    // 11 frames of 0.1 seconds, just past a one-second clip.
    world().RunFrames(static_cast<int32_t>(seconds * 10 + 0.5));
  }
};

TEST_F(AudioManagerTest, TheManagerOwnsTenSlotsAndLogsASecondInit) {
  AudioManager::Init();
  auto manager = AudioManager::shareAudioManager();
  EXPECT_EQ(manager->gameObject()->name(), "AudioMgr");
  for (int i = 0; i < AudioManager::_audioObjLength; ++i) {
    EXPECT_EQ(Slot(i).ID, i);
    EXPECT_EQ(Slot(i).source->gameObject()->name(), "AudioGo_" + std::to_string(i));
    EXPECT_FALSE(Slot(i).source->playOnAwake());
  }
  AudioManager::Init();
  // The same pointer shows that the second Init kept the first manager instead of replacing it.
  EXPECT_EQ(AudioManager::shareAudioManager(), manager);
  EXPECT_TRUE(hx::testing::Logged("AudioMgr"));
}

TEST_F(AudioManagerTest, TheEleventhOneShotIsDroppedAndAFreedSlotIsTakenLowestFirst) {
  // Shots 0 to 9 fill the ten slots, so shot10 finds none free.
  for (int i = 0; i < 11; ++i) AudioManager::PlaySound(MakeClip("shot" + std::to_string(i)));
  EXPECT_EQ(SlotsInUse(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_NE(Slot(i).source->clip()->name(), "shot10");
  AudioManager::PlaySound(nullptr);  // no clip: nothing, no slot taken

  RunGameSeconds(1.1);
  EXPECT_EQ(SlotsInUse(), 0);
  EXPECT_EQ(Slot(3).source->clip(), nullptr);
  // With all ten slots free again, the search starts over at slot 0.
  AudioManager::PlaySound(MakeClip("late"));
  EXPECT_EQ(Slot(0).source->clip()->name(), "late");
}

TEST_F(AudioManagerTest, ASlotKeepsWhatItsLastPlayLeftAndPlaysAreNotFollowed) {
  CustPlayerPrefs::set_effect_volume(0.3f);
  auto marker = world().CreateObject("marker");
  marker->transform()->set_position({4, 5, 6});
  AudioManager::PlaySound(MakeClip("placed"), marker->transform(), 0.5f);
  EXPECT_EQ(Slot(0).transform->position().x, 4);
  EXPECT_EQ(Slot(0).targetTransform, marker->transform());
  AudioManager::PlaySound(MakeClip("placed"), nullptr, 0.5f);  // no transform: nothing
  // Still one: the call without a transform returned before claiming a slot.
  EXPECT_EQ(SlotsInUse(), 1);
  RunGameSeconds(1.1);
  EXPECT_EQ(Slot(0).targetTransform, nullptr);

  // Slot 0 has just been freed, so this play lands on the source that the positioned play set to
  // pitch 0.5.
  AudioManager::PlaySound(MakeClip("plain"));
  EXPECT_EQ(Slot(0).source->pitch(), 0.5f) << "the positioned play's pitch stays";
  EXPECT_EQ(Slot(0).source->volume(), 0.3f);
  CustPlayerPrefs::set_effect_volume(0.9f);
  EXPECT_EQ(Slot(0).source->volume(), 0.3f) << "a sound that plays keeps its volume";
  AudioManager::PlaySound(MakeClip("named"), true);
  // Slot 1 has had no play before this one, so 1.0 is the volume its source started with, not the
  // 0.9 preference.
  EXPECT_EQ(Slot(1).source->volume(), 1.0f) << "a named play sets no volume";
  EXPECT_TRUE(Slot(1).source->loop());
}

TEST_F(AudioManagerTest, NamedPlaysStopByNameLowestSlotFirst) {
  // No frames run in this test, so no timer frees a slot: "tick" holds slot 0 and the two loops
  // hold 1 and 2.
  AudioManager::PlaySound(MakeClip("tick"));
  AudioManager::PlaySound(MakeClip("loop"), true);
  AudioManager::PlaySound(MakeClip("loop"), true);
  AudioManager::StopSoundLoop("loop");
  EXPECT_FALSE(Slot(1).isUser);
  EXPECT_TRUE(Slot(2).isUser);

  AudioManager::StopPlayAudios();
  EXPECT_FALSE(Slot(2).source->isPlaying());
  EXPECT_TRUE(Slot(2).isUser) << "silenced, but still in use";
  // Slot 2 kept its flag and name while silenced, which is why the name still finds it.
  AudioManager::StopSoundLoop("loop");
  EXPECT_FALSE(Slot(2).isUser);
  AudioManager::StopSoundLoop("nothing");
  AudioManager::StopSoundLoop("");  // the unnamed one-shot
  EXPECT_FALSE(Slot(0).isUser);
}

TEST_F(AudioManagerTest, TheSoloChannelDoesNotOverlapItself) {
  auto a = MakeClip("a");
  auto b = MakeClip("b");
  AudioManager::PlaySoundAlone(a);
  // Clip a is still playing because no frame has run since it started, so b is ignored.
  AudioManager::PlaySoundAlone(b);
  EXPECT_EQ(AudioManager::goAlone()->clip(), a);
  AudioManager::StopAloneAndPlay(b);
  EXPECT_EQ(AudioManager::goAlone()->clip(), b);
  EXPECT_TRUE(AudioManager::goAlone()->isPlaying());
  EXPECT_FALSE(AudioManager::goAlone()->loop());
}

TEST_F(AudioManagerTest, LoopChannelsKeepTheirClipWhenStopped) {
  auto a = MakeClip("a");
  EXPECT_FALSE(AudioManager::IsPlayingAudioLoop(a)) << "no channel yet";
  // No channel has been made, so even null matches nothing; the last check of this test shows the
  // opposite.
  EXPECT_FALSE(AudioManager::IsPlayingAudioLoop(nullptr));
  CustPlayerPrefs::set_music_volume(0.4f);
  CustPlayerPrefs::set_effect_volume(0.6f);

  AudioManager::PlayLoopSound3(a);
  auto loop3 = AudioManager::goLoop3();
  EXPECT_TRUE(loop3->isPlaying() && loop3->loop());
  EXPECT_EQ(loop3->volume(), 0.4f);
  EXPECT_EQ(loop3->gameObject()->parent(), AudioManager::shareAudioManager()->gameObject());
  AudioManager::StopCurrentSoundLoop3();
  EXPECT_FALSE(loop3->isPlaying());
  // True although the channel was just stopped, because the query compares assigned clips and
  // ignores playback.
  EXPECT_TRUE(AudioManager::IsPlayingAudioLoop(a));

  AudioManager::PlayFqzsLoopSound2(a);
  // Effect volume 0.6, where the same clip on channel 3 got music volume 0.4.
  EXPECT_EQ(AudioManager::goLoop2()->volume(), 0.6f);
  AudioManager::StopFqzsAudioLoop();
  EXPECT_FALSE(AudioManager::goLoop2()->isPlaying());

  // Channel 1 has not been used so far; Clear creates it through its getter. Channels 2 and 3
  // still hold clip a, so only channel 1 can match null.
  AudioManager::Clear();
  EXPECT_TRUE(AudioManager::IsPlayingAudioLoop(nullptr)) << "loop channel 1 exists and carries no clip";
}

}  // namespace
