/*
 * Presses and releases buttons on virtual frames and checks which clip was asked for and at which
 * pointer moment. The fixture writes clips whose names equal their paths; each case then builds a
 * button, lets one frame settle the path, and presses and releases it. Play events pile up in the
 * audio manager's sources, so a case compares its counts with the number found at its start.
 */
#include "client/ui/buttons/button_play_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/scripting/records/data_for_kesp.h"
#include "client/ui/buttons/buttons_test_env.h"
#include "client/ui/sound/audio_manager.h"

namespace {

using Button = ButtonPlaySound::ButtonType;
using Play = ButtonPlaySound::PlayType;
using TemplatePlugins::AudioMgr::AudioManager;

class ButtonPlaySoundTest : public hx::testing::ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    // Each clip is named after its path, so what plays tells which path was asked for.
    for (const char* path : {"GAudios/YinXiao/button_ty_kai", "GAudios/YinXiao/button_ty_guan", "Sound/coin",
                             "TURVO/GAudios/YinXiao/button_ty_guan_qjv", "TURVO/Sound/coin_qjv"}) {
      WriteClip(std::string("LoadResources/") + path + ".ast", path);
    }
  }
  // The clips the one-shot sources were asked to play, in order.
  static std::vector<std::string> Played() {
    // The events are met source by source here, so each play is kept with its time until the list
    // has been put in time order.
    std::vector<std::pair<double, std::string>> plays;
    for (const auto& slot : AudioManager::shareAudioManager()->slots()) {
      if (!slot.source) continue;
      for (const auto& event : slot.source->events()) {
        if (event.kind == engine::AudioEvent::Kind::Play) plays.emplace_back(event.realtime, event.clip->name());
      }
    }
    // Plays with equal times keep their slot order.
    std::stable_sort(plays.begin(), plays.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (auto& play : plays) names.push_back(std::move(play.second));
    return names;
  }
  // Waits for the request's load, which finishes on a bundle thread.
  void WaitForPlays(size_t count) {
    // The two extra frames give a surplus sound the chance to show up, which waiting for the
    // minimum count alone would miss.
    PumpUntil([&] { return Played().size() >= count; });
    world().RunFrames(2);
  }
};

TEST_F(ButtonPlaySoundTest, TheButtonsKindPicksThePathAndItsPlayTypePicksTheMoment) {
  struct Case {
    Button buttonType;
    Play playType;
    bool alternateEdition;
    const char* played;
  };
  const std::vector<Case> cases = {
      {Button::OpenButton, Play::OnPressDown, false, "GAudios/YinXiao/button_ty_kai"},
      {Button::CloseButton, Play::OnClick, false, "GAudios/YinXiao/button_ty_guan"},
      {Button::Custom, Play::OnPressDown, false, "Sound/coin"},
      {Button::CloseButton, Play::OnPressDown, true, "TURVO/GAudios/YinXiao/button_ty_guan_qjv"},
      {Button::Custom, Play::OnClick, true, "TURVO/Sound/coin_qjv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.played);
    // Set before the step below, in which the path is made up. With the flag on, Sound/coin
    // becomes TURVO/Sound/coin_qjv.
    DataForKesp::IsQJV = c.alternateEdition;
    auto object = MakeButton("Sound");
    auto sound = object->AddComponent<ButtonPlaySound>();
    sound->buttonType = c.buttonType;
    sound->playType = c.playType;
    sound->audioRes = "Sound/coin";
    world().Step();
    EXPECT_EQ(sound->yinXiaoSoundPath, c.played);
    const size_t before = Played().size();
    Press({});
    if (c.playType == Play::OnPressDown) {
      WaitForPlays(before + 1);
      EXPECT_EQ(Played().size(), before + 1) << "one sound on the press";
    } else {
      // An absence can't be waited for, so a fixed number of frames passes before the count is
      // checked.
      world().RunFrames(4);
      EXPECT_EQ(Played().size(), before) << "nothing on the press";
    }
    Release();
    // After an OnPressDown case the count is already reached and this wait is short; the frames
    // after it would then catch a second sound from the release.
    WaitForPlays(before + 1);
    world().RunFrames(4);
    ASSERT_EQ(Played().size(), before + 1) << "one sound per click, at the press or at the click";
    EXPECT_EQ(Played().back(), c.played);
    world().DestroyImmediate(object);
  }
}

TEST_F(ButtonPlaySoundTest, FolderSettingsStartAtTheGamesFolders) {
  // No frame runs in this test, so yinXiaoSoundPath still holds its folder and not the full clip
  // path that the case table sees after a step.
  auto sound = MakeButton("Sound")->AddComponent<ButtonPlaySound>();
  EXPECT_EQ(sound->soundPath, "GAudios/Ui/");
  EXPECT_EQ(sound->BgmSoundPath, "GAudios/Bgm/");
  EXPECT_EQ(sound->PeiYinSoundPath, "GAudios/PeiYin/");
  EXPECT_EQ(sound->yinXiaoSoundPath, "GAudios/YinXiao/");
  EXPECT_EQ(sound->playType, Play::OnPressDown);
  EXPECT_EQ(sound->buttonType, Button::OpenButton);
}

}  // namespace
