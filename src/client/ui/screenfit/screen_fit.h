#pragma once
// Components that adapt UI templates to the device's screen (measures in screen_measure.h): a widget sized
// to the screen in five ways, a transform scaled so a widget covers the screen (again at every resize), a
// sliced backdrop covering the screen with a margin, and the notch fit that widens a widget's anchors.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "widgets/core/listener_list.h"

namespace engine {
class Transform;
}

namespace widgets {
class Widget;
}

// At start: sizes the widget on its object to the screen.
class UIWidgetScale final : public engine::WenkBehaviour {
 public:
  enum class E_SCALE_TYPE : int32_t { SCALETOFILL = 0, CROPPED = 1, LETTERBOX = 2, FILLWIDTH = 3, FILLHEIGHT = 4 };

  const char* TypeName() const override { return "UIWidgetScale"; }
  E_SCALE_TYPE ScaleType = E_SCALE_TYPE::SCALETOFILL;

 protected:
  void Start() override;
};

// At creation and after every screen resize: scales its own transform so `targetWidget` covers the screen.
class UIWidgetScale3 final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "UIWidgetScale3"; }
  std::shared_ptr<widgets::Widget> targetWidget;
  std::shared_ptr<engine::Transform> mTransform;

  void Resize();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  widgets::ListenerList<>::Id listener_ = 0;
};

// At start: the sprite on its object covers the screen with 50 units to spare, sliced with its centre.
class FullScreenSprite final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "FullScreenSprite"; }

 protected:
  void Start() override;
};

// At creation, on a notched screen: adds `left` and `right` to the widget's left and right anchor offsets.
class IphoneXFit final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "IphoneXFit"; }
  int32_t left = 0;
  int32_t right = 0;
  std::shared_ptr<widgets::Widget> uiWidget;

 protected:
  void Awake() override;
};
