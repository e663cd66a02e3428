/*
 * Builds the log's view of SDK data as a redacted copy, leaving the source value untouched. Redact
 * walks the JSON and replaces members by key; RedactedAnswerText parses the text first and, for
 * purchases, then covers all of "res" from the parsed original.
 */
#include "client/platform/sdk/sdk_log_redaction.h"

#include <array>
#include <optional>
#include <string_view>

#include "client/core/log/redact.h"
#include "client/platform/sdk/sdk_types.h"
#include "engine/text/bounded_json.h"

namespace Varlin::Utils::Sdk::Ostav {

namespace {

constexpr std::array<std::string_view, 4> kSecretKeys = {"accountId", "openKey", "pfKey", "authorizedExtra"};

bool IsSecretKey(std::string_view key) {
  for (auto secret : kSecretKeys) {
    if (key == secret) return true;
  }
  return false;
}

// A string is redacted by its bare content, anything else by its JSON text, so a secret object
// turns into a single string.
std::string Redacted(const nlohmann::json& value) {
  return hx::RedactSecret(value.is_string() ? value.get<std::string>() : value.dump());
}

bool IsPurchaseAction(const nlohmann::json& answer) {
  const auto action = answer.find("action");
  if (action == answer.end() || !action->is_number()) return false;
  const auto number = action->get<double>();
  return number == static_cast<double>(PlatformAction::ACTION_PURCHASE) ||
         number == static_cast<double>(PlatformAction::ACTION_PURCHASE_VERIFIED) ||
         number == static_cast<double>(PlatformAction::ACTION_ONPAY);
}

// What stands for containers nested deeper than parsed JSON may be: nothing below them is looked at, so
// nothing below them is shown.
constexpr const char* kTooDeep = "[nested too deeply]";

nlohmann::json Redact(const nlohmann::json& value, int depth) {
  // Plain values return before the depth check, so those directly inside a container at the limit
  // are still shown. The outermost container counts as depth 1.
  if (!value.is_structured()) return value;
  if (depth > engine::kMaxJsonDepth) return kTooDeep;
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : value) out.push_back(Redact(item, depth + 1));
    return out;
  }
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, item] : value.items()) {
    // The key is tested before going deeper, so a secret that is itself an object is replaced
    // whole.
    out[key] = IsSecretKey(key) ? nlohmann::json(Redacted(item)) : Redact(item, depth + 1);
  }
  return out;
}

}  // namespace

nlohmann::json RedactSdkSecrets(const nlohmann::json& value) { return Redact(value, 1); }

std::string RedactedAnswerText(const std::string& answer) {
  const std::optional<nlohmann::json> json = engine::TryParseJson(answer);
  if (!json || !json->is_object()) return hx::RedactSecret(answer);
  const nlohmann::json& parsed = *json;
  nlohmann::json shown = RedactSdkSecrets(parsed);
  if (IsPurchaseAction(parsed) && shown.contains("res")) {
    auto& res = shown["res"];
    if (res.is_object()) {
      // Values come from the parsed answer, not from the copy, so a member already hidden by key
      // isn't redacted twice.
      for (auto& [key, item] : res.items()) item = Redacted(parsed["res"][key]);
    } else {
      res = Redacted(parsed["res"]);
    }
  }
  return shown.dump();
}

}  // namespace Varlin::Utils::Sdk::Ostav
