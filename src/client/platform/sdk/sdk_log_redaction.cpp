#include "client/platform/sdk/sdk_log_redaction.h"

#include <array>
#include <string_view>

#include "client/core/log/redact.h"
#include "client/platform/sdk/sdk_types.h"

namespace Varlin::Utils::Sdk::Ostav {

namespace {

constexpr std::array<std::string_view, 4> kSecretKeys = {"accountId", "openKey", "pfKey", "authorizedExtra"};

bool IsSecretKey(std::string_view key) {
  for (auto secret : kSecretKeys) {
    if (key == secret) return true;
  }
  return false;
}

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

}  // namespace

nlohmann::json RedactSdkSecrets(const nlohmann::json& value) {
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : value) out.push_back(RedactSdkSecrets(item));
    return out;
  }
  if (!value.is_object()) return value;
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, item] : value.items()) {
    out[key] = IsSecretKey(key) ? nlohmann::json(Redacted(item)) : RedactSdkSecrets(item);
  }
  return out;
}

std::string RedactedAnswerText(const std::string& answer) {
  const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return hx::RedactSecret(answer);
  nlohmann::json shown = RedactSdkSecrets(parsed);
  if (IsPurchaseAction(parsed) && shown.contains("res")) {
    auto& res = shown["res"];
    if (res.is_object()) {
      for (auto& [key, item] : res.items()) item = Redacted(parsed["res"][key]);
    } else {
      res = Redacted(parsed["res"]);
    }
  }
  return shown.dump();
}

}  // namespace Varlin::Utils::Sdk::Ostav
