/*
 * Reads and writes typed settings through the current world's preference store. Some getters keep
 * the first value read in a static field, where -1 means not read yet, and their setters update
 * that field together with the store; the others go to the store on each access. Setters save
 * through the hx::prefs helpers, so a failed save is logged there. The GUID and the launch count
 * are made or fetched on first demand. ResetStatics must run before another store is used, or kept
 * values of the old one would still be returned.
 */
#include "client/core/prefs/cust_player_prefs.h"

#include <stdexcept>
#include <string_view>

#include <openssl/rand.h>

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/prefs/pref_writes.h"
#include "engine/prefs/preference_store.h"
#include "engine/text/hex.h"
#include "engine/text/decimal.h"

using hx::prefs::Store;
using TemplatePlugins::Log::LogManager;

namespace {

// Asks the store only while the field holds -1, and returns `absent` when the key is missing. A
// stored -1 looks the same as unread, so it is simply read again on the next call.
int32_t Kept(int32_t& kept, std::string_view key, int32_t absent) {
  if (kept == -1) kept = Store().GetInt(key, absent);
  return kept;
}

float KeptFloat(float& kept, std::string_view key) {
  // Exact comparison works here because the marker is assigned as -1.0f and never computed.
  if (kept == -1.0f) kept = Store().GetFloat(key, 0.7f);
  return kept;
}

// The field changes along with the store, so a later getter sees the new value without another
// read, even if saving to disk failed.
void Keep(int32_t& kept, std::string_view key, int32_t value) {
  kept = value;
  hx::prefs::SaveInt(key, value);
}

int32_t ParseDecimal(const std::string& text) {
  const auto value = engine::ParseDecimal<int32_t>(text);
  if (!value) throw std::invalid_argument("LastDownApkVersion is not a number: '" + text + "'");
  return *value;
}

// A version-4 GUID from the system's cryptographic random source.
std::string NewGuid() {
  uint8_t bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a GUID");
  // The high half of byte 6 becomes 4, the version, and the low half stays random: 0xAB turns into
  // 0x4B.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  // The top two bits of byte 8 become binary 10, the variant, so its first hex digit is 8, 9, a or
  // b: 0xFF turns into 0xBF.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  for (int i = 0; i < 16; ++i) {
    // Dashes go before bytes 4, 6, 8 and 10; at two digits a byte this gives groups of 8, 4, 4, 4
    // and 12.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    engine::hex::Append(text, bytes[i]);
  }
  return text;
}

}  // namespace

// Comparing with 0 undoes the inversion, so the absent default of 0 means true and any other
// stored number means false.
bool CustPlayerPrefs::isFirstLaunch() { return Kept(_isFirstLaunch, "isFirstLaunch", 0) == 0; }
void CustPlayerPrefs::set_isFirstLaunch(bool value) { Keep(_isFirstLaunch, "isFirstLaunch", value ? 0 : 1); }
bool CustPlayerPrefs::isInstalling() { return Kept(_isInstalling, "isInstalling", 0) == 0; }
void CustPlayerPrefs::set_isInstalling(bool value) { Keep(_isInstalling, "isInstalling", value ? 0 : 1); }

bool CustPlayerPrefs::isFirstLogin() { return Store().GetInt("isFirstLogin", 0) == 0; }
void CustPlayerPrefs::set_isFirstLogin(bool value) { hx::prefs::SaveInt("isFirstLogin", value ? 0 : 1); }

int32_t CustPlayerPrefs::LastDownApkVersion() {
  std::string text = Store().GetString("LastDownApkVersion");
  if (text.empty()) return 0;
  return ParseDecimal(text);
}
void CustPlayerPrefs::set_LastDownApkVersion(int32_t value) {
  hx::prefs::SaveString("LastDownApkVersion", std::to_string(value));
}

// Exactly 1 counts as on; a stored 2 would read as off.
bool CustPlayerPrefs::music() { return Kept(_music, "music", 1) == 1; }
void CustPlayerPrefs::set_music(bool value) { Keep(_music, "music", value ? 1 : 0); }
bool CustPlayerPrefs::effect() { return Kept(_effect, "effect", 1) == 1; }
void CustPlayerPrefs::set_effect(bool value) { Keep(_effect, "effect", value ? 1 : 0); }

float CustPlayerPrefs::music_volume() { return KeptFloat(_music_volume, "music_volume"); }
void CustPlayerPrefs::set_music_volume(float value) {
  _music_volume = value;
  hx::prefs::SaveFloat("music_volume", value);
}
float CustPlayerPrefs::effect_volume() { return KeptFloat(_effect_volume, "effect_volume"); }
void CustPlayerPrefs::set_effect_volume(float value) {
  _effect_volume = value;
  hx::prefs::SaveFloat("effect_volume", value);
}

bool CustPlayerPrefs::NoLoginMsg() { return Store().HasKey("NoLoginMsg") && Store().GetInt("NoLoginMsg", 0) == 1; }
void CustPlayerPrefs::set_NoLoginMsg(bool value) { hx::prefs::SaveInt("NoLoginMsg", value ? 1 : 0); }

int32_t CustPlayerPrefs::PlatformTypeUndealed() { return Store().GetInt("PlatformTypeUndealed", 0); }
void CustPlayerPrefs::set_PlatformTypeUndealed(int32_t value) { hx::prefs::SaveInt("PlatformTypeUndealed", value); }

std::string CustPlayerPrefs::GetGlobalGuidString() {
  std::string guid = Store().GetString("GlobalGuidstr");
  // An emptied key is treated like a missing one, so clearing the text gives the installation a
  // new identity on the next call.
  if (guid.empty()) {
    guid = NewGuid();
    hx::prefs::SaveString("GlobalGuidstr", guid);
  }
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("GlobalGuidstr ==================: {0}", guid);
  return guid;
}

int64_t CustPlayerPrefs::GetUserLostAnalysisOpID() {
  // Without a callback the 0 is kept as well, so one installed after this first call is not asked
  // until ResetStatics.
  if (UserLostAnalysisOpID == -1) UserLostAnalysisOpID = getLaunchCount ? getLaunchCount() : 0;
  if (BaseConfig::debugOutPut) {
    LogManager::GetInstance().info("UserLostAnalysisOpID ==================: {0}", UserLostAnalysisOpID);
  }
  return UserLostAnalysisOpID;
}

const hx::StaticDefaults CustPlayerPrefs::defaults_(&_isFirstLaunch, &_isInstalling, &_music, &_effect,
    &_music_volume, &_effect_volume, &MemorySize, &isLowMemoryDevice, &UserLostAnalysisOpID);

void CustPlayerPrefs::ResetStatics() {
  defaults_.Restore();
  // The callback is not among the fields handed to defaults_, so it is cleared separately.
  getLaunchCount = nullptr;
}
