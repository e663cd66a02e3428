/*
 * Keeps a weak static pointer to the window that awoke last, wires the close button in Start and
 * spreads the window's layer over its active children.
 */
#include "client/ui/messages/popup_scroll_label_window.h"

#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/world.h"
#include "widgets/controls/button.h"
#include "widgets/text/label.h"

void PopupScrollLabelWindow::Awake() {
  CachedWenkBehaviour::Awake();
  m_instance = SharedAs<PopupScrollLabelWindow>();
}

void PopupScrollLabelWindow::Start() {
  if (BtnClose) {
    // The button stores this handler, so a weak pointer keeps it from holding the window alive.
    std::weak_ptr<PopupScrollLabelWindow> self = SharedAs<PopupScrollLabelWindow>();
    widgets::Add(BtnClose->onClick, [self] {
      if (auto window = self.lock(); window && engine::Alive(window)) window->OnCloseClicked(nullptr);
    });
  }
  auto object = gameObject();
  const int32_t layer = engine::World::Current().layers().NameToLayer("GalleryCell");
  if (layer >= 0) object->set_layer(layer);
  TemplatePlugins::Utility::SceneHelperFunc::SynchLayer2Child(object);
}

void PopupScrollLabelWindow::UpdateView(const std::string& title, const std::string& content) {
  if (LbTitle) LbTitle->set_text(title);
  if (LbContent) LbContent->set_text(content);
}

void PopupScrollLabelWindow::OnCloseClicked(const std::shared_ptr<engine::SceneObject>& /*go*/) {
  engine::World::Current().Destroy(gameObject());
}

void PopupScrollLabelWindow::OnDestroy() {
  // A newer window may have taken m_instance in its own Awake; then the older one's destruction
  // must not clear it.
  if (m_instance.lock().get() == this) m_instance.reset();
}
