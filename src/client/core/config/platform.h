#pragma once
// The chosen login server and the device model, shown by the debug console.

#include <cstdint>
#include <string>

class Platform {
 public:
  static inline std::string PlatformIp;
  static inline int32_t PlatformPort = 0;
  static inline std::string DeviceRecord;

  static void ResetStatics() {
    PlatformIp.clear();
    PlatformPort = 0;
    DeviceRecord.clear();
  }
};
