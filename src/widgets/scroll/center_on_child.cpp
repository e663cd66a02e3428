/*
 * Keeps a scroll view resting on one of this object's children. Start hooks the end of a drag,
 * Recenter then picks the active child nearest to the middle of the clip region, and CenterOn
 * springs the panel until that child is there. Without a scroll view among the ancestors nothing
 * happens.
 */
#include "widgets/scroll/center_on_child.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/matrix4x4.h"
#include "widgets/core/panel.h"
#include "widgets/scroll/scroll_view.h"
#include "widgets/scroll/spring_panel.h"

namespace widgets {
namespace {

std::shared_ptr<ScrollView> ScrollViewAbove(const engine::SceneObject& object) {
  for (auto node = object.parent(); node; node = node->parent()) {
    if (auto sv = node->GetComponent<ScrollView>()) return sv;
  }
  return nullptr;
}

}  // namespace

void CenterOnChild::Start() {
  auto sv = ScrollViewAbove(*gameObject());
  if (!sv) return;
  // A weak pointer, so the scroll view's callback does not keep this component alive; the handler
  // checks that it still exists and is enabled.
  auto self = std::weak_ptr<CenterOnChild>(SharedAs<CenterOnChild>());
  // The earlier handler is chained, not replaced, and runs first.
  auto previous = sv->onDragFinished;
  sv->onDragFinished = [self, previous] {
    if (previous) previous();
    if (auto c = self.lock(); engine::Alive(c) && c->enabled()) c->Recenter();
  };
}

void CenterOnChild::Recenter() {
  auto sv = ScrollViewAbove(*gameObject());
  Panel* panel = sv ? sv->panel() : nullptr;
  if (panel == nullptr) return;
  const ClipRegion c = panel->finalClipRegion();
  const engine::Vector3 center = engine::LocalToWorld(*panel->cachedTransform()).MultiplyPoint({c.x, c.y, 0});
  std::shared_ptr<engine::Transform> nearest;
  float best = 0;
  for (const auto& child : gameObject()->children()) {
    if (!child->activeInHierarchy()) continue;
    const engine::Vector3 d = child->transform()->position() - center;
    // Squared distance is enough for comparing and saves a root. On a tie the earlier child wins.
    const float distance = engine::Vector3::Dot(d, d);
    if (!nearest || distance < best) {
      nearest = child->transform();
      best = distance;
    }
  }
  if (nearest) CenterOn(nearest);
}

void CenterOnChild::CenterOn(const std::shared_ptr<engine::Transform>& target) {
  auto sv = ScrollViewAbove(*gameObject());
  Panel* panel = sv ? sv->panel() : nullptr;
  if (panel == nullptr || !target) return;
  const ClipRegion c = panel->finalClipRegion();
  const engine::Vector3 inPanel = engine::LocalToWorld(*panel->cachedTransform()).InverseAffine().MultiplyPoint(target->position());
  // The panel moves opposite to the child: with the clip centre at 0 and the child at x 120, the
  // offset is -120. The axis the view does not scroll along is zeroed below.
  engine::Vector3 offset{c.x - inPanel.x, c.y - inPanel.y, 0};
  if (sv->movement == ScrollView::Movement::Horizontal) offset.y = 0;
  if (sv->movement == ScrollView::Movement::Vertical) offset.x = 0;
  SpringPanel::Begin(panel->gameObject(), panel->cachedTransform()->localPosition() + offset, springStrength);
  // Recorded and reported as the spring starts, not when the panel arrives.
  centered_ = target->gameObject();
  if (onCenter) onCenter(target->gameObject());
}

}  // namespace widgets
