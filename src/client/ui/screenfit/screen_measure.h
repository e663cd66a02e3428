#pragma once
// The measures the screen-fit components share: the UI root's design size (mW × mH), the screen in pixels
// (Sw × Sh), a = mW / Sw, b = mH / Sh and k = max(a, b); k × Sw by k × Sh is the screen in UI units.

#include <cstdint>
#include <optional>

struct ScreenMeasure {
  float mW = 0, mH = 0, Sw = 0, Sh = 0, a = 0, b = 0, k = 0;

  // None without GameConst's UI root (or with a screen of no size).
  static std::optional<ScreenMeasure> Current();
  // Cut toward zero, as widget sizes are whole numbers; values beyond the range are clamped.
  static int32_t Trunc(float value);
};
