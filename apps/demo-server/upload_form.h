#pragma once
// The uploads of the platform API's "index" path: the body "pack=" followed by the DES text of a form
// "Action=...&Key=value&...". The client fills the form without escaping, so a value (an error text)
// may itself hold "&" and "="; the keys each action sends, in their order, tell where values end.

#include <string>
#include <utility>
#include <vector>

namespace demo {

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct Upload {
  std::string action;  // "setGameError", "setUserRunoffData", or what an unknown client sent
  FormFields fields;   // in the order sent, "Action" first
};

class UploadForm {
 public:
  // Throws std::invalid_argument for a body without "pack=", a text that does not decipher, or a form
  // that does not start with "Action=".
  static Upload Read(const std::string& body, const std::string& desKey);

  // Splits `form` by `keys` (its keys in order): each value runs to the last "&" + next key + "=".
  // A form whose keys differ from `keys` is split at every "&" instead.
  static FormFields Split(const std::string& form, const std::vector<std::string>& keys);

  // The keys of the two known actions.
  static const std::vector<std::string>& KeysOf(const std::string& action);
};

// The tracking requests' check value: the upper-case MD5 of channel "_" kind "_" device id + salt.
std::string TrackingCheck(const std::string& market, const std::string& platform, const std::string& mac,
                          const std::string& salt);

}  // namespace demo
