#pragma once
// Typed access to the values kept in the engine's preference store (the current world's), with the
// device memory figures. Main thread. Every write is saved at once, so a value survives a crash or the
// restart that follows an update.

#include <cstdint>
#include <functional>
#include <string>

#include "client/core/config/static_defaults.h"

class CustPlayerPrefs {
 public:
  // Kept stored values; -1: not read yet.
  static inline int32_t _isFirstLaunch = -1;
  static inline int32_t _isInstalling = -1;
  static inline int32_t _music = -1;
  static inline int32_t _effect = -1;
  static inline float _music_volume = -1.0f;
  static inline float _effect_volume = -1.0f;
  static inline int64_t MemorySize = 0;
  static inline bool isLowMemoryDevice = false;
  static inline int64_t UserLostAnalysisOpID = -1;

  // Stored inverted: 0 for true, 1 for false; an absent key reads true. Kept after the first read.
  static bool isFirstLaunch();
  static void set_isFirstLaunch(bool value);
  static bool isInstalling();
  static void set_isInstalling(bool value);
  // The same inversion, read and written on every access.
  static bool isFirstLogin();
  static void set_isFirstLogin(bool value);

  // Stored as decimal text; 0 when absent or empty. A text that is no number throws std::invalid_argument.
  static int32_t LastDownApkVersion();
  static void set_LastDownApkVersion(int32_t value);

  // 1 on, 0 off; absent reads on.
  static bool music();
  static void set_music(bool value);
  static bool effect();
  static void set_effect(bool value);
  // Absent reads 0.7.
  static float music_volume();
  static void set_music_volume(float value);
  static float effect_volume();
  static void set_effect_volume(float value);

  static bool NoLoginMsg();
  static void set_NoLoginMsg(bool value);
  static int32_t PlatformTypeUndealed();
  static void set_PlatformTypeUndealed(int32_t value);

  // The installation's random GUID (8-4-4-4-12 lower-case hex), made and stored when absent or empty.
  static std::string GetGlobalGuidString();

  // The device services' launch count (CS.DeviceInterface.getLaunchCount), installed by the system's
  // wiring: the device services live in a subsystem above the foundation.
  static inline std::function<int64_t()> getLaunchCount;
  // The native launch count, asked once on the first call and kept (0 without the device services).
  static int64_t GetUserLostAnalysisOpID();

  static void ResetStatics();

 private:
  static const hx::StaticDefaults defaults_;
};
