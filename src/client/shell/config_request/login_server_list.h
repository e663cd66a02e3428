#pragma once
// One login-server list of the configuration reply ("host:port" entries) with its chosen index, and the
// version rule that picks between the main and the second list.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LoginServerList {
 public:
  using Entries = std::shared_ptr<std::vector<std::string>>;
  static constexpr int32_t kNoPort = 65535;

  // The chosen entry's text before its first ":"; `fallback` for an absent list or an index outside it.
  static std::string Host(const Entries& list, int32_t index, const std::string& fallback);
  // The text between the entry's first and second ":" as a decimal; kNoPort for an absent list or an index
  // outside it. Throws std::runtime_error for an entry without a port or a port that is no number.
  static int32_t Port(const Entries& list, int32_t index);
  // The next index, from the last entry back to the first; an absent list keeps its index.
  static int32_t Next(const Entries& list, int32_t index);

  // The server runs an older version than the client: major × 1000 + minor × 10 + patch of each (the
  // fourth part ignored; a missing or unreadable version counts 0.0.0).
  static bool ServerIsOlder(const std::optional<std::string>& serverVersion, const std::string& clientVersion);
};
