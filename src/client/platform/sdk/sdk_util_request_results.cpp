/*
 * Stores results in a two-level map, platform then action, and returns the shared objects
 * themselves rather than copies. Only the table for the scripts is built as a new document.
 */
#include "client/platform/sdk/sdk_util_request_results.h"

#include <memory>

#include "client/core/text/emoji_units.h"

namespace Varlin::Utils::Sdk::Ostav {

ResultData SDKUtilRequestResults::Get(int32_t type, PlatformAction action) const {
  // Looks up with find, since operator[] would add empty entries and cannot be used in a const
  // method.
  const auto platform = requestResults.find(type);
  if (platform == requestResults.end()) return nullptr;
  const auto found = platform->second.find(static_cast<int32_t>(action));
  return found == platform->second.end() ? nullptr : found->second;
}

ResultData SDKUtilRequestResults::Set(int32_t type, PlatformAction action, ResultData result) {
  if (action == PlatformAction::ACTION_USER_INFOR && result && result->is_object()) {
    const auto nickname = result->find(NICKNAME);
    if (nickname != result->end() && nickname->is_string()) {
      // The incoming object is shared and read-only, so the filtered name goes into a copy. The
      // iterator points into the original, which must live until the name has been read.
      auto filtered = std::make_shared<nlohmann::json>(*result);
      (*filtered)[NICKNAME] = FilterEmoji(nickname->get<std::string>());
      result = std::move(filtered);
    }
  }
  requestResults[type][static_cast<int32_t>(action)] = result;
  return result;
}

ResultData SDKUtilRequestResults::RequestResultsTable() const {
  nlohmann::json table = nlohmann::json::object();
  for (const auto& [platform, actions] : requestResults) {
    nlohmann::json& byAction = table[std::to_string(platform)];
    // Makes a platform without actions appear as {} instead of null.
    byAction = nlohmann::json::object();
    for (const auto& [action, result] : actions) byAction[std::to_string(action)] = result ? *result : nullptr;
  }
  return std::make_shared<const nlohmann::json>(std::move(table));
}

std::string SDKUtilRequestResults::FilterEmoji(const std::string& content) const {
  return hx::RemoveEmojiUnits(content);
}

bool SDKUtilRequestResults::isEmojiCharacter(char16_t c) { return hx::IsEmojiUnit(c); }

}  // namespace Varlin::Utils::Sdk::Ostav
