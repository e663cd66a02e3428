/*
 * Holds the chosen language and currency domain and turns them into the short texts used in names.
 * The constructor reads the stored language and passes it through the same setter as later
 * changes, which keeps type, suffix and store in step. The domain lives in memory only and returns
 * to its default with a new instance.
 */
#include "client/core/prefs/language_manager.h"

#include "client/core/prefs/pref_writes.h"
#include "engine/prefs/preference_store.h"

namespace {

std::string LowerName(eLANGUAGE_TYPE type) {
  switch (type) {
    case eLANGUAGE_TYPE::None: return "none";
    case eLANGUAGE_TYPE::CHN: return "chn";
    case eLANGUAGE_TYPE::ENG: return "eng";
    case eLANGUAGE_TYPE::IND: return "ind";
    case eLANGUAGE_TYPE::THAI: return "thai";
    case eLANGUAGE_TYPE::HMT: return "hmt";
    case eLANGUAGE_TYPE::SK: return "sk";
  }
  // Reached for numbers outside the enumeration, such as one left in the store: 42 gives "42".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace

LanguageManager& LanguageManager::Instance() {
  if (!instance) instance.reset(new LanguageManager());
  return *instance;
}

LanguageManager::LanguageManager() {
  int32_t stored = hx::prefs::Store().GetInt("languageType", static_cast<int32_t>(eLANGUAGE_TYPE::ENG));
  // Going through the setter derives the suffix and also writes the value back, so the key exists
  // after the first use even if it was absent.
  set_LanguageType(static_cast<eLANGUAGE_TYPE>(stored));
}

// Assigning the public languageType field directly would leave the suffix and the stored value
// behind.
void LanguageManager::set_LanguageType(eLANGUAGE_TYPE type) {
  languageType = type;
  languageSuffix = "_" + LowerName(type);
  hx::prefs::SaveInt("languageType", static_cast<int32_t>(type));
}

std::string LanguageManager::GetLanguageSuffix() const {
  if (languageType == eLANGUAGE_TYPE::CHN) return {};
  std::string plain;
  for (char c : languageSuffix) {
    // Removes the leading underscore so it can be put at the end: "_eng" becomes "eng", then
    // "eng_".
    if (c != '_') plain += c;
  }
  return plain + "_";
}

std::string LanguageManager::GetLanguageDomain() const {
  switch (languageDomain) {
    case eLANGUAGE_DOMAIN::INR: return "inr";
    case eLANGUAGE_DOMAIN::IDR: return "idr";
    case eLANGUAGE_DOMAIN::KRW: return "krw";
    case eLANGUAGE_DOMAIN::THB: return "thb";
    case eLANGUAGE_DOMAIN::USD: return "usd";
    case eLANGUAGE_DOMAIN::TWD: return "twd";
    case eLANGUAGE_DOMAIN::HKD: return "hkd";
    case eLANGUAGE_DOMAIN::MOP: return "mop";
    // None and values outside the enumeration both end at the empty result below.
    case eLANGUAGE_DOMAIN::None: break;
  }
  return {};
}
