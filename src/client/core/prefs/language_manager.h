#pragma once
// The chosen language (stored under "languageType"), its file-name suffix and the currency domain.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>

enum class eLANGUAGE_TYPE : int32_t { None = 0, CHN = 1, ENG = 2, IND = 3, THAI = 4, HMT = 5, SK = 6 };

enum class eLANGUAGE_DOMAIN : int32_t {
  None = 0,
  INR = 1,
  IDR = 2,
  KRW = 3,
  THB = 4,
  USD = 5,
  TWD = 6,
  HKD = 7,
  MOP = 8
};

class LanguageManager {
 public:
  // Made on first use from the stored language (ENG when none is stored).
  static LanguageManager& Instance();

  eLANGUAGE_TYPE languageType = eLANGUAGE_TYPE::CHN;
  eLANGUAGE_DOMAIN languageDomain = eLANGUAGE_DOMAIN::THB;
  std::string languageSuffix = "_chn";

  eLANGUAGE_TYPE LanguageType() const { return languageType; }
  // Recomputes the suffix and stores the type.
  void set_LanguageType(eLANGUAGE_TYPE type);
  void SetLanguage(eLANGUAGE_TYPE type) { set_LanguageType(type); }

  // "_" + lower-case type name ("_chn"); "_" + the number for a value outside the enumeration.
  const std::string& LanguageSuffix() const { return languageSuffix; }
  // Empty for CHN; otherwise the suffix without underscores followed by "_" ("eng_").
  std::string GetLanguageSuffix() const;

  eLANGUAGE_DOMAIN LanguageDomain() const { return languageDomain; }
  void set_LanguageDomain(eLANGUAGE_DOMAIN domain) { languageDomain = domain; }
  void SetLanguageDomain(eLANGUAGE_DOMAIN domain) { languageDomain = domain; }
  // "inr" … "mop" for the domains 1 to 8; empty otherwise.
  std::string GetLanguageDomain() const;

  static void ResetStatics() { instance.reset(); }

 private:
  LanguageManager();
  static inline std::unique_ptr<LanguageManager> instance;
};
