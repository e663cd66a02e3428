#pragma once
// Run-time flags of the system. Static state of the main thread; constructible so scripts can make one.

#include <cstdint>
#include <string>

#include "client/core/config/static_defaults.h"

enum class T_TABLE : int32_t { LOCAL = 0, LOCALHOST = 1 };

class BaseConfig {
 public:
  static inline bool isFirstLaunch = true;
  static inline bool dynamicLoad = false;
  static inline bool showDelay = false;
  static inline bool showGizmoz = false;
  static inline bool showWebTest = false;
  static inline bool showMillesimal = false;
  static inline T_TABLE tableType = T_TABLE::LOCAL;
  static inline std::string defaultFont = "Arial_prepare";
  // Guards verbose diagnostic output everywhere.
  static inline bool debugOutPut = false;
  static inline bool is64BitDevice = false;
  static inline bool firstOpenLoginView = true;
  static inline bool useHuaFei = false;
  static inline bool splitResources = false;
  static inline bool pathBlur = false;
  static inline bool guidebug = false;

  static void ResetStatics();

 private:
  static const hx::StaticDefaults defaults_;
};
