/*
 * Drives the entry's choice of a login server with hand-made lists, versions and records, without
 * any request. StartNetWork is checked through the address it picks and through Platform, which
 * changes only when the game object is really started; ReAllocationLoginIP is checked through the
 * indices it moves. The entry and the hot update share one record, so a test can alter it between
 * calls and see the next call react.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/core/config/platform.h"
#include "client/core/log/log_manager.h"
#include "client/core/text/float_message_sink.h"
#include "client/core/versions/commons.h"
#include "client/shell/config_request/login_server_list.h"
#include "client/shell/entry/entry_test_support.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/controller/dynamic_update_info.h"
#include "engine/app/application.h"
#include "engine/java/java_value.h"

namespace {

using Entries = LoginServerList::Entries;

Entries List(std::vector<std::string> entries) { return std::make_shared<std::vector<std::string>>(std::move(entries)); }

class LoginServerChoiceTest : public hx::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    entry = CreateEntry();
    // Every address is different, so an expected IP alone tells which list and which index were
    // used. Index 1 stands for 10.0.0.2.
    entry->urlLServerAdressArr = List({"10.0.0.1:8600", "10.0.0.2:8601", "10.0.0.3:8602"});
    entry->m_iServerIndex = 1;
    entry->urlLServerAdressArrTemp = List({"10.9.9.9:7000"});
    entry->m_iServrIndexTemp = 0;
    entry->dui = std::make_shared<DynamicUpdateInfo>();
    // StartNetWork goes on only with status 1 when dynamicLoad is on.
    entry->dui->set_serverStatus(1);
    // The record the hot update was started with.
    DynamicDownload::dui = entry->dui;
    // A reference of its own, so tests can still change the record through it whatever happens to
    // the hot update's pointer.
    record = entry->dui;
    hx::FloatMessageSink::handler = [this](const std::string& text) { notices.push_back(text); };
    // The texts looked up by number 75 and 471; the dialog and notice checks compare against them.
    WriteLocalTexts("75,服务器数据不完整\r\n471,没有可用的服务器\r\n");
    // The "StartNetWork" lines are warnings and have to pass the level to be found by the log
    // check.
    TemplatePlugins::Log::LogManager::GetInstance().setLogLevel(TemplatePlugins::Log::LogManager::LOGLEVEL::WARNING);
  }

  // The contents of the native dialogs shown so far.
  std::vector<std::string> Dialogs() {
    std::vector<std::string> contents;
    for (const auto& call : host_.deviceUtil->script().CallsOf("showMessageBox")) {
      contents.push_back(engine::java::FromJava<std::string>(call.args[2]));
    }
    return contents;
  }

  std::shared_ptr<HxGameEntry> entry;
  std::shared_ptr<DynamicUpdateInfo> record;
  std::vector<std::string> notices;
};

TEST_F(LoginServerChoiceTest, TheServerVersionChoosesTheList) {
  struct Case {
    std::optional<std::string> server;
    const char* client;
    const char* ip;
    int32_t port;
    bool submit;
  };
  // The cases share one entry, so each call must overwrite what the one before it chose. In the
  // third, 2.00.0 counts 2000 against 1099 for 1.9.9.
  const std::vector<Case> cases = {
      {"1.02.3.0045", "1.2.4.0", "10.9.9.9", 7000, true},   // 1023 < 1024: the second list
      {"1.02.3.0045", "1.2.3.9", "10.0.0.2", 8601, false},  // equal counts: the main list
      {"2.00.0.0000", "1.9.9.9", "10.0.0.2", 8601, false},
      {std::nullopt, "1.0.0.0", "10.9.9.9", 7000, true},    // no version counts 0.0.0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server.value_or("<none>") + " vs " + c.client);
    entry->set_tempVersion(c.server);
    Commons::set_version(c.client);
    entry->StartNetWork();
    EXPECT_EQ(entry->gameserverIp, c.ip);
    EXPECT_EQ(entry->gameserverPort, c.port);
    EXPECT_EQ(CommonVariable::IsSubmitEnvironment, c.submit);
    // StartNetWork does not write Platform itself, so the value shows that startup was reached
    // with this address.
    EXPECT_EQ(Platform::PlatformIp, c.ip) << "the game object was started";
  }
  // Written by the last case: client 1.0.0 first, then 0.0.0 for the absent server version.
  EXPECT_TRUE(hx::testing::Logged("StartNetWork333333 - 1AA0BB0CC0DD0EE0"));
}

TEST_F(LoginServerChoiceTest, AVersionOfZeroKeepsTheServerAndTheRecordDecidesTheStart) {
  entry->set_tempVersion("0");
  // Belongs to neither list, so finding it afterwards proves that no list was consulted.
  entry->gameserverIp = "192.0.2.1";
  entry->gameserverPort = 9000;
  entry->StartNetWork();
  EXPECT_TRUE(hx::testing::Logged("tempVersion[\"0\"]"));
  EXPECT_EQ(Platform::PlatformIp, "192.0.2.1") << "the previous server is started";

  // Clears the address left by the first start; otherwise an unchanged value would look like a new
  // start.
  Platform::ResetStatics();
  entry->set_tempVersion("1.02.3.0045");
  record->set_serverStatus(0);
  // The address is chosen before the status is looked at, so only Platform can show that nothing
  // was started.
  entry->StartNetWork();
  EXPECT_EQ(Platform::PlatformIp, "") << "a server status other than 1 attaches nothing";

  record->set_serverStatus(1);
  record->set_getHttpF(true);
  entry->StartNetWork();
  EXPECT_EQ(Dialogs(), std::vector<std::string>{"服务器数据不完整"}) << "an incomplete reply shows local text 75 instead";
  EXPECT_EQ(Platform::PlatformIp, "");

  DynamicDownload::dui.reset();
  EXPECT_THROW(entry->StartNetWork(), std::runtime_error) << "no reply at all is an error the script sees";
}

TEST_F(LoginServerChoiceTest, ReAllocationMovesToTheNextServerOfEachList) {
  // 9000 against 1000: the server is not older, so the main list supplies the address.
  entry->set_tempVersion("9.00.0.0000");
  Commons::set_version("1.0.0.0");
  entry->m_iServerIndex = 2;
  entry->ReAllocationLoginIP();
  EXPECT_EQ(entry->m_iServerIndex, 0) << "from the last entry back to the first";
  // A list with one entry wraps onto itself: 0 + 1 is past the end, so the index returns to 0.
  EXPECT_EQ(entry->m_iServrIndexTemp, 0);
  EXPECT_EQ(entry->gameserverIp, "10.0.0.1");
  EXPECT_EQ(Platform::PlatformIp, "10.0.0.1");
  EXPECT_EQ(Platform::PlatformPort, 8600);
  EXPECT_FALSE(CommonVariable::IsSubmitEnvironment) << "no submit switch here";

  entry->urlLServerAdressArrTemp.reset();
  entry->ReAllocationLoginIP();
  EXPECT_EQ(entry->m_iServerIndex, 1) << "an absent list does not stop the other";
  EXPECT_EQ(entry->m_iServrIndexTemp, 0);

  // An empty version names no server, so the address is cleared, yet the main index still moves
  // from 1 to 2.
  entry->set_tempVersion("");
  entry->ReAllocationLoginIP();
  EXPECT_EQ(entry->gameserverIp, "");
  EXPECT_EQ(entry->gameserverPort, 0);
  EXPECT_EQ(notices, std::vector<std::string>{"没有可用的服务器"}) << "local text 471 as a floating message";
  EXPECT_EQ(Platform::PlatformPort, 0);

  world().application().set_platform(engine::RuntimePlatform::WindowsEditor);
  entry->gameserverIp = "editor.test";
  entry->ReAllocationLoginIP();
  // 2 is where the previous call left the index; another step would have wrapped it to 0.
  EXPECT_EQ(entry->m_iServerIndex, 2) << "the Windows editor only copies the server";
  EXPECT_EQ(Platform::PlatformIp, "editor.test");
}

TEST_F(LoginServerChoiceTest, TheGettersFallBackOutsideTheLists) {
  // Past the three entries, and below with -1 before them: both count as no choice and give the
  // fallback host and kNoPort.
  entry->m_iServerIndex = 5;
  EXPECT_EQ(entry->urlLServer(), "localhost");
  EXPECT_EQ(entry->LServerPort(), 65535);
  entry->m_iServerIndex = -1;
  EXPECT_EQ(entry->LServerPort(), 65535);
  entry->urlLServerAdressArrTemp.reset();
  EXPECT_EQ(entry->urlLServerTemp(), "127.0.0.1");
  EXPECT_EQ(entry->LServerPortTemp(), 65535);

  // Three shapes of entry: no port, a port that is no number, and a further part after the port.
  // The first two still give a host; only asking for the port throws.
  entry->urlLServerAdressArr = List({"host-only", "host:port", "a:8600:extra"});
  entry->m_iServerIndex = 0;
  EXPECT_EQ(entry->urlLServer(), "host-only");
  EXPECT_THROW(entry->LServerPort(), std::runtime_error);
  entry->m_iServerIndex = 1;
  EXPECT_THROW(entry->LServerPort(), std::runtime_error);
  entry->m_iServerIndex = 2;
  EXPECT_EQ(entry->urlLServer(), "a");
  EXPECT_EQ(entry->LServerPort(), 8600);
}

}  // namespace
