#include "client/shell/helpers/ostav_engine_helper_func.h"

#include "client/core/ciphers/des_helper.h"
#include "client/core/crypto/digest.h"
#include "client/core/crypto/utf_text.h"
#include "engine/text/hex.h"

namespace TemplatePlugins::Utility {

namespace {

using Crypto::Digest;
using engine::hex::Case;

std::vector<uint8_t> AsciiBytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

// --- Digests and the second DES text encoder ---

std::string OstavEngineHelperFunc::GetMD5(const std::vector<uint8_t>& buffer) {
  return engine::hex::Encode(Digest::Md5(buffer));
}

std::string OstavEngineHelperFunc::GetMD5Raw(const std::string& str) {
  return engine::hex::Encode(Digest::Md5(str), Case::Upper);
}

std::vector<uint8_t> OstavEngineHelperFunc::GetMD5(const std::string& str) { return AsciiBytes(GetMD5Raw(str)); }

std::vector<uint8_t> OstavEngineHelperFunc::GetMD5Unicode(const std::string& str) {
  return AsciiBytes(GetMD5UnicodeRaw(str));
}

std::string OstavEngineHelperFunc::GetMD5UnicodeRaw(const std::string& str) {
  return engine::hex::Encode(Digest::Md5(Crypto::UtfText::ToUtf16Le(str)), Case::Upper);
}

std::string OstavEngineHelperFunc::EncryptDES(const std::string& pToEncrypt, const std::string& sKey) {
  // The default code page on Linux is UTF-8, so this is exactly EncodeString.
  return DESHelper::EncodeString(pToEncrypt, sKey);
}

}  // namespace TemplatePlugins::Utility
