/*
 * Runs the SDK facade against a scripted native host and checks both directions: the requests that
 * reach the Java class, and the answers that come back as "_Callback" messages. An answer is
 * either passed straight to the handler or sent by the host to the entry object, where it waits
 * until the world steps. Handler and log redaction are also tested apart from that path, as is the
 * Android action. Tests share the fixture's host, entry object and record of events, and the
 * handler is reached through its single instance, whose request counter appears in each recorded
 * event.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/platform/sdk/sdk_log_redaction.h"
#include "client/platform/sdk/sdk_util_action_android.h"
#include "client/platform/sdk/sdk_util_handler.h"
#include "client/testing/client_test_env.h"
#include "engine/java/java_exception.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"

namespace {

using Varlin::Utils::Sdk::Ostav::NotImplementedError;
using Varlin::Utils::Sdk::Ostav::RedactSdkSecrets;
using Varlin::Utils::Sdk::Ostav::ResponseState;
using Varlin::Utils::Sdk::Ostav::ResultData;
using Varlin::Utils::Sdk::Ostav::SDKUtilActionAndroid;
using Varlin::Utils::Sdk::Ostav::ShareContentType;
using engine::java::JavaValue;
using hx::testing::Logged;

// What the entry does with the native module's messages on its own object.
class EntryReceiver : public engine::WenkBehaviour {
 public:
  EntryReceiver() {
    // The cast accepts exactly std::string; a message carrying another type would throw
    // std::bad_any_cast here.
    RegisterMessage("_Callback", [](const std::any& argument) {
      SDKUtilHandler::Instance()._Callback(std::any_cast<std::string>(argument));
    });
  }
};

// Leaves the handler unstarted and without listeners, so a test decides for itself whether Start
// or SubscribeAll comes first; several cases depend on that order.
class SdkBridgeTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Each virtual frame lasts 0.1 s, so RunFrames(4) moves the clock by 0.4 s. The retry test
    // counts on this length.
    UseVirtualFrames(0.1);
    // The host classes must be registered before an action is made: with the Java class absent,
    // the action calls nothing and returns defaults.
    host_ = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
    entry_ = world().CreateObject("HxGameEntry");
    entry_->AddComponent<EntryReceiver>();
    // The recorder takes the steps; nothing is uploaded while it is off.
    UserLostAnalysis::Instance();
    UserLostAnalysis::isActive = false;
  }

  SDKUtilHandler& Handler() { return SDKUtilHandler::Instance(); }
  native::HostScript& Sdk() { return host_.sdkUtilAction->script(); }
  void Start() { Handler().Start(entry_); }

  // Subscribes to all eight events; each result lands in `seen` as "event req state platform data".
  void SubscribeAll() {
    // The outer lambda fixes the event's name and returns the listener. It keeps only the pointer,
    // which is enough because the names are string literals. Null data is written as "-", which
    // keeps a cancel apart from an empty table "{}".
    auto record = [this](const char* name) {
      return [this, name](int32_t req, ResponseState state, int32_t type, ResultData data) {
        seen.push_back(std::string(name) + " " + std::to_string(req) + " " + std::to_string(static_cast<int>(state)) +
                       " " + std::to_string(type) + " " + (data ? data->dump() : "-"));
      };
    };
    auto& h = Handler();
    h.authSuccessHandler.Add(record("auth"));
    h.showUserSuccessHandler.Add(record("user"));
    h.purchaseResultHandler.Add(record("purchase"));
    h.shareResultHandler.Add(record("share"));
    h.backToGameEnterHandler.Add(record("back"));
    h.exitErrorHandler.Add(record("exit"));
    h.getuuid.Add(record("uuid"));
    h.sdkInitCallBack.Add(record("init"));
  }

  native::HostClasses host_;
  std::shared_ptr<engine::SceneObject> entry_;
  std::vector<std::string> seen;
};

TEST_F(SdkBridgeTest, StartBindsOnceAndSendsTheInitialisationMessage) {
  Start();
  Start();
  // The second Start must leave no trace, so one constructor call and one initialisation are
  // expected. The constructor receives the object name and message name under which answers come
  // back; they have to match the entry object and EntryReceiver's registration.
  const auto made = Sdk().CallsOf("<init>");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].args, (std::vector<JavaValue>{std::string("HxGameEntry"), std::string("_Callback")}));
  const auto init = Sdk().CallsOf("initSDKAndSetPlatfromConfig");
  ASSERT_EQ(init.size(), 1u);
  const nlohmann::json expected = {{"url_api", CommonVariable::HttpPlatformUrlApi() + "index"},
                                   {"url_ip", CommonVariable::HttpPlatformUrlApi_IP() + "index"}};
  // Both sides are compared as parsed JSON, so the order of members in the sent text doesn't
  // matter.
  EXPECT_EQ(nlohmann::json::parse(std::get<std::string>(init[0].args[0])), expected);
}

TEST_F(SdkBridgeTest, RequestsCarryTheCounterAndAnswersArriveAsCallbackMessages) {
  Start();
  SubscribeAll();
  Handler().Authorize(24, nlohmann::json{{"scope", "all"}});
  Handler().GetUserInfo(24);
  const auto auth = Sdk().CallsOf("authorize");
  ASSERT_EQ(auth.size(), 1u);
  // The first request carries id 0 and the next carries 1, which leaves the counter at 2 for the
  // answer below.
  EXPECT_EQ(auth[0].args, (std::vector<JavaValue>{int32_t{0}, int32_t{24}, std::string(R"({"scope":"all"})")}));
  EXPECT_EQ(Sdk().CallsOf("getUserInfo")[0].args[0], JavaValue(int32_t{1}));

  // The native module answers on the entry's object; the scripts see the facade's counter (2), not 77.
  host_.sdkUtilAction->SendAnswer(R"({"status":1,"reqID":77,"platform":24,"action":1,"res":{"accountId":"A9"}})");
  // Sending only queues the message; the handler sees it during the following step.
  EXPECT_TRUE(seen.empty());
  world().Step();
  EXPECT_EQ(seen, std::vector<std::string>{R"(auth 2 1 24 {"accountId":"A9"})"});
  EXPECT_EQ(Handler().GetRequestResultAccountID(24), "A9");
  // Platform 22 never answered, so its account id is empty text rather than an error.
  EXPECT_EQ(Handler().GetRequestResultAccountID(22), "");
}

TEST_F(SdkBridgeTest, EachAnswerKindReachesItsEventOrStopsWhereTheRulesSay) {
  Start();
  SubscribeAll();
  struct Case {
    const char* answer;
    const char* routed;  // "" when nothing reaches the scripts
  };
  // All cases run on one handler, so the counter carries over. The first three report 0, then the
  // successful init notice reports 0 and moves the counter to 1, which is why the last share shows
  // 1. Had the failed or cancelled notices in between counted too, that number would be higher.
  // The dropped cases cover a missing or non-object "res" on a success, status 0, and a reqID that
  // is no number or too large for 32 bits.
  const std::vector<Case> cases = {
      {R"({"status":1,"platform":22,"action":9,"res":{"k":1}})", R"(share 0 1 22 {"k":1})"},
      {R"({"status":2,"platform":50,"action":10,"res":{"code":-1}})", R"(purchase 0 2 50 {"code":-1})"},
      {R"({"status":3,"platform":24,"action":8})", "user 0 3 24 -"},
      {R"({"status":2,"platform":1,"action":26,"res":{}})", "init 0 2 1 {}"},  // a notice: counts on
      {R"({"status":1,"platform":61,"action":11,"res":{"order":"x"}})", ""},
      {R"({"status":2,"platform":1,"action":18,"res":{}})", ""},
      {R"({"status":2,"platform":1,"action":24,"res":{}})", ""},
      {R"({"status":3,"platform":1,"action":26})", ""},
      {R"({"status":0,"platform":1,"action":9,"res":{}})", ""},
      {R"({"status":1,"platform":1,"action":9})", ""},
      {R"({"status":1,"platform":1,"action":9,"res":[1]})", ""},
      {R"({"status":1,"reqID":"abc","platform":1,"action":9,"res":{}})", ""},
      {R"({"status":1,"reqID":1e20,"platform":1,"action":9,"res":{}})", ""},
      {R"({"status":1,"platform":22.5,"action":"9","res":{}})", "share 1 1 22 {}"},  // halves to even
      {"not json at all", ""},
      {"[1,2]", ""},
      {"{}", ""},
  };
  for (const Case& c : cases) {
    seen.clear();
    // Text that can't be used is dropped quietly; a throw here would mean malformed input escapes
    // to the caller.
    EXPECT_NO_THROW(Handler()._Callback(std::string(c.answer))) << c.answer;
    EXPECT_EQ(seen, c.routed[0] ? std::vector<std::string>{c.routed} : std::vector<std::string>{}) << c.answer;
  }
  // An absent argument is accepted as well and must not raise.
  Handler()._Callback(std::nullopt);
  // A success with no listener is still stored; a failure never replaces it.
  EXPECT_EQ(Handler().GetRequestResult(61, 11)->dump(), R"({"order":"x"})");
  Handler()._Callback(std::string(R"({"status":1,"platform":61,"action":11,"res":{"order":"y"}})"));
  Handler()._Callback(std::string(R"({"status":2,"platform":61,"action":11,"res":{"order":"z"}})"));
  // The store is keyed by platform and action, here 61 and 11. It held "x" from the table above,
  // took "y" from the later success and ignored "z" from the failure.
  EXPECT_EQ(Handler().GetRequestResult(61, 11)->dump(), R"({"order":"y"})");
}

TEST_F(SdkBridgeTest, NoticesCountOnOnlyWhenSomebodyListens) {
  Start();
  const std::string back = R"({"status":1,"platform":1,"action":14,"res":{}})";
  Handler()._Callback(back);
  // Without a listener the notice is not delivered and the counter stays where it was.
  EXPECT_EQ(Handler().reqId, 0);
  SubscribeAll();
  Handler()._Callback(back);
  Handler()._Callback(std::string(R"({"status":1,"platform":1,"action":24,"res":{"uuid":"u"}})"));
  // A notice reports the counter first and advances it afterwards: "back" shows 0, "uuid" shows 1,
  // and 2 is left.
  EXPECT_EQ(seen, (std::vector<std::string>{"back 0 1 1 {}", R"(uuid 1 1 1 {"uuid":"u"})"}));
  EXPECT_EQ(Handler().reqId, 2);
  Handler()._Callback(std::string(R"({"status":1,"platform":1,"action":9,"res":{}})"));
  EXPECT_EQ(Handler().reqId, 2);  // results of requests do not count
}

TEST_F(SdkBridgeTest, AFailingSubscriberEndsThatAnswerButTheSuccessStaysStored) {
  Start();
  Handler().shareResultHandler.Add([](int32_t, ResponseState, int32_t, ResultData) { throw std::runtime_error("x"); });
  Handler().shareResultHandler.Add([this](int32_t, ResponseState, int32_t, ResultData) { seen.push_back("later"); });
  // The exception passes through _Callback to the direct caller, and the second subscriber is
  // never reached. The result can still be read below because it is stored before the listeners
  // run.
  EXPECT_THROW(Handler()._Callback(std::string(R"({"status":1,"platform":22,"action":9,"res":{"k":2}})")),
               std::runtime_error);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(Handler().GetRequestResult(22, 9)->dump(), R"({"k":2})");
  // Friend lists and follows are not carried: stored, then refused.
  EXPECT_THROW(Handler()._Callback(std::string(R"({"status":1,"platform":24,"action":2,"res":{"n":3}})")),
               NotImplementedError);
  EXPECT_EQ(Handler().GetRequestResult(24, 2)->dump(), R"({"n":3})");

  // Through the message dispatch the failure ends in the engine log and the next answer is handled.
  host_.sdkUtilAction->SendAnswer(R"({"status":1,"platform":22,"action":9,"res":{}})");
  // Here the same listener throws inside the message dispatch, which catches it, so the step
  // returns normally.
  world().Step();
  EXPECT_TRUE(Logged("x"));
}

TEST_F(SdkBridgeTest, AnAuthorisationNobodyHearsIsRetriedOnceHalfASecondLater) {
  // Recording is switched on just for this one answer, so the queued step can be checked, and is
  // switched off again before time moves.
  UserLostAnalysis::isActive = true;
  Start();
  const std::string auth = R"({"status":3,"platform":24,"action":1})";
  Handler()._Callback(auth);
  EXPECT_EQ(UserLostAnalysis::Instance()->QueuedSteps(), std::vector<int32_t>{1903});
  UserLostAnalysis::isActive = false;
  world().RunFrames(2);  // 0.2 s: too early, and nobody listens yet
  SubscribeAll();
  Handler().GetUserInfo(24);  // the counter moves on meanwhile
  EXPECT_TRUE(seen.empty());
  // Together with the two frames before, 0.6 s have passed, beyond the half second. The event
  // shows 1, the counter after GetUserInfo, and not the 0 it had when the answer came: the retry
  // reads it at delivery.
  world().RunFrames(4);
  EXPECT_EQ(seen, std::vector<std::string>{"auth 1 3 24 -"});

  // Nobody by then: dropped.
  Handler().authSuccessHandler.Clear();
  Handler()._Callback(auth);
  // Six frames are 0.6 s, enough for a retry to have run and found no listener.
  world().RunFrames(6);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(SdkBridgeTest, NicknamesLoseTheirEmojiUnitsBeforeTheyAreStoredAndRouted) {
  Start();
  SubscribeAll();
  // "A", U+1F600 (a surrogate pair), "B", U+D55C (Hangul, inside the rule's range), U+AC00 (below it).
  Handler()._Callback(std::string(R"({"status":1,"platform":24,"action":8,"res":{"nickname":"A\ud83d\ude00B\ud55c\uac00","city":1}})"));
  const auto stored = Handler().GetRequestResult(24, 8);
  // The pair for U+1F600 and the single unit U+D55C are gone, while U+AC00 stays as its three
  // UTF-8 bytes.
  EXPECT_EQ(stored->at("nickname"), "AB\xEA\xB0\x80");
  // Listeners get the cleaned table too, the same content as the stored one.
  EXPECT_EQ(seen, std::vector<std::string>{"user 0 1 24 " + stored->dump()});
  Handler()._Callback(std::string(R"({"status":1,"platform":24,"action":8,"res":{"nickname":7}})"));
  // A nickname that is not a string passes through unchanged.
  EXPECT_EQ(Handler().GetRequestResult(24, 8)->at("nickname"), 7);
  EXPECT_EQ(SDKUtilHandler::WrapTointPrefix(57, "abc"), "57_abc");
}

TEST_F(SdkBridgeTest, SecretsStayOutOfTheDebugLog) {
  // Debug output has to be on and the level at INFO, or there would be no lines to inspect.
  BaseConfig::debugOutPut = true;
  TemplatePlugins::Log::LogManager::GetInstance().setLogLevel(TemplatePlugins::Log::LogManager::LOGLEVEL::INFO);
  Start();
  Handler().Authorize(61, nlohmann::json{{"openKey", "ok-SECRET-1"}, {"zone", 3}});
  Handler()._Callback(std::string(R"({"status":1,"platform":61,"action":1,"res":{"accountId":"acc-SECRET-2",)"
                                  R"("pfKey":"pf-SECRET-3","authorizedExtra":{"t":"ex-SECRET-4"},"nickname":"ann"}})"));
  Handler()._Callback(std::string(R"({"status":1,"platform":50,"action":10,"res":{"orderId":"ord-SECRET-5"}})"));
  Handler()._Callback(std::string("garbled pay=SECRET-6"));
  // Nested past the parser's limit: no JSON, so the whole text is redacted, and the process stays up.
  Handler()._Callback(R"({"status":1,"platform":61,"action":1,"res":{"accountId":"acc-SECRET-7","x":)" +
                      std::string(100000, '[') + std::string(100000, ']') + "}}");
  size_t lines = 0;
  for (const auto& m : engine::EngineLog::Recent()) {
    EXPECT_EQ(m.condition.find("SECRET"), std::string::npos) << m.condition;
    // Adds one for each line with a redaction, however many it holds; the first answer alone hides
    // three members. The five expected lines match the five texts given: one parameter table, two
    // answers, the garbled text and the deeply nested one.
    lines += m.condition.find("[redacted") != std::string::npos;
  }
  EXPECT_EQ(lines, 5u);
  EXPECT_TRUE(Logged("授权的平台是："));
  EXPECT_TRUE(Logged("\"nickname\":\"ann\""));  // what is no secret stays readable
  // The native side still gets the real values.
  EXPECT_NE(std::get<std::string>(Sdk().CallsOf("authorize")[0].args[2]).find("ok-SECRET-1"), std::string::npos);
}

TEST(SdkLogRedactionTest, TheWalkStopsAtTheJsonDepthLimitAndShowsNothingBelowIt) {
  // Built in code, deeper than any parsed JSON: what lies below the limit is not shown at all.
  nlohmann::json value = {{"accountId", "acc-SECRET-8"}, {"name", "innermost"}};
  // Each turn wraps the value once more, which puts the innermost object at depth 101. The test
  // therefore holds only while engine::kMaxJsonDepth is below 101.
  for (int i = 0; i < 100; ++i) value = nlohmann::json{{"k", std::move(value)}};
  const std::string shown = RedactSdkSecrets(value).dump();
  EXPECT_EQ(shown.find("SECRET"), std::string::npos);
  EXPECT_EQ(shown.find("innermost"), std::string::npos);
  EXPECT_NE(shown.find("[nested too deeply]"), std::string::npos);
  // Well within the limit, the walk goes on into nested objects: "pfKey" is hidden and its
  // neighbour "zone" keeps its number.
  const nlohmann::json shallow = {{"k", {{"pfKey", "pf-SECRET-9"}, {"zone", 3}}}};
  EXPECT_EQ(RedactSdkSecrets(shallow)["k"]["zone"], 3);
  EXPECT_EQ(RedactSdkSecrets(shallow).dump().find("SECRET"), std::string::npos);
}

// Subscribing works before Start, but an answer is then neither routed nor stored, and no request
// reaches the Java side, not even the constructor.
TEST_F(SdkBridgeTest, BeforeStartEveryOperationAnswersItsDefault) {
  SubscribeAll();
  Handler()._Callback(std::string(R"({"status":1,"platform":22,"action":9,"res":{}})"));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(Handler().GetChannelID(61), "");
  EXPECT_EQ(Handler().GetStartupParams(), "");
  EXPECT_FALSE(Handler().IsSDKInstalled(22));
  EXPECT_EQ(Handler().GetRequestResult(22, 9), nullptr);
  EXPECT_TRUE(Sdk().Calls().empty());
}

// --- The Android native action on its own.

class SdkActionTest : public SdkBridgeTest {
 protected:
  // Makes a separate action on the entry object, so calls go to it directly without the handler's
  // counter or result store.
  std::shared_ptr<SDKUtilActionAndroid> Action() { return std::make_shared<SDKUtilActionAndroid>(entry_); }
};

TEST_F(SdkActionTest, SharesGoOncePerPlatformAndTheMenuToPlatformZero) {
  auto action = Action();
  const nlohmann::json content = {{"title", "catch"}};
  action->ShareContent(4, std::vector<int32_t>{22, 23}, content, ShareContentType::WebpageSession);
  // An empty platform list makes no native call, so the two shares counted below come from the
  // list {22, 23} alone.
  action->ShareContent(5, std::vector<int32_t>{}, content, ShareContentType::Image);
  const auto shares = Sdk().CallsOf("shareContent");
  ASSERT_EQ(shares.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // Both calls carry request id 4; only the platform differs, 22 then 23. The last argument is
    // WebpageSession as its number, 257.
    EXPECT_EQ(shares[i].args, (std::vector<JavaValue>{int32_t{4}, int32_t{22 + static_cast<int32_t>(i)},
                                                      std::string(R"({"title":"catch"})"), int32_t{257}}));
  }
  action->ShowShareMenu(6, {22, 24, 37}, content, 100, 200);
  const auto menu = Sdk().CallsOf("onekeyShare");
  ASSERT_EQ(menu.size(), 1u);
  // One call goes out for the whole menu. Neither the platform list nor the position 100, 200 is
  // passed on; platform 0 stands in their place.
  EXPECT_EQ(menu[0].args, (std::vector<JavaValue>{int32_t{6}, int32_t{0}, std::string(R"({"title":"catch"})")}));
  EXPECT_THROW(action->PurchaseVerified(7, 50), NotImplementedError);
}

TEST_F(SdkActionTest, NativeAnswersAndFailures) {
  auto action = Action();
  Sdk().SetAnswer("getAuthInfo", JavaValue(std::string(R"({"token":"t"})")));
  EXPECT_EQ(action->GetAuthInfo(24)->dump(), R"({"token":"t"})");
  // Empty text means no table and gives null, whereas JSON that is not an object, such as "[1]"
  // below, raises.
  Sdk().SetAnswer("getAuthInfo", JavaValue(std::string()));
  EXPECT_EQ(action->GetAuthInfo(24), nullptr);
  Sdk().SetAnswer("getAuthInfo", JavaValue(std::string("[1]")));
  EXPECT_THROW(action->GetAuthInfo(24), std::runtime_error);

  // Only the installed-check turns a native failure into its default.
  Handler().Start(entry_);
  Sdk().SetFailure("isPlatformInstalled", "java.lang.IllegalStateException: no sdk");
  EXPECT_FALSE(Handler().IsSDKInstalled(22));
  Sdk().SetFailure("getChannelID", "java.lang.IllegalStateException: no sdk");
  // Other operations let the Java exception through to their caller, so GetChannelID throws where
  // IsSDKInstalled returned false.
  EXPECT_THROW(Handler().GetChannelID(61), engine::java::JavaException);
}

TEST_F(SdkActionTest, WithoutTheJavaClassNothingIsCalledAndDefaultsApply) {
  // The class is removed before the action is made, so the action starts with ssdk false.
  engine::java::Registry::Current().Unregister(SDKUtilActionAndroid::kJavaClass);
  BaseConfig::debugOutPut = true;
  auto action = Action();
  EXPECT_FALSE(action->ssdk);
  EXPECT_FALSE(action->IsClientValid(24));
  // Without the class the result is an empty table, not the null that empty native text gives, so
  // the pointer is checked before it is used.
  ASSERT_TRUE(action->GetAuthInfo(24));
  EXPECT_TRUE(action->GetAuthInfo(24)->empty());
  EXPECT_EQ(action->GetChannelID(1, 61), "");
  action->Authorize(1, 24, "{}");
  // The request leaves a debug line in place of a native call, which is why debug output was
  // turned on.
  EXPECT_TRUE(Logged("AndroidUtils  ===>>>  Authorize"));
  EXPECT_TRUE(Sdk().Calls().empty());
}

}  // namespace
