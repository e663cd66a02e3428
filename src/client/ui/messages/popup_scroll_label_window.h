#pragma once
// A window from a screen template with a title, a text in a scroll view and a close button; it puts itself
// on the layer "GalleryCell" and closes (destroys its object) on the button. The live window is Instance().

#include <memory>
#include <string>

#include "client/core/scheduler/cached_wenk_behaviour.h"

namespace widgets {
class Button;
class Label;
class ScrollView;
}  // namespace widgets

class PopupScrollLabelWindow final : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override { return "PopupScrollLabelWindow"; }

  // Set by the screen that holds the window; the window does not use ScrollView itself.
  std::shared_ptr<widgets::ScrollView> ScrollView;
  std::shared_ptr<widgets::Label> LbTitle;
  std::shared_ptr<widgets::Label> LbContent;
  std::shared_ptr<widgets::Button> BtnClose;

  static std::shared_ptr<PopupScrollLabelWindow> Instance() { return m_instance.lock(); }
  static void ResetStatics() { m_instance.reset(); }

  void UpdateView(const std::string& title, const std::string& content);
  // The clicked object is not looked at.
  void OnCloseClicked(const std::shared_ptr<engine::SceneObject>& go);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline std::weak_ptr<PopupScrollLabelWindow> m_instance;
};
