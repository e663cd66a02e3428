/*
 * Looks up the chosen entry of a login-server list and cuts host and port out of its text, steps
 * the index round the list, and compares versions as single numbers. Nothing is kept between
 * calls: the caller owns both list and index.
 */
#include "client/shell/config_request/login_server_list.h"

#include <stdexcept>

#include "client/core/versions/version_numbers.h"
#include "engine/text/decimal.h"

namespace {

// The pointer leads into the list itself, so it is good only while the list stays unchanged.
const std::string* EntryAt(const LoginServerList::Entries& list, int32_t index) {
  if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return nullptr;
  return &(*list)[static_cast<size_t>(index)];
}

// "1.02.3.0045" counts 1000 + 20 + 3 = 1023.
int64_t CountOf(const std::string& version) {
  int32_t major = 0, minor = 0, patch = 0, build = 0;
  if (!CommonVariableVersions::GetVersion(version, major, minor, patch, build)) major = minor = patch = 0;
  return CommonVariableVersions::ComparisonKey(major, minor, patch);
}

}  // namespace

std::string LoginServerList::Host(const Entries& list, int32_t index, const std::string& fallback) {
  const std::string* entry = EntryAt(list, index);
  if (entry == nullptr) return fallback;
  // Without a colon find gives npos, and substr then returns the whole entry.
  return entry->substr(0, entry->find(':'));
}

int32_t LoginServerList::Port(const Entries& list, int32_t index) {
  const std::string* entry = EntryAt(list, index);
  if (entry == nullptr) return kNoPort;
  const size_t first = entry->find(':');
  if (first == std::string::npos) throw std::runtime_error("login server \"" + *entry + "\" has no port");
  const size_t second = entry->find(':', first + 1);
  // For "a:8600:extra" the colons are at 1 and 6, giving 4 characters from position 2: "8600".
  const std::string port = entry->substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (auto number = engine::ParseDecimal<int32_t>(port)) return *number;
  throw std::runtime_error("login server \"" + *entry + "\" has no port number");
}

int32_t LoginServerList::Next(const Entries& list, int32_t index) {
  if (!list || list->empty()) return index;
  const int32_t next = index + 1;
  // An index outside the list also lands on 0.
  return next < 0 || static_cast<size_t>(next) >= list->size() ? 0 : next;
}

bool LoginServerList::ServerIsOlder(const std::optional<std::string>& serverVersion, const std::string& clientVersion) {
  return CountOf(serverVersion.value_or(std::string())) < CountOf(clientVersion);
}
