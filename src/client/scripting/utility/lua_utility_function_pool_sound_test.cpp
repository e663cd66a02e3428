/*
 * Drives the pool and audio helpers through Lua snippets and checks what they leave behind in the
 * pool, the audio manager and the scene. Scripts name objects by integer id, so a test registers
 * an object under an id before a snippet uses it. Loads run in coroutines, so each test pumps
 * until none is running before it reads their results.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/core/prefs/cust_player_prefs.h"
#include "client/resources/pool/game_object_pool.h"
#include "client/scripting/utility/lua_utility_test_env.h"
#include "client/ui/sound/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"

namespace {

using TemplatePlugins::AudioMgr::AudioManager;

class PoolAndSoundHelpersTest : public hx::testing::LuaUtilityTest {
 protected:
  GameObjectPool& pool() { return GameObjectPool::Instance(); }
  // The 0 fills the place of the helper's reference parameter; the answer comes back as the
  // script's return value, "1" or "0".
  std::string Using(int id) { return Eval("LuaUtilityFunction.PoolIsUsing(" + std::to_string(id) + ", 0)"); }
  bool TasksIdle() { return CommonsTaskHosts::CoroutineBehaviour()->runningCoroutineCount() == 0; }
};

TEST_F(PoolAndSoundHelpersTest, PooledObjectsComeBackByTheirKeyAndFollowTheirFlags) {
  WriteTemplate("LoadResources/Res/Fish.ast", "Fish");
  Run("LuaUtilityFunction.GetGOPoolGameObject('Res/Fish', '', 7, 0)"
      "  LuaUtilityFunction.GetGOPoolGameObject('Res/Fish', '', 0, 0)");
  ASSERT_TRUE(PumpUntil([&] { return TasksIdle(); }));
  EXPECT_EQ(Eval("#Calls .. ' ' .. Calls[1]"), "1 7:Fish(Clone)") << "action id 0 answers nobody";
  const auto& fish = pool().gameobjSets.at("Res/Fish_");
  ASSERT_EQ(fish.size(), 2u) << "two loads in one frame, two copies under one key";
  Register(fish[0], 3);

  EXPECT_EQ(Using(3), "1");
  // A delay of -1 releases the object at once: no frame runs before the next check.
  Run("LuaUtilityFunction.SetUserFlag(3, 0, -1, 0)");
  EXPECT_EQ(Using(3), "0");
  EXPECT_EQ(Eval("LuaUtilityFunction.GetPoolGameObject('Res/Fish', 0, nil)"), "nil") << "the key has the '_'";
  // Taking an object marks it in use again: id 3 was released above, is handed out here and then
  // reads "1".
  EXPECT_EQ(Eval("LuaUtilityFunction.GetPoolGameObject('Res/Fish_', 0, nil) == nil"), "false");
  EXPECT_EQ(Using(3), "1");

  // At 0.1 s a frame, 24 frames make 2.4 s, short of the 2.5 s delay, and 26 make 2.6 s. Checking
  // at 26 and not at 25 keeps the test from resting on how a sum of 25 tenths rounds.
  world().virtualClock()->set_frameDelta(0.1);
  Run("LuaUtilityFunction.SetUserFlag(3, 0, 2.5, 0)");
  world().RunFrames(24);
  EXPECT_EQ(Using(3), "1") << "still in use at 2.4 s";
  world().RunFrames(2);
  EXPECT_EQ(Using(3), "0");

  // Objects the scripts add, in the use state they give: a flag of 2 is not 1.
  Register(world().CreateObject("shell"), 4);
  Register(world().CreateObject("pearl"), 5);
  Run("LuaUtilityFunction.AddPoolGameObject('Shells', 4, 1, 0)"
      "  LuaUtilityFunction.AddPoolGameObject('Shells', 5, 2, 0)");
  EXPECT_EQ(Using(4) + Using(5), "10");
  // The shell is in use, so the pool hands out the pearl, the free one of the two.
  EXPECT_EQ(Eval("LuaUtilityFunction.GetPoolGameObject('Shells', 0, nil).name"), "pearl");
  // No object stands under id -1, so both calls must pass without an error and without creating
  // the key.
  Run("LuaUtilityFunction.AddPoolGameObject('Nothing', -1, 0, 0)  LuaUtilityFunction.SetUserFlag(-1, 1, -1, 0)");
  EXPECT_FALSE(pool().gameobjSets.contains("Nothing"));
  EXPECT_EQ(Using(-1), "0");

  Run("LuaUtilityFunction.CleanGameObjectPool()");
  world().Step();
  // Id 3 was already free, so the second digit is the telling one: the shell under id 4 was in use
  // until the pool was cleared.
  EXPECT_EQ(Using(3) + Using(4), "00");
  EXPECT_FALSE(engine::Alive(ObjectIDManager::Isntance().GetObject<engine::Object>(4)))
      << "in use, destroyed all the same";
}

TEST_F(PoolAndSoundHelpersTest, SoundHelpersReachTheirRequestAndChannel) {
  for (const char* name : {"Beep", "Boom", "Theme", "Slow", "Fast"}) {
    WriteClip(std::string("LoadResources/Sound/") + name + ".ast", name);
  }
  auto ship = world().CreateObject("ship");
  // An x of 7 marks the ship's place, so the sound played there can be picked out among the slots
  // below.
  ship->transform()->set_position({7, 0, 0});
  Register(ship, 5);
  lua().GetTable("_G").Set("ShipAt", ship->transform());
  CustPlayerPrefs::set_music_volume(0.8f);
  Run(R"(
    LuaUtilityFunction.PlayAudio('Sound/Beep')
    LuaUtilityFunction.PlayAudio('Sound/Boom', function(clip) Played = clip.name end)
    LuaUtilityFunction.PlayAudio('Sound/Beep', ShipAt)
    LuaUtilityFunction.PlayAudioLoop('Sound/Theme')
    LuaUtilityFunction.PlayAudioLoop2('Sound/Slow')
    LuaUtilityFunction.PlayAudioLoop3('Sound/Fast')
    LuaUtilityFunction.PlayAudioInGameObject('Sound/Boom', 1, 5, 1.5)
    LuaUtilityFunction.PlayAudioInGameObject('Sound/Boom', 1, -1, 1.5)
  )");
  ASSERT_TRUE(PumpUntil([&] { return TasksIdle(); }));
  EXPECT_EQ(Eval("Played"), "Boom");
  int slots = 0, placed = 0;
  for (const auto& slot : AudioManager::shareAudioManager()->slots()) {
    slots += slot.isUser ? 1 : 0;
    placed += slot.isUser && slot.transform->position().x == 7 ? 1 : 0;
  }
  // The three PlayAudio calls take one slot each; the loops and the sound on the ship take none.
  EXPECT_EQ(slots, 3);
  EXPECT_EQ(placed, 1) << "the positioned form";
  EXPECT_EQ(AudioManager::goLoop()->clip()->name(), "Theme");
  EXPECT_EQ(AudioManager::goLoop2()->clip()->name(), "Slow");
  EXPECT_EQ(AudioManager::goLoop3()->clip()->name(), "Fast");
  auto source = ship->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->isPlaying() && source->loop());
  EXPECT_EQ(source->pitch(), 1.5f);

  Run(R"(
    LuaUtilityFunction.StopCurrentAudioLoop2()
    LuaUtilityFunction.StopAudioInGameObject(5)
    LuaUtilityFunction.SetBgmVolume(0.5)
  )");
  EXPECT_FALSE(AudioManager::goLoop2()->isPlaying());
  // The third loop was not stopped, which shows that stopping the second leaves its neighbour
  // alone.
  EXPECT_TRUE(AudioManager::goLoop3()->isPlaying());
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(AudioManager::goLoop()->volume(), 0.5f);
  EXPECT_EQ(CustPlayerPrefs::music_volume(), 0.8f) << "the stored volume stays";

  // A number as second argument, no argument at all and one argument too many: no form of
  // PlayAudio takes these, and each gives the same message.
  for (const char* call : {"PlayAudio('Sound/Beep', 5)", "PlayAudio()", "PlayAudio('Sound/Beep', ShipAt, 1)"}) {
    EXPECT_EQ(ErrorOf(std::string("LuaUtilityFunction.") + call),
              "invalid arguments to method: LuaUtilityFunction.PlayAudio")
        << call;
  }
}

}  // namespace
