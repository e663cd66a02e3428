// The configuration request against loopback HTTPS servers. Frames that only wait for the network run with
// time standing still, so every timed rule is measured on frame time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/log/debug_info_str.h"
#include "client/shell/entry/entry_test_support.h"
#include "client/update/controller/dynamic_update_info.h"

namespace {

using hx::testing::RefusingPort;
using hx::testing::EncipheredReply;
using hx::testing::PlatformTestServer;
using RunState = HxGameEntry::RunState;

constexpr const char* kGoodReply = R"({"data":{"version":"10230045","dwUpdate":1,"hideContent":"-1"}})";

class ServerConfigRequestTest : public hx::testing::EntryTest {
 protected:
  // The attempts seen so far: when each started (frame time) and its URL.
  struct Attempt {
    double at;
    std::string url;
  };

  // Steps frames until the entry starts its next attempt; false when none starts within the bound.
  bool NextAttempt(const std::shared_ptr<HxGameEntry>& entry, int maxFrames = 20000) {
    const auto previous = entry->ct;
    if (!StepUntil([&] { return entry->ct != nullptr && entry->ct != previous; }, maxFrames)) return false;
    attempts.push_back({Now(), DebugInfoStr::httpRequestURL.value_or("")});
    return true;
  }
  // With time standing still, until the running attempt has ended.
  void FinishAttempt(const std::shared_ptr<HxGameEntry>& entry) {
    ASSERT_TRUE(StepFrozenUntil([&] { return entry->ct->isDone(); }));
  }

  std::vector<Attempt> attempts;
};

TEST_F(ServerConfigRequestTest, TheRequestStringAndAGoodReply) {
  PlatformTestServer server;
  server.SetConfigReply(EncipheredReply(kGoodReply));
  Route(server.port(), server.port());
  native::HostProfile profile;
  profile.channelConfig = R"({"channelID":3001})";
  RegisterHost(profile);
  auto entry = CreateEntry();
  ASSERT_TRUE(NextAttempt(entry));
  FinishAttempt(entry);

  ASSERT_TRUE(server.WaitForConfigs(1));
  EXPECT_EQ(server.ConfigTargets()[0],
            "/clientupdate/apiindex?KindID=8&k=4&c=3001&v=10230004&limit=0&mac=&buildversion=1.2.3.4");
  EXPECT_EQ(attempts[0].url, "https://api-example-fish.test/clientupdate/apiindex?KindID=8&k=4&c=3001&v=10230004&"
                             "limit=0&mac=&buildversion=1.2.3.4");
  ASSERT_TRUE(entry->dui);
  EXPECT_EQ(entry->dui->version, "1.02.3.0045");
  EXPECT_TRUE(entry->recvData());
  EXPECT_EQ(entry->currentState, RunState::Init) << "the launch screen has not closed yet";
  EXPECT_FALSE(entry->IsInvoking(HxGameEntry::kRetryMessage)) << "a record ends the attempts";
}

TEST_F(ServerConfigRequestTest, RefusedConnectionsAlternateTheFormsAndEveryThirdOffersTheSettings) {
  native::HostProfile profile;
  profile.networkSettingsAnswer = native::AutoAnswer::Wait;
  RegisterHost(profile);
  PlatformTestServer reports;
  const RefusingPort refusing;
  const int refused = refusing.port();
  UseDirectAddress("127.0.0.1:" + std::to_string(refused));
  Route(refused, reports.port());
  auto entry = CreateEntry();

  ASSERT_TRUE(NextAttempt(entry));
  FinishAttempt(entry);
  EXPECT_EQ(entry->currentState, RunState::OpenApn);
  ASSERT_TRUE(NextAttempt(entry));
  // The direct-address failure is reported to the API host by its domain: let that one report through.
  Route(reports.port(), reports.port());
  FinishAttempt(entry);
  Route(refused, reports.port());
  ASSERT_TRUE(NextAttempt(entry));
  FinishAttempt(entry);

  ASSERT_EQ(attempts.size(), 3u);
  EXPECT_EQ(attempts[0].url.rfind("https://api-example-fish.test/clientupdate/apiindex?", 0), 0u);
  EXPECT_EQ(attempts[1].url.rfind("https://127.0.0.1:" + std::to_string(refused) + "/clientupdate/apiindex?", 0), 0u);
  EXPECT_EQ(attempts[2].url, attempts[0].url);
  for (size_t i = 1; i < attempts.size(); ++i) {
    EXPECT_NEAR(attempts[i].at - attempts[i - 1].at, 0.1, 2.0 / 60) << "retry " << i;
  }

  // The third failure offers the network settings instead of a quick retry.
  const auto offers = host_.deviceUtil->script().CallsOf("OpenDeviceApn");
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].args, (std::vector<engine::java::JavaValue>{std::string("Main"), std::string(),
                                                                   std::string(HxGameEntry::kRetryMessage)}));
  EXPECT_TRUE(entry->mBoApnOpen);
  EXPECT_EQ(entry->mHttpFailedCnt, 0);
  EXPECT_FALSE(entry->IsInvoking(HxGameEntry::kRetryMessage));

  ASSERT_TRUE(reports.WaitForUploads(1));
  bool reported = false;
  for (const std::string& body : reports.Uploads()) {
    const std::string form = PlatformTestServer::FormText(body);
    reported = reported || form.find("&ErrorCon=" + attempts[1].url + " 直连失败, 尝试新地址... - time:(") != std::string::npos;
  }
  EXPECT_TRUE(reported) << "the direct-address failure reached the platform API";

  // The offer's answer starts the next attempt at once.
  world().PostMessage("Main", HxGameEntry::kRetryMessage);
  ASSERT_TRUE(NextAttempt(entry, 2));
  EXPECT_FALSE(entry->mBoApnOpen);
  EXPECT_EQ(attempts[3].url.rfind("https://127.0.0.1:", 0), 0u);
}

TEST_F(ServerConfigRequestTest, AHangingServerTimesOutAfterFifteenSecondsOfFrameTime) {
  PlatformTestServer server;
  server.HangConfig();
  ServeAllFormsOn(server.port());
  SetFrameDelta(0.25);
  auto entry = CreateEntry();
  ASSERT_TRUE(NextAttempt(entry));
  ASSERT_TRUE(server.WaitForConfigs(1));
  ASSERT_TRUE(NextAttempt(entry));
  ASSERT_TRUE(server.WaitForConfigs(2)) << "the direct address reaches the same server";
  const double waited = attempts[1].at - attempts[0].at;
  EXPECT_GE(waited, 15.0);
  EXPECT_LE(waited, 15.0 + 0.1 + 3 * 0.25);
  EXPECT_EQ(entry->mHttpFailedCnt, 1);
  EXPECT_TRUE(entry->useIPDircetConnect) << "the second attempt took the direct address";
}

TEST_F(ServerConfigRequestTest, AServerAnsweringErrorsSeesABoundedRate) {
  PlatformTestServer server;
  server.SetConfigReply("<html>503 Service Unavailable</html>", 503);
  Route(server.port(), server.port());
  SetFrameDelta(0.05);
  auto entry = CreateEntry();
  while (Now() < 60) {
    ASSERT_TRUE(NextAttempt(entry, 2000)) << "after " << attempts.size() << " attempts";
    if (Now() >= 60) break;
    FinishAttempt(entry);
    ASSERT_TRUE(entry->IsInvoking(HxGameEntry::kRetryMessage));
  }
  // 0.1 s, then twice as long each time: 0, 0.1, 0.3, 0.7, ... 51.1 s; the next would be at 81.1 s.
  EXPECT_EQ(attempts.size(), 11u) << "the eleventh starts after the minute";
  EXPECT_GT(attempts.back().at, 60);
  for (size_t i = 1; i < attempts.size(); ++i) {
    const double gap = attempts[i].at - attempts[i - 1].at;
    const double expected = std::min(0.1 * (1 << (i - 1)), 30.0);
    EXPECT_NEAR(gap, expected, 0.06) << "gap " << i;
  }
  ASSERT_TRUE(server.WaitForConfigs(10));
  EXPECT_EQ(entry->mHttpFailedCnt, 0) << "error pages are answers, not network failures";
  EXPECT_FALSE(entry->useIPDircetConnect);
  EXPECT_EQ(entry->dui, nullptr);
}

TEST_F(ServerConfigRequestTest, TheDirectAddressIsCheckedAgainstTheCertificatesIp) {
  PlatformTestServer server;
  server.SetConfigReply(EncipheredReply(kGoodReply));
  const RefusingPort refusing;
  const int refused = refusing.port();
  // The domain is refused, so the second attempt takes the direct address: 127.0.0.1 is in the
  // certificate; 192.0.2.10 (routed to the same server) is not, and fails like a network error.
  struct Case {
    std::string direct;
    bool verified;
  };
  for (const Case& c : {Case{"127.0.0.1:" + std::to_string(server.port()), true}, Case{"192.0.2.10:8443", false}}) {
    SCOPED_TRACE(c.direct);
    UseDirectAddress(c.direct);
    Route(refused, server.port(),
          {engine::HostOverride{"192.0.2.10", 8443, "127.0.0.1", static_cast<uint16_t>(server.port())}});
    auto entry = CreateEntry();
    ASSERT_TRUE(NextAttempt(entry));
    FinishAttempt(entry);
    ASSERT_TRUE(NextAttempt(entry));
    FinishAttempt(entry);
    EXPECT_EQ(entry->dui != nullptr, c.verified);
    EXPECT_EQ(entry->mHttpFailedCnt, c.verified ? 1 : 2);
    EXPECT_EQ(entry->currentState, c.verified ? RunState::Running : RunState::OpenApn) << "a record ends OpenApn";
    world().Destroy(entry->gameObject());
    Step();
    attempts.clear();
  }
}

}  // namespace
