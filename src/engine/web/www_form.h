#pragma once
// Form fields for a POST, sent as application/x-www-form-urlencoded.

#include <string>
#include <utility>
#include <vector>

namespace engine {

class WWWForm {
 public:
  void AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
  void AddField(std::string name, int value) { AddField(std::move(name), std::to_string(value)); }

  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  // "a=1&b=x%20y" (RFC 3986 unreserved characters kept, everything else percent-encoded).
  std::string Encode() const;
  static const char* ContentType() { return "application/x-www-form-urlencoded"; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace engine
