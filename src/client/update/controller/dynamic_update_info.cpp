/*
 * Sets the game id from the configured constant and cuts single share links out of one
 * semicolon-separated text by scanning it, without storing the parts.
 */
#include "client/update/controller/dynamic_update_info.h"

#include "client/core/config/common_variable_config.h"

DynamicUpdateInfo::DynamicUpdateInfo() : gameID(std::to_string(CommonVariableConfig::GameId)) {}

std::string DynamicUpdateInfo::ShareUrl(int32_t type) const {
  if (!shareurl || shareurl->empty() || type < 0) return {};
  size_t start = 0;
  for (int32_t part = 0;; ++part) {
    const size_t end = shareurl->find(';', start);
    // The last part has no ";" after it, so it runs to the end of the text.
    if (part == type) return shareurl->substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}
