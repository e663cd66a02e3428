#pragma once
// What the device reports about itself. The id is per installation: made once from the system's random
// source, kept in the persistent folder and read back on every later start.
// The id is safe to read from any thread; the settable values are set on the main thread during set-up.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

class SystemInfo {
 public:
  static constexpr const char* kDeviceIdFileName = "device_id";

  explicit SystemInfo(std::filesystem::path persistentFolder);

  // 32 lower-case hexadecimal digits (128 random bits). Made on first use; when it cannot be stored the
  // failure is logged and the id lives for this run only.
  std::string deviceUniqueIdentifier() const;

  const std::string& deviceModel() const { return deviceModel_; }
  void set_deviceModel(std::string model) { deviceModel_ = std::move(model); }

  // Megabytes.
  int32_t systemMemorySize() const { return systemMemorySize_; }
  void set_systemMemorySize(int32_t megabytes) { systemMemorySize_ = megabytes; }
  int32_t graphicsMemorySize() const { return graphicsMemorySize_; }
  void set_graphicsMemorySize(int32_t megabytes) { graphicsMemorySize_ = megabytes; }

  const std::string& operatingSystem() const { return operatingSystem_; }
  void set_operatingSystem(std::string text) { operatingSystem_ = std::move(text); }

  // Seconds the machine had been running when the world was made (the boot-time clock); the system's
  // uptime is this plus the world's real time since start, so a test sets the one and steps the other.
  double systemUptimeAtStart() const { return systemUptimeAtStart_; }
  void set_systemUptimeAtStart(double seconds) { systemUptimeAtStart_ = seconds; }

 private:
  std::filesystem::path persistentFolder_;
  mutable std::mutex idMutex_;
  mutable std::optional<std::string> deviceId_;
  std::string deviceModel_;
  int32_t systemMemorySize_;
  int32_t graphicsMemorySize_ = 1024;  // a modest desktop card; there is none to ask headless
  std::string operatingSystem_;
  double systemUptimeAtStart_;
};

// Seconds since the machine started (CLOCK_BOOTTIME, which counts suspended time too).
double ReadSystemUptimeSeconds();

// MemTotal of /proc/meminfo in megabytes; the physical page count when that file cannot be read.
int32_t ReadSystemMemoryMegabytes();

// What the process holds of the machine's memory, from /proc/self/statm. Reserved is the resident set
// (mapped-but-untouched address space costs nothing, so it is not counted); used is its private part
// (resident minus shared file pages: heap, stacks, data), never more than reserved. Any thread.
struct ProcessMemory {
  int64_t reservedBytes = 0;
  int64_t usedBytes = 0;
};
// Zeros when the file cannot be read.
ProcessMemory ReadProcessMemory();

}  // namespace engine
