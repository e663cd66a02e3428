/*
 * Start sets its object's active state from the visibility bit at that moment, and does nothing
 * without an object.
 */
#include "client/core/prefs/quorbin_label.h"

#include "client/core/prefs/view_visibility_manager.h"
#include "engine/core/scene_object.h"

void QuorbinLabel::Start() {
  auto self = gameObject();
  if (!self) return;
  self->SetActive(ViewVisibilityManager::Instance().IsVisible_1(
      static_cast<int32_t>(ViewVisibilityManager::ViewType_1::Quorbin)));
}
