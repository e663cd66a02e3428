#pragma once
// The launch screen: shown as soon as the first shader bundle is loaded, it puts the background picture
// "launchbackground.jpg" on its full-screen texture, loads the shader list, hides the host's splash two
// frames after it starts, and then runs its finishing action (the entry's running state). Main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/component.h"

namespace engine {
class AssetBundle;
class SceneObject;
class Texture2D;
}  // namespace engine

namespace widgets {
class TextureWidget;
}

class LaunchView final : public engine::WenkBehaviour {
 public:
  enum class Type : int32_t { SDK = 0, Company = 1 };
  static inline const std::string kBundle = "loadresources/dynamic/launch/launchviewsdk";
  static inline const std::string kBackground = "launchbackground.jpg";

  const char* TypeName() const override { return "LaunchView"; }

  // Set in the screen's template.
  std::shared_ptr<widgets::TextureWidget> TxBack;
  std::shared_ptr<engine::SceneObject> NdFront;
  Type type = Type::SDK;
  std::function<void()> actionNext;

  // Throws std::runtime_error when the bundle or its template is missing.
  static void Open(std::function<void()> next);
  // Nothing when no launch screen is open.
  static void Close();
  static void ResetStatics();

  static inline std::shared_ptr<LaunchView> view;
  static inline std::shared_ptr<engine::AssetBundle> assetbundleView;
  static inline std::shared_ptr<engine::Texture2D> texBackground;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static void LoadLauchView(std::function<void()> next);
  void OnFinished();
};
