/*
 * Replaces a secret by its length and a short HMAC-SHA256 digest, so equal secrets can be matched
 * across log lines. The key is drawn on first use and shared by all callers under a mutex; a reset
 * makes the next call draw another, after which digests no longer compare with earlier ones.
 */
#include "client/core/log/redact.h"
#include "engine/text/hex.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace hx {
namespace {

struct KeyState {
  std::mutex mutex;
  std::array<unsigned char, 32> key{};
  bool ready = false;
};

KeyState& Key() {
  static KeyState state;
  return state;
}

// Returns a copy, so the digest is computed without holding the lock. When no key could be drawn,
// ready stays false and the next call tries again.
std::array<unsigned char, 32> CurrentKey() {
  auto& state = Key();
  std::lock_guard lock(state.mutex);
  if (!state.ready) {
    if (RAND_bytes(state.key.data(), static_cast<int>(state.key.size())) != 1) {
      // No randomness: leave the digest out entirely rather than use a guessable key.
      return {};
    }
    state.ready = true;
  }
  return state.key;
}

}  // namespace

std::string RedactSecret(std::string_view secret) {
  std::string out = "[redacted " + std::to_string(secret.size()) + " bytes";
  const auto key = CurrentKey();
  bool keyed = false;
  for (unsigned char b : key) keyed = keyed || b != 0;
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macLen = 0;
  if (keyed && HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                    reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), mac, &macLen) != nullptr) {
    out += " #";
    // Writes four of the 32 MAC bytes, enough to tell lines apart.
    for (unsigned int i = 0; i < 4 && i < macLen; ++i) engine::hex::Append(out, mac[i]);
  }
  out.push_back(']');
  return out;
}

std::string RedactSecret(const std::optional<std::string>& secret) {
  return secret.has_value() ? RedactSecret(std::string_view(*secret)) : std::string();
}

void SecretRedactor::ResetStatics() {
  auto& state = Key();
  std::lock_guard lock(state.mutex);
  state.key.fill(0);
  state.ready = false;
}

}  // namespace hx
