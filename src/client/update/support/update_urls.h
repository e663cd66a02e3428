#pragma once
// The one test of the hot update's addresses: what it downloads comes over https only (the workers refuse
// anything else as well); pages and store links that the device opens may have any scheme.

#include <cctype>
#include <string_view>

namespace hx {

inline bool IsHttpsUrl(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  }
  return true;
}

}  // namespace hx
