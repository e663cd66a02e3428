#pragma once
// The configuration reply of the platform API: a JSON object whose "data" carries the version, the
// update and app URLs, the login servers, the flags and the visibility words, enciphered as DES text.

#include <string>

#include <nlohmann/json.hpp>

#include "client/core/config/build_settings.h"
#include "demo_config.h"

namespace demo {

class ConfigurationReply {
 public:
  // `loginServer` is "host:port" of the demo's login server.
  static nlohmann::ordered_json Document(const DemoConfig& config, const hx::BuildSettings& settings,
                                         const std::string& loginServer);
  // The body as sent: Document enciphered with the settings' string key.
  static std::string Body(const DemoConfig& config, const hx::BuildSettings& settings, const std::string& loginServer);

  // Visibility words: bit 37 of word 0 turns the error upload on, bit 30 of word 1 the funnel upload.
  static constexpr int64_t kWord0 = int64_t{1} << 37;
  static constexpr int64_t kWord1 = int64_t{1} << 30;
};

}  // namespace demo
