#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TemplatePlugins::Utility {

// Static helpers reachable from the scripts, kept by family.
class OstavEngineHelperFunc {
 public:
  // --- Digests (MD5 as hex text) and the second DES text encoder ---

  // MD5 of the bytes, 32 lower-case hex digits.
  static std::string GetMD5(const std::vector<uint8_t>& buffer);
  // MD5 of the UTF-8 text, 32 upper-case hex digits.
  static std::string GetMD5Raw(const std::string& str);
  // The 32 ASCII bytes of GetMD5Raw(str).
  static std::vector<uint8_t> GetMD5(const std::string& str);
  // As GetMD5(str) / GetMD5Raw(str) over the text's UTF-16 little-endian units, no byte-order mark.
  static std::vector<uint8_t> GetMD5Unicode(const std::string& str);
  static std::string GetMD5UnicodeRaw(const std::string& str);
  // DESHelper's text cipher over the text in the system's default code page.
  static std::string EncryptDES(const std::string& pToEncrypt, const std::string& sKey);
};

}  // namespace TemplatePlugins::Utility
