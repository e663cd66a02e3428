/*
 * Drives an AudioSource in a small world whose virtual clock is advanced by hand, so timing is
 * exact and no test waits. The cases cover the end of a one-shot, the event record with its limit,
 * and the settings a copied object carries over.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

// The clip has no sound bytes, as playback state needs only its length; 1000 gives one second.
std::shared_ptr<AudioClip> Clip(const std::string& name, int32_t milliseconds) {
  return std::make_shared<AudioClip>(name, milliseconds, 1000, 1, std::vector<uint8_t>{});
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // Must stay declared before `source`, whose initialiser creates an object in it.
  World world;
  VirtualClock& clock() { return *world.virtualClock(); }
  std::shared_ptr<AudioSource> source = world.CreateObject("speaker")->AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, AOneShotStopsByItselfAfterItsLengthOverItsPitch) {
  source->set_clip(Clip("hit", 1000));
  source->set_pitch(2);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 0.4 s at pitch 2 is 0.8 s of clip; the next 0.1 s reaches the full length, where playback
  // counts as ended.
  clock().Advance(0.4);
  EXPECT_FLOAT_EQ(source->time(), 0.8f);
  clock().Advance(0.1);
  EXPECT_FALSE(source->isPlaying()) << "1 s of clip at pitch 2 lasts 0.5 s";

  source->set_loop(true);
  source->Play();
  clock().Advance(30);
  EXPECT_TRUE(source->isPlaying()) << "a loop never ends by itself";
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheRecordKeepsWhatWasPlayedAndStopped) {
  auto a = Clip("a", 1000);
  auto b = Clip("b", 1000);
  source->Play();  // no clip: nothing plays, nothing is recorded
  source->set_volume(0.5f);
  source->set_clip(a);
  source->Play();
  source->set_clip(b);  // a new clip stops what plays
  source->Stop();       // not playing: nothing more
  source->set_volume(7);
  EXPECT_EQ(source->volume(), 1.0f);

  // The two events are the Play of `a` and the Stop made by set_clip(b). Both keep `a`, and the
  // Play keeps volume 0.5 although the volume changed later.
  ASSERT_EQ(source->events().size(), 2u);
  EXPECT_EQ(source->events()[0].kind, AudioEvent::Kind::Play);
  EXPECT_EQ(source->events()[0].clip, a);
  EXPECT_EQ(source->events()[0].volume, 0.5f);
  EXPECT_EQ(source->events()[1].kind, AudioEvent::Kind::Stop);
  EXPECT_EQ(source->events()[1].clip, a);

  // With the two events above this makes 258, so the two oldest are dropped and the size stays at
  // 256.
  for (size_t i = 0; i < AudioSource::kEventLimit; ++i) source->Play();
  EXPECT_EQ(source->events().size(), AudioSource::kEventLimit);
}

TEST_F(AudioSourceTest, CopiesAndTemplatesCarryTheSettings) {
  auto clip = Clip("theme", 2000);
  source->set_clip(clip);
  source->set_loop(true);
  source->set_pitch(0.5f);
  source->set_playOnAwake(false);
  auto copy = world.Instantiate(*source->gameObject())->GetComponent<AudioSource>();
  ASSERT_TRUE(copy);
  // Pointer equality: the copy shares the clip instead of duplicating it.
  EXPECT_EQ(copy->clip(), clip);
  EXPECT_TRUE(copy->loop());
  EXPECT_EQ(copy->pitch(), 0.5f);
  EXPECT_FALSE(copy->playOnAwake());
  EXPECT_FALSE(copy->isPlaying());
}

}  // namespace
}  // namespace engine
