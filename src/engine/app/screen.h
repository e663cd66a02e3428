#pragma once
// The simulated screen: size and density as the player or a test sets them, orientation with its
// autorotation permissions, the sleep timeout and the full-screen flag. Main thread.

#include <cstdint>

namespace engine {

// The engine's numbering.
enum class ScreenOrientation : int32_t {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
  Landscape = LandscapeLeft,
};

struct SleepTimeout {
  static constexpr int32_t NeverSleep = -1;
  static constexpr int32_t SystemSetting = -2;
};

class Screen {
 public:
  // Sizes and density must not be negative (0 dpi means "unknown", as the engine reports it);
  // a negative value throws std::invalid_argument and leaves the screen as it was.
  int32_t width() const { return width_; }
  void set_width(int32_t pixels);
  int32_t height() const { return height_; }
  void set_height(int32_t pixels);
  float dpi() const { return dpi_; }
  void set_dpi(float dotsPerInch);

  ScreenOrientation orientation() const { return orientation_; }
  void set_orientation(ScreenOrientation orientation) { orientation_ = orientation; }
  bool autorotateToPortrait() const { return autorotateToPortrait_; }
  void set_autorotateToPortrait(bool allowed) { autorotateToPortrait_ = allowed; }
  bool autorotateToPortraitUpsideDown() const { return autorotateToPortraitUpsideDown_; }
  void set_autorotateToPortraitUpsideDown(bool allowed) { autorotateToPortraitUpsideDown_ = allowed; }
  bool autorotateToLandscapeLeft() const { return autorotateToLandscapeLeft_; }
  void set_autorotateToLandscapeLeft(bool allowed) { autorotateToLandscapeLeft_ = allowed; }
  bool autorotateToLandscapeRight() const { return autorotateToLandscapeRight_; }
  void set_autorotateToLandscapeRight(bool allowed) { autorotateToLandscapeRight_ = allowed; }

  // Seconds, or one of the SleepTimeout constants.
  int32_t sleepTimeout() const { return sleepTimeout_; }
  void set_sleepTimeout(int32_t timeout) { sleepTimeout_ = timeout; }

  bool fullScreen() const { return fullScreen_; }
  void set_fullScreen(bool fullScreen) { fullScreen_ = fullScreen; }

 private:
  int32_t width_ = 1280;
  int32_t height_ = 720;
  float dpi_ = 96.0f;
  ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
  bool autorotateToPortrait_ = true;
  bool autorotateToPortraitUpsideDown_ = true;
  bool autorotateToLandscapeLeft_ = true;
  bool autorotateToLandscapeRight_ = true;
  int32_t sleepTimeout_ = SleepTimeout::SystemSetting;
  bool fullScreen_ = false;
};

}  // namespace engine
