/*
 * Feeds enciphered JSON bodies to ConfigReplyReader::Read and checks what reaches the record, the
 * entry's fields and the process-wide values. The fixture owns variables in place of the entry's
 * fields and binds them by reference at each read, so several reads in one test build on each
 * other as successive replies would. The tests go from a full reply, through replies that fail
 * part-way, to bodies that give no record, and end with the version formatting on its own.
 */
#include "client/shell/config_request/config_reply_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/core/log/debug_info_str.h"
#include "client/core/prefs/view_visibility_manager.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/versions/commons.h"
#include "client/scripting/records/data_for_lua.h"
#include "client/shell/entry/entry_test_support.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/update/controller/dynamic_update_info.h"

namespace {

using hx::testing::EncipheredReply;

class ConfigReplyReaderTest : public hx::testing::ShellTest {
 protected:
  void Read(const std::optional<std::string>& body) {
    ConfigReplyReader::Read(body, ConfigReplyTarget{dui, tempVersion, recvData, servers, index, serversTemp,
                                                    indexTemp, debugDevices});
  }
  void ReadJson(const std::string& json) { Read(EncipheredReply(json)); }

 public:
  // Public because the case checks below reach these through a ConfigReplyReaderTest&. A TEST_F
  // body belongs to a derived class, which may not use protected members through a reference to
  // its base.
  std::shared_ptr<DynamicUpdateInfo> dui;
  // A marker: it is still "old" only if a read never got as far as storing a version.
  std::optional<std::string> tempVersion = "old";
  bool recvData = false;
  std::shared_ptr<std::vector<std::string>> servers, serversTemp;
  // -1 lies outside any list, so an index the reader chose can be told from the starting value.
  int32_t index = -1, indexTemp = -1;
  std::string debugDevices;
};

TEST_F(ConfigReplyReaderTest, ACompleteReplyFillsTheRecordAndTheSharedValues) {
  // Static state that other code may have switched on. Clearing it here means the later check
  // passes only if this reply turned it on.
  UserLostAnalysis::isActive = false;
  // The values are picked for their conversions: dwUpdate has a fraction, visibility words come
  // both as text and as numbers, and hideContent9 is 2^53 + 1, which a double cannot hold.
  ReadJson(R"({"code":0,"data":{
    "version":"10230045","UrlAddress":"https://dl.test/app.apk","StoreUpgradeURL":"https://dl.test/res/",
    "BackupUrlAddress":"https://main.test/res/","ShareURL":"a;b;c","LimitShowID":"4000000000","dwUpdate":1.9,
    "LoginServer":"10.0.0.1:8600,10.0.0.2:8601,10.0.0.3:8602","LoginServerTemp":"10.9.9.9:7000",
    "ip":"203.0.113.7","gameID":"31","isTestAds":"1","AdsOstav":"120.5","AdsOther":"60","TrasStatus":"2",
    "DebugDevice":"AA,BB","UpdateMs":"1","UpdateInstall":"r77","UpgradeDisabled":"1",
    "hideContent":"-1","newhideContent":1073741824,"hideContent3":2.5,"hideContent9":"9007199254740993",
    "giftPackageVisible":"5,6","HideCannon":"gold","giftshowCount":"3","H5GameURL":"https://h5.test/",
    "ApkMd5":"abc","MainSiteApkUrl":"https://main.test/app.apk","updateInPackage":"2"}})");
  ASSERT_TRUE(dui);
  EXPECT_TRUE(recvData);
  // False is the mark of a read that got through all its keys; the failing cases below leave it
  // true.
  EXPECT_FALSE(dui->getHttpF());
  EXPECT_EQ(dui->serverStatus(), 1) << "truncated toward zero";
  EXPECT_EQ(dui->version, "1.02.3.0045");
  EXPECT_EQ(tempVersion, "1.02.3.0045");
  EXPECT_EQ(dui->appurl, "https://dl.test/app.apk");
  EXPECT_EQ(dui->resurl, "https://dl.test/res/");
  EXPECT_EQ(dui->sMainSiteResUrl, "https://main.test/res/");
  // "a;b;c" is split at the semicolons, and the Gift type picks the second part.
  EXPECT_EQ(dui->ShareUrl(DynamicUpdateInfo::ShareUrlType::Gift), "b");
  // Above the int32 maximum of 2147483647, so the value has to be held unsigned.
  EXPECT_EQ(DataForLua::LimitShowID, 4000000000u);
  EXPECT_EQ(*servers, (std::vector<std::string>{"10.0.0.1:8600", "10.0.0.2:8601", "10.0.0.3:8602"}));
  // Any of the three entries may be chosen, so only the range is checked. The second list has one
  // entry, which leaves 0 as its sole valid index.
  EXPECT_TRUE(index >= 0 && index < 3) << index;
  EXPECT_EQ(indexTemp, 0);
  EXPECT_EQ(Commons::localIpAddr, "203.0.113.7");
  EXPECT_EQ(dui->gameID, "31");
  EXPECT_TRUE(dui->isTest);
  EXPECT_FLOAT_EQ(dui->coolDown_Ostav, 120.5f);
  EXPECT_FLOAT_EQ(dui->coolDown_Other, 60.0f);
  EXPECT_EQ(dui->TrasStatus, 2);
  EXPECT_EQ(debugDevices, "AA,BB");
  EXPECT_TRUE(dui->updatem());
  EXPECT_EQ(dui->updateinstall(), "r77");
  EXPECT_EQ(dui->UpgradeDisabled, 1);
  EXPECT_FALSE(dui->updateAPKInside);
  EXPECT_TRUE(hx::testing::Logged("dui.updateAPKInside = false11111111111111111111"));
  EXPECT_EQ(dui->apkmd5, "abc");
  EXPECT_EQ(dui->sMainSiteApkUrl, "https://main.test/app.apk");
  EXPECT_EQ(CommonVariable::H5GameUrl, "https://h5.test/");
  EXPECT_EQ(DataForLua::GiftOpenTotalCount, 3);
  // Id 5 is listed in "5,6" and is expected to be reported as not visible, the reverse of what the
  // key's name suggests.
  EXPECT_FALSE(ViewVisibilityManager::Instance().IsGiftPackageVisible(5));
  EXPECT_TRUE(ViewVisibilityManager::Instance().IsHideCannonVisible("gold"));

  // Visibility: words 0 and 1 reach the manager, all ten reach the scripts as 64 binary digits.
  EXPECT_TRUE(UserLostAnalysis::isActive) << "bit 30 of word 1 switches the funnel uploads";
  EXPECT_EQ(ViewVisibilityManager::Instance().visibilityBit[0].load(), -1);
  ASSERT_TRUE(DataForLua::ViewVisibleValue);
  const auto& words = *DataForLua::ViewVisibleValue;
  ASSERT_EQ(words.size(), 10u);
  EXPECT_EQ(words[0], std::string(64, '1'));
  // 1073741824 is 2^30. With the highest bit first, that is 33 zeros, the one, then 30 zeros: 64
  // digits.
  EXPECT_EQ(words[1], std::string(33, '0') + "1" + std::string(30, '0'));
  // The reply has no key for this word; a missing word counts as zero and does not end the read.
  EXPECT_EQ(words[2], std::string(64, '0'));
  EXPECT_EQ(words[3], std::string(62, '0') + "10") << "2.5 rounds to even";
  // Bits 53 and 0 are set: 10 zeros, a one, 52 zeros, a one. Going through a double would round to
  // 2^53 and lose the last digit.
  EXPECT_EQ(words[9], std::string(10, '0') + "1" + std::string(52, '0') + "1") << "a decimal text is read exactly";
  EXPECT_EQ(InitGameProgressManager::Instance().GetProgress(E_INITGAME_ACTION::CHECKUPDATE), 25u);
}

TEST_F(ConfigReplyReaderTest, AKeyMissingOrOfTheWrongTypeLeavesAnIncompleteRecord) {
  // `check` is null where the outcome shared by all cases, an incomplete record, is the whole
  // expectation.
  struct Case {
    const char* name;
    const char* json;
    std::function<void(ConfigReplyReaderTest&)> check;
  };
  const std::vector<Case> cases = {
      {"no dwUpdate", R"({"data":{"version":"10230045","UrlAddress":"u"}})",
       [](ConfigReplyReaderTest& t) {
         EXPECT_EQ(t.dui->version, "1.02.3.0045") << "formatted before the failure";
         EXPECT_EQ(t.dui->appurl, "") << "URLs are stored only once the reply is complete";
       }},
      {"UpdateMs as a number", R"({"data":{"dwUpdate":1,"DebugDevice":"AA","UpdateMs":1,"UpgradeDisabled":"1"}})",
       [](ConfigReplyReaderTest& t) {
         EXPECT_EQ(t.debugDevices, "AA") << "keys before the failing one keep their effect";
         EXPECT_EQ(t.dui->UpgradeDisabled, 0) << "keys after it are not read";
         EXPECT_EQ(t.dui->serverStatus(), 1);
       }},
      {"null dwUpdate", R"({"data":{"dwUpdate":null}})", nullptr},
      {"text dwUpdate", R"({"data":{"dwUpdate":"1"}})", nullptr},
      {"a URL as a number", R"({"data":{"UrlAddress":5,"dwUpdate":1}})", nullptr},
      {"an unreadable number text", R"({"data":{"dwUpdate":1,"TrasStatus":"two"}})", nullptr},
      {"a word out of range", R"({"data":{"dwUpdate":1,"hideContent":1e30}})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are set against the expected result: a record found afterwards was made by this case,
    // and a false recvData was cleared by this read.
    dui.reset();
    recvData = true;
    ReadJson(c.json);
    ASSERT_TRUE(dui);
    EXPECT_TRUE(dui->getHttpF());
    EXPECT_FALSE(recvData);
    if (c.check) c.check(*this);
  }
  // JSON null is an absent value, and LimitShowID of another type is ignored.
  ReadJson(R"({"data":{"version":null,"UrlAddress":null,"LimitShowID":7,"dwUpdate":1}})");
  // dwUpdate alone is enough for a complete record; the null keys beside it do not count as
  // failures.
  EXPECT_FALSE(dui->getHttpF());
  // With a null version the record and tempVersion part ways: the record reads "-1.-1.-1" while
  // the entry's copy becomes absent.
  EXPECT_EQ(dui->version, "-1.-1.-1");
  EXPECT_EQ(tempVersion, std::nullopt);
  EXPECT_EQ(dui->appurl, std::nullopt);
  EXPECT_EQ(DataForLua::LimitShowID, 0u);
  EXPECT_EQ(Commons::localIpAddr, std::nullopt) << "a reply without \"ip\" leaves no text";
}

TEST_F(ConfigReplyReaderTest, BodiesWithoutAUsableDataObjectMakeNoRecord) {
  const std::vector<std::optional<std::string>> bodies = {
      std::nullopt, "", "<html>503 Service Unavailable</html>", EncipheredReply("not json"),
      EncipheredReply("[1,2]"), EncipheredReply(R"({"code":1})"), EncipheredReply(R"({"data":"x"})"),
      // A hundred thousand levels inside a usable reply: refused while parsing, the process stays up.
      EncipheredReply(R"({"data":{"status":1,"deep":)" + std::string(100000, '[') + std::string(100000, ']') + "}}"),
      EncipheredReply(R"({"data":{}})")};
  // dui starts null and is not reset between bodies, so a record made by one of them would also
  // fail the checks after it.
  for (const auto& body : bodies) {
    Read(body);
    EXPECT_EQ(dui, nullptr) << body.value_or("<none>");
  }
  EXPECT_TRUE(hx::testing::Logged("Json Data Null/Empty"));
  EXPECT_EQ(tempVersion, "old");
  // Holds the text of the last body read, so the empty "data" object has to stay at the end of the
  // list.
  EXPECT_EQ(DebugInfoStr::httpRequestTxT, R"({"data":{}})") << "the deciphered text is kept for the console";
}

TEST_F(ConfigReplyReaderTest, VersionDigitsBecomeTheDottedForm) {
  EXPECT_EQ(ConfigReplyReader::DottedVersion("10230045"), "1.02.3.0045");
  EXPECT_EQ(ConfigReplyReader::DottedVersion("12345"), "0.00.1.2345");
  // Nine digits: the padding adds nothing, and the digit after the eighth is dropped.
  EXPECT_EQ(ConfigReplyReader::DottedVersion("123456789"), "1.23.4.5678");
  int32_t a, b, c, d;
  // The dotted form must be readable by the parser used for version comparison, where leading
  // zeros vanish: "02" is 2 and "0045" is 45.
  ASSERT_TRUE(CommonVariable::GetVersion("1.02.3.0045", a, b, c, d));
  EXPECT_EQ((std::vector<int32_t>{a, b, c, d}), (std::vector<int32_t>{1, 2, 3, 45}));
}

}  // namespace
