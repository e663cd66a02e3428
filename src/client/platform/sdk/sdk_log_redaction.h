#pragma once
// What the SDK bridge's debug lines may show of an answer or a parameter table: the account and
// authorisation members ("accountId", "openKey", "pfKey", "authorizedExtra") and every result member of
// a purchase answer are replaced by their redacted form, even with debug output on.

#include <string>

#include <nlohmann/json.hpp>

namespace Varlin::Utils::Sdk::Ostav {

// A copy of `value` with the secret members (at any depth) redacted.
nlohmann::json RedactSdkSecrets(const nlohmann::json& value);
// An answer text for the log: JSON with its secrets redacted, or the whole text redacted when it is not
// a JSON object (nothing in it can then be told apart).
std::string RedactedAnswerText(const std::string& answer);

}  // namespace Varlin::Utils::Sdk::Ostav
