#pragma once
// The install and login-view tracking requests to the statistics host: one GET each, checked by a digest
// of the channel, the client kind, the device id and the tracking salt that the statistics server knows
// too. Sent once per installation; the answer is only logged with verbose output, never retried.

#include <cstdint>
#include <string>

#include "engine/tasks/task.h"

class TrackingRequest {
 public:
  enum class Method { Installed, InLoginView };

  // "installtrack" or "reachlogintrack".
  static const char* MethodWord(Method method);
  // 32 upper-case hex digits: the MD5 of "channel_kind_device" followed directly by the salt.
  static std::string CheckValue(uint32_t channel, uint32_t clientKind, const std::string& deviceId,
                                const std::string& salt);
  // The statistics base URL and "gametrack?method=…"; the device id goes in unescaped (it is hex digits).
  static std::string Url(Method method, uint32_t channel, uint32_t clientKind, const std::string& deviceId,
                         const std::string& check);

  // The task: builds the check value with the salt of the build settings, sends the GET, logs the answer.
  static engine::Task Send(Method method, uint32_t channel, uint32_t clientKind, std::string deviceId);

 private:
  static const char* LogName(Method method);
};
