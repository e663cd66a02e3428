/*
 * Checks the preference classes against the test world's store: defaults of an empty store, stored
 * forms, kept versus re-read values, language texts, visibility bits and hidden sets. Tests write
 * through one side and read through the other, either setting a value by the typed class and
 * inspecting the raw key, or changing the raw key and asking the class.
 */
#include <cctype>

#include <gtest/gtest.h>

#include "client/testing/client_test_env.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/prefs/language_manager.h"
#include "client/core/prefs/view_visibility_manager.h"
#include "engine/prefs/preference_store.h"

namespace {

// 8-4-4-4-12 lower-case hex with the version-4 and variant nibbles.
bool IsRandomGuid(const std::string& g) {
  // 32 hex digits and 4 dashes.
  if (g.size() != 36) return false;
  for (size_t i = 0; i < g.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // Rejects both a missing dash at a group border and a stray dash elsewhere.
    if (dash != (g[i] == '-')) return false;
    if (!dash && !(std::isdigit(static_cast<unsigned char>(g[i])) || (g[i] >= 'a' && g[i] <= 'f'))) return false;
  }
  // Index 14 is the first digit of the third group, the version; index 19 is the first of the
  // fourth, whose variant bits allow only 8, 9, a or b.
  return g[14] == '4' && std::string("89ab").find(g[19]) != std::string::npos;
}

using VVM = ViewVisibilityManager;

class PrefsTest : public hx::testing::ShellTest {
 protected:
  // The same store that the classes under test reach through the current world, so raw reads here
  // see their writes.
  engine::PreferenceStore& store() { return world().prefs(); }
};

// The getters must supply the defaults themselves, since no key has been written at this point.
TEST_F(PrefsTest, EmptyStoreDefaults) {
  EXPECT_TRUE(CustPlayerPrefs::isFirstLaunch());
  EXPECT_TRUE(CustPlayerPrefs::isInstalling());
  EXPECT_TRUE(CustPlayerPrefs::isFirstLogin());
  EXPECT_TRUE(CustPlayerPrefs::music());
  EXPECT_TRUE(CustPlayerPrefs::effect());
  EXPECT_FLOAT_EQ(CustPlayerPrefs::music_volume(), 0.7f);
  EXPECT_FLOAT_EQ(CustPlayerPrefs::effect_volume(), 0.7f);
  EXPECT_EQ(CustPlayerPrefs::LastDownApkVersion(), 0);
  EXPECT_FALSE(CustPlayerPrefs::NoLoginMsg());
  EXPECT_EQ(CustPlayerPrefs::PlatformTypeUndealed(), 0);
  EXPECT_EQ(LanguageManager::Instance().LanguageType(), eLANGUAGE_TYPE::ENG);
  EXPECT_EQ(LanguageManager::Instance().LanguageSuffix(), "_eng");
  // The -1 default would show through if the constructor had only read the key; 2 is ENG.
  EXPECT_EQ(store().GetInt("languageType", -1), 2);  // written back at construction
}

TEST_F(PrefsTest, StoredFormsAndKeptValues) {
  CustPlayerPrefs::set_isFirstLaunch(false);
  // The inversion is visible in the raw value: false is stored as 1, true as 0.
  EXPECT_EQ(store().GetInt("isFirstLaunch", -1), 1);
  CustPlayerPrefs::set_isFirstLaunch(true);
  EXPECT_EQ(store().GetInt("isFirstLaunch", -1), 0);
  CustPlayerPrefs::set_music(false);
  EXPECT_EQ(store().GetInt("music", -1), 0);
  CustPlayerPrefs::set_LastDownApkVersion(12531234);
  EXPECT_EQ(store().GetString("LastDownApkVersion"), "12531234");
  EXPECT_EQ(CustPlayerPrefs::LastDownApkVersion(), 12531234);

  // Kept values ignore later changes of the store; the every-access ones follow it.
  store().SetInt("isFirstLaunch", 1);
  store().SetInt("isFirstLogin", 1);
  store().SetInt("NoLoginMsg", 1);
  // The last setter call left 0 in the kept field, so this stays true although the store now says
  // 1. isFirstLogin has no such field and follows the store.
  EXPECT_TRUE(CustPlayerPrefs::isFirstLaunch());
  EXPECT_FALSE(CustPlayerPrefs::isFirstLogin());
  EXPECT_TRUE(CustPlayerPrefs::NoLoginMsg());

  store().SetString("LastDownApkVersion", "12a");
  // The whole text must be a number; a leading "12" is not accepted on its own.
  EXPECT_THROW(CustPlayerPrefs::LastDownApkVersion(), std::invalid_argument);

  // Writes are saved at once: a fresh store on the same file sees them.
  engine::PreferenceStore reopened(store().file());
  // Reads the 0 written by set_music(false) from the file, which proves the save and not just the
  // value in memory.
  EXPECT_EQ(reopened.GetInt("music", -1), 0);
}

TEST_F(PrefsTest, GlobalGuidIsStableUntilEmptied) {
  std::string first = CustPlayerPrefs::GetGlobalGuidString();
  EXPECT_TRUE(IsRandomGuid(first)) << first;
  EXPECT_EQ(CustPlayerPrefs::GetGlobalGuidString(), first);
  // Emptying the key stands for a lost GUID: the next call must make a different one and store it.
  store().SetString("GlobalGuidstr", "");
  std::string second = CustPlayerPrefs::GetGlobalGuidString();
  EXPECT_NE(second, first);
  EXPECT_EQ(store().GetString("GlobalGuidstr"), second);
}

TEST_F(PrefsTest, LaunchCountAskedOnce) {
  int calls = 0;
  // Returns 10, 20 and so on, so a second query would show in the value as well as in the counter.
  CustPlayerPrefs::getLaunchCount = [&] { return ++calls * int64_t{10}; };
  EXPECT_EQ(CustPlayerPrefs::GetUserLostAnalysisOpID(), 10);
  EXPECT_EQ(CustPlayerPrefs::GetUserLostAnalysisOpID(), 10);
  EXPECT_EQ(calls, 1);
}

TEST_F(PrefsTest, LanguageTable) {
  struct Case {
    eLANGUAGE_TYPE type;
    const char* suffix;
    const char* fileSuffix;
  };
  // Covers the CHN exception with its empty file suffix, ordinary names, None, and 42 as a number
  // outside the enumeration.
  const Case cases[] = {
      {eLANGUAGE_TYPE::CHN, "_chn", ""},      {eLANGUAGE_TYPE::THAI, "_thai", "thai_"},
      {eLANGUAGE_TYPE::ENG, "_eng", "eng_"},  {eLANGUAGE_TYPE::None, "_none", "none_"},
      {static_cast<eLANGUAGE_TYPE>(42), "_42", "42_"},
  };
  for (const auto& c : cases) {
    LanguageManager::Instance().SetLanguage(c.type);
    EXPECT_EQ(LanguageManager::Instance().LanguageSuffix(), c.suffix);
    EXPECT_EQ(LanguageManager::Instance().GetLanguageSuffix(), c.fileSuffix);
    // The raw number is stored even for a value without a name.
    EXPECT_EQ(store().GetInt("languageType", -1), static_cast<int32_t>(c.type));
  }
  LanguageManager::Instance().SetLanguage(eLANGUAGE_TYPE::HMT);
  // Drops the instance but not the store, so the next Instance() call has to rebuild itself from
  // the stored HMT.
  LanguageManager::ResetStatics();
  EXPECT_EQ(LanguageManager::Instance().LanguageType(), eLANGUAGE_TYPE::HMT);  // read back from the store
  // The domain is not stored, so the new instance starts at THB.
  EXPECT_EQ(LanguageManager::Instance().GetLanguageDomain(), "thb");
  LanguageManager::Instance().SetLanguageDomain(eLANGUAGE_DOMAIN::None);
  EXPECT_EQ(LanguageManager::Instance().GetLanguageDomain(), "");
  LanguageManager::Instance().SetLanguageDomain(eLANGUAGE_DOMAIN::MOP);
  EXPECT_EQ(LanguageManager::Instance().GetLanguageDomain(), "mop");
}

TEST_F(PrefsTest, VisibilityBits) {
  VVM& v = VVM::Instance();
  EXPECT_TRUE(v.IsVisible_0(37));
  EXPECT_FALSE(v.IsVisible_0(63));  // the largest positive word has bit 63 clear
  // 37 + 64 is 101, and 101 mod 64 is 37 again.
  EXPECT_TRUE(v.IsVisible_0(37 + 64));  // taken modulo 64
  v.InitDataFromHttp(0, 0);
  EXPECT_FALSE(v.IsVisible_0(37));
  // 2147483648 is 2 to the power 31, so bit 31 is the only one set in word 1. The server's word
  // still has its initial bits, which lets the next check pass.
  v.InitDataFromHttp(1, 2147483648LL);
  EXPECT_TRUE(v.IsVisible_1(31));
  EXPECT_FALSE(v.IsVisible_1(30));
  // The game server's own bit must be set too, unless the second host is in use.
  v.InitDataFromServer(1, 0);
  EXPECT_FALSE(v.IsVisible_1(31));
  // With the flag on, the server's word, still 0, is no longer consulted.
  CommonVariable::IsSubmitEnvironment = true;
  EXPECT_TRUE(v.IsVisible_1(31));
  // Valid positions are 0 to 9, so 10 and -1 are the nearest ones outside.
  EXPECT_THROW(v.IsVisible(10, 0), std::out_of_range);
  EXPECT_THROW(v.InitDataFromHttp(-1, 0), std::out_of_range);
  VVM::Words* words = nullptr;
  VVM::Words* personal = nullptr;
  v.GetBitValue(words, personal);
  // The pointer leads to the live array, so it shows the value set earlier through
  // InitDataFromHttp.
  EXPECT_EQ((*words)[1].load(), 2147483648LL);
}

TEST_F(PrefsTest, HiddenSets) {
  VVM& v = VVM::Instance();
  v.InitGiftPackageVisible("3,17,42");
  // Listed ids are hidden, and an id that is not listed, such as 5, is visible.
  EXPECT_FALSE(v.IsGiftPackageVisible(17));
  EXPECT_TRUE(v.IsGiftPackageVisible(5));
  EXPECT_EQ(v.GetGiftPackageVisible().size(), 3u);
  EXPECT_THROW(v.InitGiftPackageVisible("1,x"), std::invalid_argument);
  // The failed call had already cleared the old list, so 17 is visible again, and the valid 1 was
  // not added either.
  EXPECT_TRUE(v.IsGiftPackageVisible(17));
  v.InitHideCannoneVisible("");
  // The cannon query has the opposite sense to the gift one: true means the key is in the set.
  EXPECT_FALSE(v.IsHideCannonVisible("c1"));
  EXPECT_TRUE(v.GetHideCannonVisible().empty());
  v.InitHideCannoneVisible("c1, c2");
  EXPECT_TRUE(v.IsHideCannonVisible("c1"));
  // The space after the comma stays part of the key, so "c2" without it would not match.
  EXPECT_TRUE(v.IsHideCannonVisible(" c2"));  // kept unchanged
}

}  // namespace
