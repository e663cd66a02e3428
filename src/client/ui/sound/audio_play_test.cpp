/*
 * Checks sound requests end to end against real clip files, the resource cache, the manager's
 * slots and loop sources, and sources on scene objects. Run() carries a request to its end, while
 * Start() leaves it pending so that a test can act between the start of a load and its arrival.
 * Whether a clip is in the cache shows if a gate stopped a request before or after the load.
 */
#include "client/ui/sound/audio_play.h"

#include <gtest/gtest.h>

#include "client/core/prefs/cust_player_prefs.h"
#include "client/resources/manager/resource_test_env.h"
#include "client/ui/sound/audio_manager.h"
#include "engine/core/world.h"

namespace {

using TemplatePlugins::AudioMgr::AudioManager;
using TemplatePlugins::AudioMgr::AudioPlay;

// Each clip is written under its resource path, while requests use the short form: "Sound/Beep"
// loads "LoadResources/Sound/Beep.ast", and the clip inside is named "Beep".
class AudioPlayTest : public hx::testing::ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    for (const char* name : {"Beep", "Boom", "Slow", "Fast", "Theme"}) {
      WriteClip(std::string("LoadResources/Sound/") + name + ".ast", name);
    }
  }
  AudioPlay& play() { return *AudioPlay::shareAudioPlay(); }
  // The assertion returns from this helper, not from the test, so the test goes on after a
  // failure.
  void Run(engine::Task task) { ASSERT_TRUE(PumpUntilDone({Start(std::move(task))})); }
  // True once a load has made an entry, which is how the tests tell a refused request from one
  // that loaded.
  bool Cached(const std::string& name) { return Entry("LoadResources/Sound/" + name + ".ast") != nullptr; }
  int SlotsInUse() {
    int n = 0;
    for (const auto& slot : AudioManager::shareAudioManager()->slots()) n += slot.isUser ? 1 : 0;
    return n;
  }
};

TEST_F(AudioPlayTest, TheSwitchesAndThePauseFlagGateTheRequests) {
  CustPlayerPrefs::set_effect(false);
  Run(play().PlayAudio("Sound/Beep"));
  EXPECT_FALSE(Cached("Beep")) << "an effect request with effects off loads nothing";

  CustPlayerPrefs::set_effect(true);
  play().pauseVoice = true;
  auto object = world().CreateObject("ship");
  Run(play().PlayAudio("Sound/Beep"));
  Run(play().PlayAudio("Sound/Beep", object->transform()));
  Run(play().PlayAudio("Sound/Beep", [](std::shared_ptr<engine::AudioClip>) {}));
  Run(play().PlayAudioInGameObject("Sound/Beep", true, object, 1));
  // Asked for without looping, because a looping request of this kind would be silent even with no
  // pause.
  Run(play().PlayQJVAudioInGameObject("Sound/Beep", false, object, 1));
  EXPECT_FALSE(Cached("Beep"));
  EXPECT_EQ(SlotsInUse(), 0);

  // pauseVoice is still set here; the next three requests do not test it.
  Run(play().PlayAudios("Sound/Beep"));
  EXPECT_EQ(SlotsInUse(), 1);
  Run(play().PlayFqzsAudioLoop2("Sound/Boom"));
  EXPECT_TRUE(AudioManager::goLoop2()->isPlaying());
  Run(play().LoadAudio("Sound/Theme"));
  EXPECT_EQ(Entry("LoadResources/Sound/Theme.ast")->restype, CS::LOCAL_RES_TYPE::AUDIO_LOOP);
  // An empty path has to finish without a load or a crash; there is no result to compare.
  Run(play().PlayAudio(""));
}

TEST_F(AudioPlayTest, MusicRequestsRecordTheirPathBeforeTheLoad) {
  CustPlayerPrefs::set_music(false);
  Run(play().PlayAudioLoop("Sound/Theme"));
  EXPECT_FALSE(play().LoopMusicNamePath1());
  CustPlayerPrefs::set_music(true);
  // Channel 1 has no path yet, as the refused request above recorded none.
  Run(play().RePlayAudioLoop1());
  EXPECT_FALSE(Cached("Theme")) << "nothing recorded, nothing to replay";

  // Start() runs the task up to its first wait, so the path can be checked before the clip has
  // arrived.
  auto task = Start(play().PlayAudioLoop("Sound/Theme"));
  EXPECT_EQ(play().LoopMusicNamePath1(), "Sound/Theme");
  ASSERT_TRUE(PumpUntilDone({task}));
  auto loop = AudioManager::goLoop();
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_EQ(loop->clip()->name(), "Theme");

  play().StopCurrentAudioLoop();
  EXPECT_FALSE(loop->isPlaying());
  // Stopping the channel does not clear its path, so the replay finds the same clip again.
  Run(play().RePlayAudioLoop1());
  EXPECT_TRUE(loop->isPlaying());
}

TEST_F(AudioPlayTest, AClipThatArrivesAfterANewerRequestOnItsChannelDoesNotPlay) {
  Run(play().LoadAudio("Sound/Fast"));  // cached: its next request ends at once
  auto slow = Start(play().PlayAudioLoop("Sound/Slow"));
  auto fast = Start(play().PlayAudioLoop("Sound/Fast"));
  auto other = Start(play().PlayAudioLoop2("Sound/Slow"));
  // On channel 1 Slow has the older number and Fast the newer. Fast ends first because it is
  // cached; Slow arrives later and must be dropped. Channel 2 counts for itself, so the same clip
  // plays there.
  ASSERT_TRUE(PumpUntilDone({slow, fast, other}));

  auto loop = AudioManager::goLoop();
  EXPECT_EQ(loop->clip()->name(), "Fast");
  // Checking the clip alone would miss a Slow that played briefly; a single event rules that out.
  ASSERT_EQ(loop->events().size(), 1u) << "the older clip never played";
  EXPECT_EQ(play().LoopMusicNamePath1(), "Sound/Fast");
  EXPECT_EQ(AudioManager::goLoop2()->clip()->name(), "Slow") << "another channel's request is not newer";

  // A clip handed over at once counts as the newest request of loop channel 2.
  auto pending = Start(play().PlayAudioLoop2("Sound/Boom"));
  // Counting this test's requests on channel 2, Slow was 1, Boom is 2 and this call takes 3, so
  // Boom no longer matches when its load ends.
  play().PlayLoopAudio(std::dynamic_pointer_cast<engine::AudioClip>(Entry("LoadResources/Sound/Fast.ast")->mResObj));
  ASSERT_TRUE(PumpUntilDone({pending}));
  EXPECT_EQ(AudioManager::goLoop2()->clip()->name(), "Fast");
}

TEST_F(AudioPlayTest, NamedPlaysStopByTheClipsOwnName) {
  Run(play().PlayAudios("Sound/Beep"));
  // Given the load path on purpose, to show that it matches no playing clip.
  play().StopAudios("Sound/Beep");
  EXPECT_EQ(SlotsInUse(), 1) << "the load path is not the clip's name";
  play().StopAudios("Beep");
  EXPECT_EQ(SlotsInUse(), 0);

  std::shared_ptr<engine::AudioClip> seen;
  // These plays are meant to occupy the pool. They are started with `true`, the kind that holds
  // its slot until stopped by name, so the request below finds none free.
  for (int i = 0; i < 10; ++i) AudioManager::PlaySound(std::dynamic_pointer_cast<engine::AudioClip>(Entry("LoadResources/Sound/Beep.ast")->mResObj), true);
  Run(play().PlayAudio("Sound/Boom", [&](std::shared_ptr<engine::AudioClip> clip) { seen = clip; }));
  ASSERT_TRUE(seen) << "called also when the pool had no free slot";
  EXPECT_EQ(seen->name(), "Boom");
}

TEST_F(AudioPlayTest, InObjectSoundsPlayOnTheObjectOrAtIt) {
  auto ship = world().CreateObject("ship");
  ship->transform()->set_position({7, 0, 0});
  CustPlayerPrefs::set_effect_volume(0.5f);
  Run(play().PlayAudioInGameObject("Sound/Boom", true, ship, 1.5f));
  // Repeated on purpose: the object keeps one source, while the list gets a second entry for it.
  Run(play().PlayAudioInGameObject("Sound/Boom", true, ship, 1.5f));
  auto source = ship->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(source);
  EXPECT_EQ(ship->GetComponents<engine::AudioSource>().size(), 1u);
  EXPECT_TRUE(source->isPlaying() && source->loop());
  EXPECT_EQ(source->pitch(), 1.5f);
  EXPECT_EQ(source->volume(), 0.5f);
  ASSERT_EQ(play().loopSoundEffect.size(), 2u);
  EXPECT_EQ(play().loopSoundEffect[0], play().loopSoundEffect[1]);

  // Effects go off while the loop is running, so the stop call is refused by the same switch that
  // gates the plays.
  CustPlayerPrefs::set_effect(false);
  play().StopAudioInGameObject(ship);
  EXPECT_TRUE(source->isPlaying()) << "with effects off the stop does nothing";
  CustPlayerPrefs::set_effect(true);
  play().CloseLoopSoundEffect();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(play().loopSoundEffect.empty());

  // A one-shot takes a slot of the manager instead of the ship's source; x is 7 because the ship
  // stands there.
  Run(play().PlayAudioInGameObject("Sound/Beep", false, ship, 1));
  EXPECT_EQ(AudioManager::shareAudioManager()->slots()[0].transform->position().x, 7) << "a one-shot placed at it";

  auto raft = world().CreateObject("raft");
  // The looping form loads the clip but must not add a source to the raft.
  Run(play().PlayQJVAudioInGameObject("Sound/Beep", true, raft, 1));
  EXPECT_EQ(raft->GetComponent<engine::AudioSource>(), nullptr);
  Run(play().PlayQJVAudioInGameObject("Sound/Beep", false, raft, 1));
  // The second one-shot goes to the same source and replaces its clip, hence Boom below.
  Run(play().PlayQJVAudioInGameObject("Sound/Boom", false, raft, 1));
  EXPECT_EQ(raft->GetComponent<engine::AudioSource>()->clip()->name(), "Boom");
  EXPECT_TRUE(play().loopSoundEffect.empty());

  auto gone = world().CreateObject("gone");
  auto task = Start(play().PlayAudioInGameObject("Sound/Slow", true, gone, 1));
  // Destroyed while the load is pending: the task still holds a pointer to the object and has to
  // notice, once the clip arrives, that it is gone.
  world().DestroyImmediate(gone);
  ASSERT_TRUE(PumpUntilDone({task}));
  EXPECT_TRUE(play().loopSoundEffect.empty());
}

}  // namespace
