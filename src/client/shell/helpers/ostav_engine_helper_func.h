#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/files/common_variable_files.h"
#include "client/core/text/emoji_units.h"
#include "client/core/text/number_text_helper_func.h"
#include "client/core/text/tick_date_time.h"
#include "client/resources/fetch/fetch_helper_func.h"
#include "client/resources/filepack/file_pack_helper_func.h"
#include "client/ui/scene/scene_helper_func.h"

namespace TemplatePlugins::Utility {

// The static helper library the scripts reach, one facade over its families: the families of lower floors
// (fetching, file packs, the scene, geometry and widget helpers) live with their topic and are joined here;
// the text, time and validation families are defined in this folder.
class OstavEngineHelperFunc : public FetchHelperFunc,
                              public FilePackHelperFunc,
                              public SceneHelperFunc,
                              public NumberTextHelperFunc {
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

  // --- Local texts and parameters (ostav_engine_helper_func_text.cpp) ---
  // A table read error is not caught here: it reaches the caller.

  static std::string GetLocalString(int32_t key);
  // sDefault when the text is missing or empty.
  static std::string GetLocalString(int32_t key, const std::string& sDefault);
  static float GetParam(int32_t param);
  static std::string GetPayConfirmBtnContent() { return {}; }

  // --- Number texts (ostav_engine_helper_func_text.cpp; Millesimal and X2NumberAddBit from
  // NumberTextHelperFunc) ---

  static std::string Switch10Thd(int64_t value);
  static std::string GetLotteryTxt(int64_t num);
  static bool UseTelephoneCharge();
  static std::string GetColorByPercent(uint32_t percent);
  // Absent for a rank other than 1 to 3 or a text that is no number.
  static std::optional<std::string> GetRankFlowerSprite(const std::string& strRank);
  static int32_t GetCRSkillEffectLevel(int32_t skillID);
  // Throws std::invalid_argument / std::out_of_range for a part that is no unsigned 32-bit number.
  static uint32_t GetVersionToUInt(const std::string& p);
  static bool GetAndValue(bool value_0, bool value_1) { return value_0 && value_1; }

  // --- Times and durations (ostav_engine_helper_func_time.cpp); "now" is the world's clock ---

  // 1970-01-01 00:00:00 (no zone attached).
  static inline const hx::TickDateTime time1970 = hx::TickDateTime(hx::TickDateTime::kUnixEpochTicks);

  static void GetTime(int64_t time, int32_t& hour, int32_t& min, int32_t& sec);
  static std::string GetTimeFormat(int32_t time);
  static std::string GetOfflineTimeStr(int64_t leaveTimeSpanSec);
  // "HH:mm" texts as times of today; a window across midnight moves one end by a day. Throws
  // std::invalid_argument for a text that is no "HH:mm" time.
  static void ConvetTimeStr(const std::string& startTimeStr, const std::string& endTimeStr, hx::TickDateTime now,
                            bool caculFutureTime, hx::TickDateTime& startDateTime, hx::TickDateTime& endDateTime);
  static hx::TickDateTime GetUnixDateTime(int64_t time);
  static hx::TickDateTime ConvertTimeStamp(uint64_t seconds);
  static int64_t GetTimeStamp(hx::TickDateTime time);
  static std::string GetTimeStamp();
  static int64_t GetTimeStampInNum();
  static int64_t GetTimeStampTotalMilliseconds();
  static int64_t GetTimeTicks();
  static std::string GetCurrentTime();
  static std::string GetRandomSequence(int32_t len);

  // --- Input validation (ostav_engine_helper_func_validate.cpp) ---
  // Where a missing text is an error, an absent argument throws std::invalid_argument.

  static bool IsMobilePhone(const std::optional<std::string>& cellPhone);
  static bool IsGTMobilePhone(const std::optional<std::string>& cellPhone);
  static bool IsEmail(const std::optional<std::string>& email);
  static bool IsAllDigit(const std::optional<std::string>& content);
  static bool IsNumeric(const std::optional<std::string>& s);
  static bool IsHex(const std::optional<std::string>& hex);
  static bool IsBirthday(const std::optional<std::string>& birthday);
  static bool CheckPassword(const std::optional<std::string>& password);
  static bool ValidateCN(const std::optional<std::string>& name);
  static bool ValidateIDCard(const std::optional<std::string>& card_value, bool age18);
  // Shows the reason of a refusal as a floating message (hx::FloatMessageSink).
  static bool ValidateInput(const std::optional<std::string>& content, int32_t limit);
  // Kept as the game has it: 50001..59999 also covers the Hangul syllables from U+C351 on, and the
  // surrogates (so every character outside the BMP).
  static bool isEmojiCharacter(char16_t codePoint) { return hx::IsEmojiUnit(codePoint); }
  static bool IsIncludeEmoji(const std::optional<std::string>& content);
  static std::string FilterEmoji(const std::optional<std::string>& content);
  static std::string NameInputChange(const std::optional<std::string>& input);

  static void ResetStatics() {
    NumberTextHelperFunc::ResetStatics();
    FetchHelperFunc::ResetStatics();
    SceneHelperFunc::ResetStatics();
  }
};

}  // namespace TemplatePlugins::Utility
