// libFuzzer target for the text codecs that read stored and received texts: the local texts' escapes,
// version texts, Base64, and UTF-8 / UTF-16. The first byte chooses the codec; each must read any input or
// refuse it with its own error, and the round trips hold: valid UTF-8 survives UTF-16 and back, the lossy
// reading always gives valid UTF-8, and Base64 gives back what it encoded.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/crypto/base64.h"
#include "client/core/crypto/utf_text.h"
#include "client/core/text/regex_unescape.h"
#include "client/core/text/utf16_text.h"
#include "client/core/versions/version_numbers.h"

namespace {

namespace Crypto = TemplatePlugins::Utility::Crypto;

bool IsValidUtf8(std::string_view text) {
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  return Crypto::UtfText::FromUtf8Lossy(bytes) == text;
}

void Unescape(std::string_view text) {
  try {
    hx::RegexUnescape::Apply(text);
  } catch (const hx::UnescapeError&) {
  }
}

void Versions(std::string_view text) {
  const std::string version(text);
  int32_t v1 = 0, v2 = 0, v3 = 0, v4 = 0;
  if (CommonVariableVersions::GetVersion(version, v1, v2, v3, v4)) CommonVariableVersions::ComparisonKey(v1, v2, v3);
  const size_t half = version.size() / 2;
  CommonVariableVersions::CheckVersion(version.substr(0, half), version.substr(half));
}

void Base64(std::span<const uint8_t> bytes) {
  if (Crypto::Base64::Decode(Crypto::Base64::Encode(bytes)) != std::vector<uint8_t>(bytes.begin(), bytes.end())) {
    __builtin_trap();
  }
  try {
    Crypto::Base64::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::invalid_argument&) {
  }
}

void Utf(std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string lossy = Crypto::UtfText::FromUtf8Lossy(bytes);
  if (!IsValidUtf8(lossy)) __builtin_trap();
  const std::string back = hx::Utf16Text::ToUtf8(hx::Utf16Text::FromUtf8(text));
  if (!IsValidUtf8(back)) __builtin_trap();
  if (IsValidUtf8(text) && back != text) __builtin_trap();
  // The bytes as UTF-16 units, lone surrogates and all.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  if (!IsValidUtf8(hx::Utf16Text::ToUtf8(units))) __builtin_trap();
  Crypto::UtfText::ToUtf16Le(text);
  Crypto::UtfText::ToAscii(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  switch (data[0] % 4) {
    case 0: Unescape(text); break;
    case 1: Versions(text); break;
    case 2: Base64(rest); break;
    default: Utf(rest); break;
  }
  return 0;
}
