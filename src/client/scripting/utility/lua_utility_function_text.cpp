// The byte and text helpers: UTF-8 and ASCII conversions and URL escaping.

#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

#include "client/core/crypto/utf_text.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "engine/text/hex.h"
#include "engine/text/percent.h"
#include "engine/text/utf8.h"

namespace {

using TemplatePlugins::Utility::Crypto::UtfText;

// The span only views the caller's characters, so it must not outlive them. A temporary passed in
// lasts until the end of the full expression, which covers the nested calls made here.
std::span<const uint8_t> TextBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Turns a null handle into an invalid_argument that names the helper; an empty vector passes. The
// reference stays valid only while some holder keeps the shared vector alive.
const std::vector<uint8_t>& Required(const LuaUtilityFunction::Bytes& bytes, const char* helper) {
  if (!bytes) throw std::invalid_argument(std::string(helper) + ": no bytes");
  return *bytes;
}

LuaUtilityFunction::Bytes BytesOf(std::string_view text) {
  return std::make_shared<std::vector<uint8_t>>(text.begin(), text.end());
}

// The characters a URL query must carry escaped, besides the bytes outside 0x20..0x7E.
constexpr std::string_view kEscapedInUrl = "&;:<>=?'/\\!#%+$,{}^[]@|\"`";

// The length of the one valid UTF-8 sequence at the start of bytes, or 0 when it does not start one.
size_t Utf8SequenceAt(std::span<const uint8_t> bytes) {
  // front() needs at least one byte. The loop in UnescapeDataString keeps k below the run's size,
  // so the subspan it passes is never empty.
  const uint8_t lead = bytes.front();
  size_t length = 0;
  // Continuation bytes 0x80..0xBF, the overlong leads 0xC0 and 0xC1, and leads above 0xF4 match no
  // branch and leave the length at 0.
  if (lead < 0x80) length = 1;
  else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || length > bytes.size()) return 0;
  const std::span<const uint8_t> sequence = bytes.first(length);
  size_t decoded = 0;
  bool replaced = false;
  // The lead byte only promises a length; decoding exactly that many bytes checks the rest.
  // Anything but one code point, or a replacement the bytes did not spell out, rejects the
  // sequence.
  engine::utf8::Decode(sequence, [&](char32_t cp) {
    ++decoded;
    replaced = replaced || cp == engine::utf8::kReplacement;
  });
  // U+FFFD written out in the escapes is a real character, not a decoding failure.
  const bool literalReplacement = length == 3 && lead == 0xEF && sequence[1] == 0xBF && sequence[2] == 0xBD;
  return decoded == 1 && (!replaced || literalReplacement) ? length : 0;
}

}  // namespace

LuaUtilityFunction::Bytes LuaUtilityFunction::StringToUTF8Bytes(const std::string& _string) {
  return BytesOf(UtfText::FromUtf8Lossy(TextBytes(_string)));
}

std::string LuaUtilityFunction::UTF8BytesToString(const Bytes& bytes) {
  return UtfText::FromUtf8Lossy(Required(bytes, "UTF8BytesToString"));
}

// Null and empty both give an empty string here, whereas UTF8BytesToString throws on null.
std::string LuaUtilityFunction::BytesToString(const Bytes& bytes) {
  if (!bytes || bytes->empty()) return {};
  return UtfText::FromUtf8Lossy(*bytes);
}

LuaUtilityFunction::Bytes LuaUtilityFunction::StringToASCIIBytes(const std::string& _string) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  bytes->reserve(_string.size());
  engine::utf8::Decode(_string, [&](char32_t cp) { bytes->push_back(cp < 0x80 ? static_cast<uint8_t>(cp) : '?'); });
  return bytes;
}

std::string LuaUtilityFunction::ASCIIBytesToString(const Bytes& bytes) {
  std::string text;
  for (const uint8_t b : Required(bytes, "ASCIIBytesToString")) text.push_back(b < 0x80 ? static_cast<char>(b) : '?');
  return text;
}

std::string LuaUtilityFunction::EscapeURL(const std::string& url) {
  std::string out;
  out.reserve(url.size());
  // The unsigned type matters: as a signed char, a byte such as 0xE9 would be negative and the
  // range tests would misjudge it.
  for (const unsigned char c : url) {
    // A literal '+' is in the escaped set and becomes %2b, so a '+' in the output can only stand
    // for a space.
    if (c == ' ') {
      out.push_back('+');
    } else if (c < 0x20 || c > 0x7E || kEscapedInUrl.find(static_cast<char>(c)) != std::string_view::npos) {
      out.push_back('%');
      engine::hex::Append(out, c, engine::hex::Case::Lower);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string LuaUtilityFunction::UnEscapeURL(const std::string& url) {
  std::string spaced = url;
  // Must run before the percent decoding: "a+b%2Bc" becomes "a b+c", while the other order would
  // turn the escaped plus into a space too.
  for (char& c : spaced) {
    if (c == '+') c = ' ';
  }
  return UtfText::FromUtf8Lossy(TextBytes(engine::PercentDecode(spaced)));
}

std::string LuaUtilityFunction::UnescapeDataString(const std::string& param) {
  auto escapeAt = [&](size_t i) {
    return i + 2 < param.size() && param[i] == '%' && engine::hex::DigitValue(param[i + 1]) >= 0 &&
           engine::hex::DigitValue(param[i + 2]) >= 0;
  };
  std::string out;
  out.reserve(param.size());
  size_t i = 0;
  while (i < param.size()) {
    if (!escapeAt(i)) {
      out.push_back(param[i++]);
      continue;
    }
    // A run of escapes: its bytes become characters where they form UTF-8, the rest stays as written.
    const size_t runStart = i;
    std::vector<uint8_t> run;
    // Collects the whole run first, because one character may span several escapes: %E9%B1%BC is
    // three bytes but one character.
    for (; escapeAt(i); i += 3) {
      run.push_back(static_cast<uint8_t>(engine::hex::DigitValue(param[i + 1]) * 16 +
                                         engine::hex::DigitValue(param[i + 2])));
    }
    const std::span<const uint8_t> bytes(run);
    for (size_t k = 0; k < bytes.size();) {
      if (const size_t length = Utf8SequenceAt(bytes.subspan(k))) {
        out.append(reinterpret_cast<const char*>(bytes.data() + k), length);
        k += length;
      } else {
        // Each byte of the run came from three characters, so byte k was written at runStart + 3 *
        // k. In "%41%ff%42" byte 1 fails and "%ff" is copied from offset 3, keeping its own letter
        // case.
        out.append(param, runStart + 3 * k, 3);
        ++k;
      }
    }
  }
  return out;
}
