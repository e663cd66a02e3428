#pragma once
// Values the scripts write and the native side reads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/log/debug_info_str.h"
#include "client/core/config/static_defaults.h"

class DataForKesp {
 public:
  static inline bool IsInGame = false;
  static inline bool IsInHall = false;
  static inline bool IsQJV = false;
  static inline int32_t UserID = 0;
  static inline int32_t GameID = 0;
  static inline int32_t UnlockCannonMultiple = 0;
  static inline bool canPlayCameraAnimation = false;

  // No storage of their own: the debug console's record holds the last purchase request and answer.
  static const std::optional<std::string>& purchasePostData() { return DebugInfoStr::purchasePostData; }
  static void set_purchasePostData(std::optional<std::string> value) { DebugInfoStr::purchasePostData = std::move(value); }
  static const std::optional<std::string>& purchaseCallBackInfo() { return DebugInfoStr::purchaseCallBackInfo; }
  static void set_purchaseCallBackInfo(std::optional<std::string> value) {
    DebugInfoStr::purchaseCallBackInfo = std::move(value);
  }

  static void ResetStatics();

 private:
  static const hx::StaticDefaults defaults_;
};

// A byte array handed to a script function.
class LuaByteDataBuffer {
 public:
  std::shared_ptr<std::vector<uint8_t>> buffer;
};
