#pragma once
// Reads one body of the server configuration reply: DES text of a JSON object whose "data" object fills a
// fresh update-info record, the entry's login-server lists and version, and a few shared values
// (visibility words, ids, URLs). The record is stored before any key is read, so what a failing key leaves
// behind (a record whose getHttpF is still true) is what the hot update later sees.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DynamicUpdateInfo;

// The entry's fields that a reply writes.
struct ConfigReplyTarget {
  std::shared_ptr<DynamicUpdateInfo>& dui;
  std::optional<std::string>& tempVersion;
  bool& recvData;
  std::shared_ptr<std::vector<std::string>>& loginServers;
  int32_t& loginServerIndex;
  std::shared_ptr<std::vector<std::string>>& loginServersTemp;
  int32_t& loginServerIndexTemp;
  std::string& machineIDDebug;
};

class ConfigReplyReader {
 public:
  // An empty or absent body is logged as "Json Data Null/Empty" and changes nothing. Any other failure
  // (not DES text, not JSON, a key of the wrong type) ends the read, logged only with verbose output;
  // what was stored before it stays. Never throws.
  static void Read(const std::optional<std::string>& body, const ConfigReplyTarget& target);

  // The reply's digits as the record's dotted version: left-padded with "0" to 8 characters, then
  // 1st "." 2nd-3rd "." 4th "." 5th-8th ("10230045" gives "1.02.3.0045", "12345" gives "0.00.1.2345").
  static std::string DottedVersion(const std::string& digits);
};
