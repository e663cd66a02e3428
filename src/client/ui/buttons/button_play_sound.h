#pragma once
// Plays a button's sound through the shared sound requests: the open or close click of the effect folder,
// or a custom path, on press or on click. Whether it is heard is the request's switches' business.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "widgets/input/input_handler.h"

class ButtonPlaySound final : public engine::WenkBehaviour, public widgets::InputHandler {
 public:
  enum class ButtonType : int32_t { OpenButton = 0, CloseButton = 1, Custom = 2 };
  enum class PlayType : int32_t { OnClick = 0, OnPressDown = 1 };

  static inline const std::string kEffectFolder = "GAudios/YinXiao/";
  static inline const std::string kOpenSound = "button_ty_kai";
  static inline const std::string kCloseSound = "button_ty_guan";
  // The alternate edition's sounds: its folder in front, its suffix behind.
  static inline const std::string kAlternateFolder = "TURVO/";
  static inline const std::string kAlternateSuffix = "_qjv";

  ButtonPlaySound();
  const char* TypeName() const override { return "ButtonPlaySound"; }

  // The sound path of a custom button.
  std::string audioRes;
  PlayType playType = PlayType::OnPressDown;
  ButtonType buttonType = ButtonType::OpenButton;
  // Folder settings the playing does not use.
  std::string soundPath;
  std::string BgmSoundPath = "GAudios/Bgm/";
  std::string PeiYinSoundPath = "GAudios/PeiYin/";
  // The effect folder at creation; the path that is played after start.
  std::string yinXiaoSoundPath = kEffectFolder;

  void OnPress(bool isPressed) override;
  void OnClick() override;

 protected:
  void Start() override;

 private:
  void Play() const;
};
