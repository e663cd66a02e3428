#pragma once
// The top of a UI: its design (manual) size and the scale that fits that design into the screen. A screen
// pixel is k = max(manualWidth / screen width, manualHeight / screen height) UI units
// (`pixelSizeAdjustment()`), so the whole design is always visible.
// The root's transform is scaled so that the screen's height spans two world units, which an orthographic
// UI camera of size 1 at the root sees exactly.
//
// The screen-resize event is raised once per change of the screen size, before anchors follow it.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "widgets/core/listener_list.h"

namespace widgets {

class Root final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "GlivRoot"; }

  int32_t manualWidth = 1280;
  int32_t manualHeight = 720;

  // Screen pixels to UI units (k above); 1 without a world.
  float pixelSizeAdjustment() const;
  float activeWidth() const;
  float activeHeight() const;
  // The screen's rectangle in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<engine::Vector3, 4> screenCorners() const;
  // Sets the transform's scale for the current screen (only when it differs).
  void UpdateScale();

  // Enabled roots, oldest first.
  static const std::vector<Root*>& list();
  static ListenerList<>& onScreenResize();
  // Raises the resize event when the current world's screen size differs from the last one seen.
  static void CheckScreenSize();
  static void ResetStatics();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace widgets
