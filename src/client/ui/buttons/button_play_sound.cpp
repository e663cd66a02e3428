/*
 * Start works out one path from the button type and stores it; the press or the click, whichever
 * playType names, then hands that path to the shared player as a coroutine.
 */
#include "client/ui/buttons/button_play_sound.h"

#include "client/core/common_variable.h"
#include "client/core/versions/commons.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/ui/sound/audio_play.h"

ButtonPlaySound::ButtonPlaySound() : soundPath(CommonVariable::UISound) {}

void ButtonPlaySound::Start() {
  // From the fixed folder, not the field: a copy of a started button carries the played path in the field.
  std::string path;
  switch (buttonType) {
    case ButtonType::OpenButton: path = kEffectFolder + kOpenSound; break;
    case ButtonType::CloseButton: path = kEffectFolder + kCloseSound; break;
    case ButtonType::Custom: path = audioRes; break;
  }
  // The folder goes in front of the complete path, custom ones included: an open button gives
  // TURVO/GAudios/YinXiao/button_ty_kai_qjv.
  if (DataForKesp::IsQJV) path = kAlternateFolder + path + kAlternateSuffix;
  yinXiaoSoundPath = std::move(path);
}

void ButtonPlaySound::OnPress(bool isPressed) {
  if (isPressed && playType == PlayType::OnPressDown) Play();
}

void ButtonPlaySound::OnClick() {
  if (playType == PlayType::OnClick) Play();
}

void ButtonPlaySound::Play() const {
  Commons::StartCoroutine(TemplatePlugins::AudioMgr::AudioPlay::shareAudioPlay()->PlayAudio(yinXiaoSoundPath));
}
