// The platform API as the client meets it: through the client's own TLS settings (the written client
// settings, the demo CA, the host overrides) and its own cipher.

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include "client/core/ciphers/des_helper.h"
#include "client/core/config/build_settings.h"
#include "demo_servers_test_util.h"
#include "engine/web/http_client.h"
#include "engine/web/tls_settings.h"
#include "upload_form.h"

namespace demo {
namespace {

using TemplatePlugins::Utility::DESHelper;

// Runs each test against freshly set up demo servers, with the engine's HTTP client configured
// from the settings file those servers wrote. Requests through Get therefore use the platform's
// host names and reach loopback through the overrides, while Post connects to the port directly.
class PlatformApiTest : public testing::DemoServersTest {
 protected:
  void SetUp() override {
    DemoServersTest::SetUp();
    // The base SetUp has to come first: it provides the servers whose settings file is read here.
    settings_ = hx::BuildSettings::Parse(ReadText(servers_->clientSettingsFile()), "client settings");
    engine::TlsSettings tls{settings_.caBundlePath, {}};
    for (const auto& o : settings_.hostOverrides) {
      tls.overrides.push_back({o.host, static_cast<uint16_t>(o.port), o.toHost, static_cast<uint16_t>(o.toPort)});
    }
    engine::Web::Configure(tls);
  }
  void TearDown() override {
    // The engine's TLS settings are set through static calls rather than per client, so they are
    // dropped before the servers they point at go away.
    engine::Web::Reset();
    DemoServersTest::TearDown();
  }

  static std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A failed request is recorded with EXPECT, since ASSERT cannot be used in a function that
  // returns a value. The test then goes on with whatever body arrived, so a parse error after it
  // may be only a consequence.
  std::string Get(const std::string& url) {
    std::vector<uint8_t> body;
    const engine::HttpResponse response = engine::HttpClient::Get({url}, body);
    EXPECT_TRUE(response.ok()) << url << ": " << response.error << " status " << response.status;
    return std::string(body.begin(), body.end());
  }

  // Posts as the client's uploads do; the DES text goes as it is (its "+" must stay a "+").
  httplib::Result Post(const std::string& body) {
    httplib::SSLClient client("127.0.0.1", ports_.platform);
    client.set_ca_cert_path(settings_.caBundlePath.c_str());
    client.enable_server_certificate_verification(true);
    return client.Post("/index", body, "application/x-www-form-urlencoded");
  }

  // Builds an upload body the way UploadForm::Read takes it apart: the form enciphered with the
  // key from the client settings, after "pack=".
  std::string Pack(const std::string& form) { return "pack=" + DESHelper::EncodeString(form, settings_.desStringKey); }

  hx::BuildSettings settings_;
};

TEST_F(PlatformApiTest, ClientSettingsKeepTheKeysAndPointEveryHostAtItsServer) {
  const auto source = hx::BuildSettings::Parse(ReadText(testing::DemoOptions(work_).settings), "demo settings");
  EXPECT_EQ(settings_.desStringKey, source.desStringKey);
  EXPECT_EQ(settings_.trackingSalt, source.trackingSalt);
  EXPECT_EQ(settings_.platformDirectAddress, "127.0.0.1:" + std::to_string(ports_.platform));
  // Equal counts show that no override was lost; the loop below would pass on an empty list
  // without checking anything.
  ASSERT_EQ(settings_.hostOverrides.size(), source.hostOverrides.size());
  for (const auto& o : settings_.hostOverrides) {
    // The one cdn host is expected at 4433, and every other host at the port the platform API was
    // given for this run.
    EXPECT_EQ(o.toPort, o.host == "cdn.reef-demo.test" ? 4433 : ports_.platform) << o.host;
  }
}

TEST_F(PlatformApiTest, ConfigurationReplyDeciphersUnderTheDomainAndTheDirectAddress) {
  const std::string query = "clientupdate/apiindex?KindID=8&k=4&c=7&v=10000000&limit=0&mac=&buildversion=1.00.0.0";
  for (const std::string& base :
       std::vector<std::string>{"https://api-reef-demo.test/", "https://" + settings_.platformDirectAddress + "/"}) {
    // A wrong key or a damaged reply shows up here, as text that does not parse as the expected
    // JSON.
    const auto reply = nlohmann::json::parse(DESHelper::DecodeString(Get(base + query), settings_.desStringKey));
    const auto& data = reply["data"];
    EXPECT_EQ(data["version"], "10000001");
    EXPECT_TRUE(data["dwUpdate"].is_number());
    EXPECT_EQ(data["StoreUpgradeURL"], settings_.dataDownloadBase);
    EXPECT_EQ(data["LoginServer"], "127.0.0.1:" + std::to_string(ports_.login));
    // Every other value is a text, as the client requires of them.
    for (const auto& [key, value] : data.items()) {
      if (key != "dwUpdate") {
        EXPECT_TRUE(value.is_string()) << key;
      }
    }
  }
  // The count is asserted before indexing, because reading past the end of the list would be
  // undefined.
  const auto http = Logged("http");
  ASSERT_EQ(http.size(), 2u);
  // An override changes where the connection goes but not the Host header: the first request is
  // logged under its domain name, the second under the address with its port.
  EXPECT_EQ(http[0]["host"], "api-reef-demo.test");
  EXPECT_EQ(http[0]["query"]["c"], "7");
  EXPECT_EQ(http[1]["host"], settings_.platformDirectAddress);
}

TEST_F(PlatformApiTest, TrackingChecksAreVerifiedAndLogged) {
  // The server must arrive at the same text from the query: the hash of "7_4_dev-1" followed
  // directly by the salt.
  const std::string good = TrackingCheck("7", "4", "dev-1", settings_.trackingSalt);
  Get("https://stat-reef-demo.test/gametrack?method=installtrack&market=7&platform=4&mac=dev-1&check=" + good);
  // Get expects success here as well, so this also pins down that a bad check is answered like a
  // good one and differs only in the log.
  Get("https://stat-reef-demo.test/gametrack?method=reachlogintrack&market=7&platform=4&mac=dev-1&check=BAD");
  const auto http = Logged("http");
  ASSERT_EQ(http.size(), 2u);
  EXPECT_EQ(http[0]["action"], "installtrack");
  EXPECT_EQ(http[0]["checkValid"], true);
  EXPECT_EQ(http[1]["action"], "reachlogintrack");
  EXPECT_EQ(http[1]["checkValid"], false);
}

TEST_F(PlatformApiTest, UploadsAreDecipheredAndAnswered) {
  // An error text may hold "&" and "=": the keys that follow it tell where it ends.
  auto error = Post(Pack("Action=setGameError&_time=1&KindID=8&GameID=0&ditch=7&version=1.00.0.0&sendTimes="
                         "20260101120000&ErrorCon=a=b&c - time:(00:00:01)&imei=ABC"));
  // The result is empty when no response came at all, so it is asserted before it is dereferenced.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->status, 200);
  auto funnel = Post(Pack("Action=setUserRunoffData&KindID=8&ditch=7&imei=dev&type=500&TalkingDataID=X"
                          "&DeviceType=desk&top&version=1.00.0.0&OpID=3"));
  ASSERT_TRUE(funnel);
  // The step goes in as the text "500" and must come back as the number 500.
  EXPECT_EQ(nlohmann::json::parse(funnel->body), (nlohmann::json{{"status", 1}, {"data", {{"type", 500}}}}));
  // The "pack=" start is right, so the refusal comes from what follows: the deciphering or the
  // "Action=" check on its result.
  auto garbage = Post("pack=not DES text");
  ASSERT_TRUE(garbage);
  EXPECT_EQ(garbage->status, 400);

  const auto http = Logged("http");
  // The refused upload is logged too, hence three entries.
  ASSERT_EQ(http.size(), 3u);
  EXPECT_EQ(http[0]["action"], "setGameError");
  EXPECT_EQ(http[0]["form"]["ErrorCon"], "a=b&c - time:(00:00:01)");
  EXPECT_EQ(http[0]["form"]["imei"], "ABC");
  // Cut at every "&", this value would end at "desk" and leave a stray field "top"; the next known
  // key, "version", marks its real end.
  EXPECT_EQ(http[1]["form"]["DeviceType"], "desk&top");
  EXPECT_EQ(http[1]["form"]["type"], "500");
  EXPECT_EQ(http[2]["action"], "unreadable");
}

TEST_F(PlatformApiTest, AnUnknownPathIsLoggedAsSuch) {
  std::vector<uint8_t> body;
  // Calls the client directly because Get would report the 404 as a failure.
  const auto response = engine::HttpClient::Get({"https://api-reef-demo.test/nowhere?x=1"}, body);
  EXPECT_EQ(response.status, 404);
  const auto http = Logged("http");
  ASSERT_EQ(http.size(), 1u);
  EXPECT_EQ(http[0]["action"], "unknown");
  // The path is logged without its query, which has an entry of its own.
  EXPECT_EQ(http[0]["path"], "/nowhere");
}

}  // namespace
}  // namespace demo
