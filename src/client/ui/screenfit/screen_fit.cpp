/*
 * Sizes widgets, sprites and one transform from a ScreenMeasure taken at the moment of use, and
 * leaves them alone when there is no measure or no widget. UIWidgetScale and FullScreenSprite do
 * so once, in Start; UIWidgetScale3 also listens for resizes from Awake until OnDestroy.
 * IphoneXFit needs no measure and only shifts anchors.
 */
#include "client/ui/screenfit/screen_fit.h"

#include <algorithm>

#include "client/ui/scene/scene_helper_func.h"
#include "client/ui/screenfit/screen_measure.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "widgets/core/root.h"
#include "widgets/core/widget.h"
#include "widgets/sprites/sprite.h"

namespace {

using Trunc = decltype(&ScreenMeasure::Trunc);
constexpr Trunc T = &ScreenMeasure::Trunc;

void WidthFirst(widgets::Widget& w, const ScreenMeasure& m) {
  w.set_width(T(m.k * m.Sw));
  // Uses the width already cut to a whole number, so the width must be set first.
  w.set_height(T(m.mH / m.mW * static_cast<float>(w.width())));
}

void HeightFirst(widgets::Widget& w, const ScreenMeasure& m) {
  w.set_height(T(m.k * m.Sh));
  w.set_width(T(m.mW / m.mH * static_cast<float>(w.height())));
}

}  // namespace

void UIWidgetScale::Start() {
  const auto m = ScreenMeasure::Current();
  auto widget = gameObject()->GetComponent<widgets::Widget>();
  if (!m || !widget) return;
  // A ratio kept from the template could let one size setter change the other side.
  widget->set_keepAspectRatio(widgets::AspectRatioSource::Free);
  switch (ScaleType) {
    case E_SCALE_TYPE::SCALETOFILL:
      widget->set_width(T(m->k * m->Sw) + 10);
      widget->set_height(T(m->k * m->Sh) + 10);
      break;
    case E_SCALE_TYPE::CROPPED:
      // a < b means the screen is wider in proportion than the design. Filling the width then
      // makes the height overflow: 1560 wide gives 877 high where 720 are visible.
      if (m->a < m->b) WidthFirst(*widget, *m);
      else HeightFirst(*widget, *m);
      break;
    case E_SCALE_TYPE::LETTERBOX:
      // The opposite test fills the tighter side, so the whole design fits and the other side
      // falls short.
      if (m->a > m->b) WidthFirst(*widget, *m);
      else HeightFirst(*widget, *m);
      break;
    case E_SCALE_TYPE::FILLWIDTH:
      // The widget now derives its height from its width by its own ratio, so only the width is
      // set.
      widget->set_keepAspectRatio(widgets::AspectRatioSource::BasedOnWidth);
      widget->set_width(T(m->k * m->Sw) + 10);
      break;
    case E_SCALE_TYPE::FILLHEIGHT:
      widget->set_keepAspectRatio(widgets::AspectRatioSource::BasedOnHeight);
      widget->set_height(T(m->k * m->Sh));
      break;
  }
}

void UIWidgetScale3::Awake() {
  mTransform = transform();
  // The listener list is static and outlives this component; a shared pointer in it would keep the
  // component alive.
  std::weak_ptr<UIWidgetScale3> self = SharedAs<UIWidgetScale3>();
  listener_ = widgets::Root::onScreenResize().Add([self] {
    if (auto c = self.lock(); c && engine::Alive(c)) c->Resize();
  });
  Resize();
}

void UIWidgetScale3::OnDestroy() { widgets::Root::onScreenResize().Remove(listener_); }

void UIWidgetScale3::Resize() {
  const auto m = ScreenMeasure::Current();
  if (!m || !engine::Alive(targetWidget) || !mTransform) return;
  const float w = static_cast<float>(targetWidget->width());
  const float h = static_cast<float>(targetWidget->height());
  // A target without size would mean a division by zero below.
  if (w <= 0 || h <= 0) return;
  // The side on which the target is proportionally short decides, with 2 units to spare. A 1280 x
  // 720 target on 2340 x 1080 has 1.78 < 2.17, so the width decides: max(1562, 1282) / 1280 =
  // 1.22. The target's size excludes scale, so repeated calls do not compound.
  const float s = w / h < m->Sw / m->Sh ? std::max(m->mH / m->Sh * m->Sw + 2, m->mW + 2) / w
                                        : std::max(m->mW / m->Sw * m->Sh + 2, m->mH + 2) / h;
  mTransform->set_localScale({s, s, s});
}

void FullScreenSprite::Start() {
  const auto m = ScreenMeasure::Current();
  auto sprite = gameObject()->GetComponent<widgets::Sprite>();
  if (!m || !sprite) return;
  sprite->set_width(T(m->k * m->Sw) + 50);
  sprite->set_height(T(m->k * m->Sh) + 50);
  sprite->set_type(widgets::BasicSprite::Type::Sliced);
  // A sliced sprite without its centre would draw only the border.
  sprite->set_fillCenter(true);
}

void IphoneXFit::Awake() {
  uiWidget = gameObject()->GetComponent<widgets::Widget>();
  if (!uiWidget || !TemplatePlugins::Utility::SceneHelperFunc::isIphoneX()) return;
  // Added to the template's offsets, not put in their place, so running this twice would shift the
  // edges twice.
  uiWidget->leftAnchor.absolute += left;
  uiWidget->rightAnchor.absolute += right;
}
