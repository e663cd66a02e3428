/*
 * Checks the step recorder and the view/button record in three layers. FunnelTest drives the
 * recorder directly, with a registered host profile standing behind the device calls, and looks at
 * its queue and furthest step. FunnelUploadTest adds a local HTTPS server and steps frames until
 * uploads finish, then inspects the received posts. The record of view and button names is tested
 * without a fixture, so that test resets the singleton itself.
 */
#include "client/platform/funnel/user_lost_analysis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/core/ciphers/des_helper.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/platform/device/device_interface.h"
#include "client/platform/funnel/user_behaviour_record.h"
#include "client/resources/fetch/fetch_test_server.h"
#include "client/testing/client_test_env.h"
#include "engine/app/system_info.h"
#include "engine/java/java_registry.h"
#include "engine/web/tls_settings.h"
#include "native/host_classes.h"

namespace {

using hx::testing::FetchTestServer;
using hx::testing::Logged;

constexpr const char* kHost = FetchTestServer::kHost;
// Only a name for the direct form: the upload fixture maps this port to whatever port the local
// server really listens on.
constexpr int kDirectPort = 8443;

class FunnelTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Instance() later takes deviceId and OpID from this profile's deviceID and launchCount, so
    // the classes must be registered before a test makes the recorder.
    host_ = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
    CS::DeviceInterface::Init();
  }

  // Steps recorded without uploads: the recorder made, nothing stepped.
  std::shared_ptr<UserLostAnalysis> Recorder() { return UserLostAnalysis::Instance(); }

  native::HostClasses host_;
};

TEST_F(FunnelTest, StepsOnlyMoveForward) {
  auto funnel = Recorder();
  struct Case {
    int32_t step;
    bool queued;
  };
  // The recorder starts at 300, so 300 itself is not above it. 400 is queued once, and its repeat
  // is refused because the test is strictly greater.
  for (const Case& c : std::vector<Case>{{300, false}, {250, false}, {400, true}, {400, false}, {350, false}}) {
    const size_t before = funnel->QueuedSteps().size();
    funnel->TriggerStep(c.step);
    EXPECT_EQ(funnel->QueuedSteps().size(), before + (c.queued ? 1 : 0)) << c.step;
  }
  EXPECT_EQ(funnel->QueuedSteps(), std::vector<int32_t>{400});
  EXPECT_EQ(funnel->CurrentStep(), 400);

  UserLostAnalysis::isActive = false;
  funnel->TriggerStep(500);
  // A step ignored by the switch must not raise the furthest step either, or it could never be
  // recorded later.
  EXPECT_EQ(funnel->CurrentStep(), 400);
  EXPECT_EQ(funnel->TriggerStepSyn(2000), nullptr);  // no switch, no upload
  EXPECT_EQ(funnel->CurrentStep(), 2000);
  EXPECT_EQ(funnel->QueuedSteps(), std::vector<int32_t>{400});
  // Queued steps wait while the switch is off.
  world().Step();
  EXPECT_EQ(funnel->QueuedSteps(), std::vector<int32_t>{400});
  funnel->set_CurrentStep(10);  // the setter alone may lower it
  EXPECT_EQ(funnel->CurrentStep(), 10);
}

TEST_F(FunnelTest, JavaStepsGoNativeOnAndroidOnly) {
  app().set_platform(engine::RuntimePlatform::Android);
  UserLostAnalysis::JavaTriggerStep(E_USERLOST_STEP::Awake);
  const auto native = host_.deviceUtil->script().CallsOf("triggerStep");
  ASSERT_EQ(native.size(), 1u);
  // 94 is below the initial 300 and still goes through, as the Android path makes no comparison
  // with the furthest step.
  EXPECT_EQ(native[0].args[0], engine::java::JavaValue(int32_t{94}));
  EXPECT_EQ(Recorder()->CurrentStep(), UserLostAnalysis::kInitialStep);

  app().set_platform(engine::RuntimePlatform::LinuxPlayer);
  UserLostAnalysis::JavaTriggerStep(E_USERLOST_STEP::Awake);  // not above 300
  UserLostAnalysis::JavaTriggerStep(E_USERLOST_STEP::LocalMD5);
  EXPECT_EQ(Recorder()->QueuedSteps(), std::vector<int32_t>{400});
  // Still the one call made while the platform was Android; the two later steps stayed in the
  // recorder.
  EXPECT_EQ(host_.deviceUtil->script().CallsOf("triggerStep").size(), 1u);
}

TEST_F(FunnelTest, TheRecorderIsMadeOnTheMainThreadAndRecordsFromAnyThread) {
  world().systemInfo().set_deviceModel("HX-Desktop");
  auto funnel = Recorder();
  EXPECT_EQ(funnel->gameObject()->name(), "UserLostAnalysis");
  EXPECT_EQ(funnel->deviceId, native::HostProfile().deviceID);
  EXPECT_EQ(funnel->deviceModel, "HX-Desktop");
  EXPECT_EQ(funnel->OpID, native::HostProfile().launchCount);
  EXPECT_EQ(UserLostAnalysis::Instance(), funnel);

  // Concurrent raises never lower the furthest step, and the queue keeps the order they were reached in.
  std::vector<std::thread> workers;
  for (int32_t t = 0; t < 4; ++t) {
    workers.emplace_back([t] {
      // Each thread starts at 400 + t and strides by 4, so together they offer every value from
      // 400 to 2399 once. Thread 3 ends on 403 + 4 * 499 = 2399.
      for (int32_t step = 400 + t; step < 2400; step += 4) UserLostAnalysis::Instance()->TriggerStep(step);
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(funnel->CurrentStep(), 2399);
  // The queue's length is not asserted, since it depends on the interleaving: values that arrive
  // after a higher one are refused.
  const auto queued = funnel->QueuedSteps();
  // Sorted with no equal neighbours means strictly increasing.
  EXPECT_TRUE(std::is_sorted(queued.begin(), queued.end()) &&
              std::adjacent_find(queued.begin(), queued.end()) == queued.end());

  // Gone with its scene object: the next main-thread use makes a new one; a worker may not.
  world().DestroyImmediate(funnel->gameObject());
  bool refused = false;
  std::thread([&] {
    // Caught inside the thread, because an exception leaving a thread's function ends the process.
    // The join makes the later read of `refused` free of a race.
    try {
      UserLostAnalysis::Instance();
    } catch (const std::logic_error&) {
      refused = true;
    }
  }).join();
  EXPECT_TRUE(refused);
  // The new recorder starts again at 300; the 2399 went with the old one.
  EXPECT_EQ(Recorder()->CurrentStep(), UserLostAnalysis::kInitialStep);
}

TEST_F(FunnelTest, RepliesMoveTheStepForwardWhenAccepted) {
  auto funnel = Recorder();
  // Starting at 500 puts the reply's 400 behind the furthest step and 1903 ahead of it.
  funnel->set_CurrentStep(500);
  struct Case {
    const char* reply;
    int32_t expected;
    bool logged;
  };
  // Kept in a named string because the case table stores only its c_str() pointer.
  const std::string deep = R"({"status":1,"data":{"type":3000,"x":)" + std::string(100000, '{') + "}}";
  // All cases share one recorder, so their order matters: 1903 must come before 2000, and the
  // refused ones expect the 500 set above.
  const std::vector<Case> cases = {
      {R"({"status":0,"data":{"type":3000}})", 500, false},
      {deep.c_str(), 500, false},  // refused while parsing, as any text that is no JSON
      {R"({"status":1})", 500, false},
      {R"({"status":1,"data":{}})", 500, false},
      {"not json", 500, false},
      {R"({"status":"x","data":{"type":3000}})", 500, true},
      {R"({"status":1,"data":7})", 500, true},
      {"[1]", 500, true},
      {R"({"status":1,"data":{"type":400}})", 500, false},
      {R"({"status":1,"data":{"type":1903}})", 1903, false},
      {R"({"status":"1","data":{"type":"2000"}})", 2000, false},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that an entry from an earlier reply is not counted for this one.
    engine::EngineLog::ClearRecent();
    funnel->HandleReply(c.reply);
    EXPECT_EQ(funnel->CurrentStep(), c.expected) << c.reply;
    EXPECT_EQ(!engine::EngineLog::Recent().empty(), c.logged) << c.reply;
  }
  // The last accepted reply left the furthest step at 2000, so 1000 is no longer queued.
  funnel->TriggerStep(1000);
  EXPECT_TRUE(funnel->QueuedSteps().empty());
}

TEST(UserBehaviourRecordTest, KeepsTheLastTenOfEach) {
  // The record is a singleton that outlives a test, so it is emptied both before and after use.
  UserBehaviourRecord::ResetStatics();
  auto& record = UserBehaviourRecord::Instance();
  EXPECT_EQ(record.OpenedViews(), "");
  // Eleven names against a limit of ten push out the oldest, v1.
  for (int i = 1; i <= 11; ++i) record.AddOpenedView("v" + std::to_string(i));
  record.AddClickedButton("ok");
  EXPECT_EQ(record.OpenedViews(), "v2,v3,v4,v5,v6,v7,v8,v9,v10,v11,");
  EXPECT_EQ(record.ClickedButtons(), "ok,");
  UserBehaviourRecord::ResetStatics();
}

// --- Uploads against a loopback HTTPS server that answers both address forms.

class FunnelUploadTest : public FunnelTest {
 protected:
  void SetUp() override {
    FunnelTest::SetUp();
    // The direct-address form reaches the same server on another port, under the certificate's name.
    auto settings = nlohmann::json::parse(hx::testing::ReadText(hx::testing::TestSettingsFile()));
    settings["platformDirectAddress"] = std::string(kHost) + ":" + std::to_string(kDirectPort);
    // The changed settings go to a file under the world's own root, leaving the shared test
    // settings untouched.
    const auto file = world().root() / "funnel_settings.json";
    hx::testing::WriteText(file, settings.dump());
    hx::BuildSettings::Load(file);
    CommonVariable::ResetStatics();
    CommonVariable::SET_HTTP_HEADER_API("");
    CommonVariable::SET_HTTP_PLATFORM_DN(kHost);
    auto tls = server_.Settings();
    // Sends kHost:8443 to the loopback server's actual port, so both address forms arrive at one
    // server and are told apart by the host they name.
    tls.overrides.push_back(engine::HostOverride{kHost, kDirectPort, "127.0.0.1", static_cast<uint16_t>(server_.port())});
    engine::Web::Configure(tls);
    UseVirtualFrames(0.1);
  }
  void TearDown() override {
    server_.Release();
    FunnelTest::TearDown();
  }

  // Frames, with real time between them for the network and the workers, until `done` (bounded by a
  // generous wall-clock deadline, never asserted on).
  template <typename Done>
  bool RunUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      world().Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Asked once more after the loop, so a condition met by the last frame still counts; a timeout
    // returns false and fails the caller's assertion.
    return done();
  }
  // Counts every coroutine on the shared host, so it means uploads only while a test starts
  // nothing else there.
  bool UploadsRunning() { return CommonsTaskHosts::CoroutineBehaviour()->runningCoroutineCount() > 0; }

  static std::string DirectHost() { return std::string(kHost) + ":" + std::to_string(kDirectPort); }

  FetchTestServer server_;
};

TEST_F(FunnelUploadTest, AStepIsPostedAsTheExactFormBytesAndTheReplyMovesTheStep) {
  server_.Serve("/index", R"({"status":1,"data":{"type":1903}})", "application/json");
  world().systemInfo().set_deviceModel("Fish Phone+7");
  Commons::set_version("1.02.3.0004");
  auto funnel = Recorder();
  funnel->ChannleID = 12;
  funnel->machine_id_md5_raw = "0CC175B9C0F1B6A831C399E269772661";

  funnel->TriggerStep(E_USERLOST_STEP::LocalMD5);
  // Waits for the reply's effect rather than the coroutine's end: HandleReply runs on a pool
  // worker and may finish after the coroutine has returned.
  ASSERT_TRUE(RunUntil([&] { return funnel->CurrentStep() == 1903; }));

  const auto posts = server_.Posts();
  // A try without an error ends the loop, so exactly one post is expected.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].host, kHost);
  EXPECT_EQ(posts[0].target, "/index");
  // Texts unescaped in the query; the Base64 text after "pack=" byte for byte, '+', '/' and '=' as they are.
  const std::string query = "Action=setUserRunoffData&KindID=8&ditch=12&imei=" + native::HostProfile().deviceID +
                            "&type=400&TalkingDataID=0CC175B9C0F1B6A831C399E269772661&DeviceType=Fish Phone+7"
                            "&version=1.02.3.0004&OpID=" + std::to_string(native::HostProfile().launchCount);
  const std::string base64 = TemplatePlugins::Utility::DESHelper::EncodeString(query, CommonVariable::DESStringKey());
  EXPECT_EQ(posts[0].body, "pack=" + base64);
  // The substr(5) skips the five characters of "pack=". Decoding checks the received text itself,
  // besides the comparison with a fresh encoding.
  EXPECT_EQ(TemplatePlugins::Utility::DESHelper::DecodeString(posts[0].body.substr(5), CommonVariable::DESStringKey()),
            query);

  // The server's step is now the furthest one: an earlier step is no longer recorded.
  funnel->TriggerStep(E_USERLOST_STEP::DownloadFiles);
  EXPECT_TRUE(funnel->QueuedSteps().empty());
}

TEST_F(FunnelUploadTest, FailedTriesAlternateTheAddressFormsAndStopAtFifty) {
  // Status 500 gives the request a non-empty error, which is what makes Upload try again.
  server_.Serve("/index", "busy", "text/plain", 500);
  auto funnel = Recorder();
  funnel->TriggerStep(400);
  // Two waits are needed. Before the first frame no coroutine runs yet, so waiting only for the
  // uploads to end would succeed at once with nothing posted.
  ASSERT_TRUE(RunUntil([&] { return funnel->QueuedSteps().empty() && UploadsRunning(); }));
  ASSERT_TRUE(RunUntil([&] { return !UploadsRunning(); }));

  const auto posts = server_.Posts();
  ASSERT_EQ(posts.size(), static_cast<size_t>(UserLostAnalysis::kMaxTries));
  for (size_t i = 0; i < posts.size(); ++i) {
    EXPECT_EQ(posts[i].host, i % 2 == 0 ? std::string(kHost) : DirectHost()) << i;
    // The body is built once, before the first try, and every retry sends the same bytes.
    EXPECT_EQ(posts[i].body, posts[0].body);
  }
  size_t failures = 0;
  // Each match adds 1 and each other entry 0, giving one failure entry per try.
  for (const auto& m : engine::EngineLog::Recent()) failures += m.condition.starts_with("Upload ------------");
  EXPECT_EQ(failures, 50u);
  // Failed tries do not lower the furthest step.
  EXPECT_EQ(funnel->CurrentStep(), 400);
}

TEST_F(FunnelUploadTest, AStalledServerTimesOutAndTheNextTryGoesToTheDirectAddress) {
  // Must be set before the upload starts its first try, since the limit is read for each request;
  // one second keeps the stalled try short.
  UserLostAnalysis::requestTimeoutSeconds = 1;
  server_.Serve("/index", R"({"status":1,"data":{"type":1500}})", "application/json");
  // Only the first post is stalled, so the second try gets the 1500 reply.
  server_.StallPosts(1);
  auto funnel = Recorder();
  funnel->TriggerStep(400);
  ASSERT_TRUE(RunUntil([&] { return funnel->CurrentStep() == 1500; }));
  EXPECT_TRUE(Logged("Upload ------------Request timeout"));
  const auto posts = server_.Posts();
  // The server counts the stalled post as well, hence two: the domain first, then the direct
  // address.
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].host, kHost);
  EXPECT_EQ(posts[1].host, DirectHost());
}

}  // namespace
