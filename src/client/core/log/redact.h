#pragma once
// Purchase data and tokens never reach the log or the clipboard in the clear. What is written instead
// tells lines apart (length and a short keyed digest) without revealing the content: the digest key is
// random per process, so a short secret cannot be recovered by hashing guesses offline.

#include <optional>
#include <string>
#include <string_view>

namespace hx {

// "[redacted 42 bytes #1a2b3c4d]"; equal secrets give equal texts within one process.
std::string RedactSecret(std::string_view secret);
// An absent secret stays absent (the empty text), so "nothing after the label" still holds.
std::string RedactSecret(const std::optional<std::string>& secret);
inline std::string RedactSecret(const std::string& secret) { return RedactSecret(std::string_view(secret)); }
inline std::string RedactSecret(const char* secret) { return RedactSecret(std::string_view(secret)); }

class SecretRedactor {
 public:
  // A fresh digest key (tests; and the state every other static is reset with).
  static void ResetStatics();
};

}  // namespace hx
