/*
 * Checks the simulated host from the game's side: a test fills a profile, registers the classes,
 * constructs them through JavaObject and compares results, recorded calls and messages. Answers to
 * asynchronous requests are delivered by a world step, so the tests check that nothing has arrived
 * before Step and what has arrived after it. The profile parser and the web-view component are
 * tested here too, without registering any Java class.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/java/java_exception.h"
#include "engine/java/java_object.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"
#include "native/message_recorder.h"
#include "native/web_view_object.h"

namespace native {
namespace {

using engine::java::JavaObject;
using engine::java::JavaValue;

// Gives each test an empty world and a reset Java registry. The registry is reached through a
// static accessor rather than owned by the fixture, so it is reset both before and after a test
// instead of relying on the neighbouring test's clean-up.
class HostClassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::java::Registry::ResetStatics();
    world_ = std::make_unique<engine::World>();
  }
  void TearDown() override {
    engine::java::Registry::ResetStatics();
    world_.reset();
  }
  std::shared_ptr<MessageRecorder> MakeReceiver(const std::string& objectName, const std::vector<std::string>& messages) {
    auto receiver = world_->CreateObject(objectName)->AddComponent<MessageRecorder>();
    // A recorder notes only the names it listens for, so a test lists every message it wants to
    // see, including those it expects not to arrive.
    for (const auto& m : messages) receiver->Listen(m);
    return receiver;
  }

  std::unique_ptr<engine::World> world_;
};

// Ties the parser to the demo's JSON file, found through the HX_SOURCE_DIR macro: changing the
// values checked here in that file makes this test fail.
TEST(HostProfileTest, DemoProfileAndDefaults) {
  const auto demo = std::filesystem::path(HX_SOURCE_DIR) / "demo" / "native" /
                    "desktop_profile.json";
  const HostProfile profile = HostProfile::Load(demo);
  EXPECT_EQ(profile.apnType, "WIFI");
  EXPECT_FALSE(profile.avatarAnswer.has_value());
  EXPECT_EQ(profile.dialogAnswer, AutoAnswer::Ok);
  // The sought text has no space after the colon, which is also how dump() writes a configuration
  // given as a JSON object.
  EXPECT_NE(profile.channelConfig.find("\"channelID\":1"), std::string::npos);

  // The channel configuration may be given as its text, too.
  EXPECT_EQ(HostProfile::Parse(R"({"channel": {"config": "{\"a\":1}"}})", "t").channelConfig, R"({"a":1})");

  // A missing key keeps the struct's default, while an explicit null clears an optional text:
  // localLanguage goes from "zh-CN" to no value, and versionName stays as it was.
  const HostProfile partial = HostProfile::Parse(R"({"device": {"launchCount": 5, "localLanguage": null}})", "t");
  EXPECT_EQ(partial.launchCount, 5);
  EXPECT_FALSE(partial.localLanguage.has_value());
  EXPECT_EQ(partial.versionName, HostProfile().versionName);
  EXPECT_EQ(partial.platform, "");
  EXPECT_EQ(HostProfile::Parse(R"({"device": {"platform": "iPhone"}})", "t").platform, "iPhone");

  // Each text is stopped by a different check: a value of the wrong type, an unknown answer word,
  // a section that is not an object, a root that is not an object, broken JSON, and a platform
  // name in the wrong case.
  for (const char* bad : {R"({"device": {"launchCount": "five"}})", R"({"device": {"dialogAnswer": "maybe"}})",
                          R"({"device": 3})", "[1]", "{", R"({"device": {"platform": "android"}})"}) {
    EXPECT_THROW(HostProfile::Parse(bad, "t"), HostProfileError) << bad;
  }
}

TEST_F(HostClassesTest, DeviceUtilAnswersRecordsAndFails) {
  HostProfile profile;
  profile.installedPackages = {"com.tencent.mm"};
  auto host = RegisterHostClasses(engine::java::Registry::Current(), profile);
  auto util = JavaObject::Create(DeviceUtil::kClassName);

  EXPECT_EQ(util->Call<std::string>("getApnType"), "WIFI");
  // This class reports presence as the integers 1 and 0, unlike the SDK module's
  // isPlatformInstalled, which gives a bool.
  EXPECT_EQ(util->Call<int32_t>("isPackageInstalled", "com.tencent.mm"), 1);
  EXPECT_EQ(util->Call<int32_t>("isPackageInstalled", "com.other"), 0);
  // A scripted answer takes precedence over the profile's "WIFI", and objects constructed earlier
  // see it at once because they share the script.
  host.deviceUtil->script().SetAnswer("getApnType", JavaValue(std::string("4G")));
  EXPECT_EQ(util->Call<std::string>("getApnType"), "4G");

  // The clipboard keeps what was copied.
  util->Call("CopyTextToClipboard", "invite-code");
  EXPECT_EQ(util->Call<std::optional<std::string>>("CopyClipboardToText"), std::optional<std::string>("invite-code"));

  util->CallStatic("SystemLog", "hello");
  // The static call was made on the class, yet it lands in the same script as the instance calls;
  // only isStatic tells them apart.
  const auto logs = host.deviceUtil->script().CallsOf("SystemLog");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_TRUE(logs[0].isStatic);

  host.deviceUtil->script().SetFailure("getIMEI", "java.lang.SecurityException: no permission");
  // Caught by hand rather than with EXPECT_THROW because the text is compared: a failure that
  // already names its exception class comes through word for word.
  try {
    util->Call<std::string>("getIMEI");
    FAIL();
  } catch (const engine::java::JavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.SecurityException: no permission");
  }
  // The failed call was still recorded; constructions are recorded too.
  EXPECT_EQ(host.deviceUtil->script().CallsOf("getIMEI").size(), 1u);
  EXPECT_EQ(host.deviceUtil->script().CallsOf("<init>").size(), 1u);
}

TEST_F(HostClassesTest, DialogAndNetworkSettingsAnswerAtTheNextFrame) {
  HostProfile profile;
  // The two requests take different routes: the dialog waits for Choose, while the network
  // settings answer by themselves with Ok.
  profile.dialogAnswer = AutoAnswer::Wait;
  profile.networkSettingsAnswer = AutoAnswer::Ok;
  auto host = RegisterHostClasses(engine::java::Registry::Current(), profile);
  auto receiver = MakeReceiver("MessageBox", {"OnOk", "OnCancel", "ApnOk", "ApnCancel"});
  auto util = JavaObject::Create(DeviceUtil::kClassName);

  util->Call("OpenDeviceApn", "MessageBox", "ApnOk", "ApnCancel");
  util->Call("showMessageBox", int32_t{0}, "t", "c", "ok", "cancel", "MessageBox", "OnOk", "OnCancel");
  // Even the automatic answer is not delivered inside the call; it arrives with the next Step.
  EXPECT_TRUE(receiver->received.empty());
  EXPECT_EQ(host.deviceUtil->dialogs().waiting(), 1u);
  world_->Step();
  EXPECT_EQ(receiver->received, std::vector<std::string>{"ApnOk"});

  // Choosing uses up the one waiting dialog, so the second Choose finds nothing to answer and
  // returns false.
  EXPECT_TRUE(host.deviceUtil->dialogs().Choose(false));
  EXPECT_FALSE(host.deviceUtil->dialogs().Choose(true));
  world_->Step();
  EXPECT_EQ(receiver->received, (std::vector<std::string>{"ApnOk", "OnCancel"}));

  // An empty message name wants no answer.
  util->Call("showMessageBox", int32_t{0}, "t", "c", "ok", "", "MessageBox", "", "");
  host.deviceUtil->dialogs().Choose(true);
  world_->Step();
  // Still the two messages from before, "ApnOk" and "OnCancel".
  EXPECT_EQ(receiver->received.size(), 2u);
}

TEST_F(HostClassesTest, AvatarPickerAnswersWithText) {
  HostProfile profile;
  auto host = RegisterHostClasses(engine::java::Registry::Current(), profile);
  auto receiver = MakeReceiver("Kefu", {"OnAvatarCallBack"});
  // The picker's class name comes from the profile instead of a constant, so the name used here
  // must be that of the profile the classes were registered with.
  auto picker = JavaObject::Create(profile.avatarPickerClass);
  picker->Call("SettingAvaterFormMobile", "Kefu", "OnAvatarCallBack", "me.png");
  // The default profile holds no avatar answer, which is why the request waits until the test
  // supplies one.
  EXPECT_EQ(host.avatarPicker->waiting(), 1u);
  EXPECT_TRUE(host.avatarPicker->AnswerAvatar("https://img/1.png"));
  world_->Step();
  EXPECT_EQ(receiver->received, std::vector<std::string>{"OnAvatarCallBack(https://img/1.png)"});

  // With an answer set, the next request needs no AnswerAvatar call; one Step delivers the text.
  host.avatarPicker->set_answer("uploaded");
  picker->Call("SettingAvaterFormMobile", "Kefu", "OnAvatarCallBack", "me.png");
  world_->Step();
  EXPECT_EQ(receiver->received.back(), "OnAvatarCallBack(uploaded)");
}

TEST_F(HostClassesTest, SdkModuleAnswersTheObjectItWasMadeWith) {
  HostProfile profile;
  profile.sdkChannelID = "10086";
  profile.sdkInstalledPlatforms = {22};
  auto host = RegisterHostClasses(engine::java::Registry::Current(), profile);
  auto receiver = MakeReceiver("GameEntry", {"_Callback"});
  EXPECT_FALSE(host.sdkUtilAction->SendAnswer("{}"));  // nobody made it yet

  // Without the two texts the signature does not match, so the construction is refused and nothing
  // is bound.
  EXPECT_THROW(JavaObject::Create(OstavSDKUtilAction::kClassName), engine::java::JavaException);
  auto sdk = JavaObject::Create(OstavSDKUtilAction::kClassName, "GameEntry", "_Callback");
  // Neither number affects the result: the channel ID comes straight from the profile.
  EXPECT_EQ(sdk->Call<std::string>("getChannelID", int32_t{0}, int32_t{61}), "10086");
  EXPECT_TRUE(sdk->Call<bool>("isPlatformInstalled", int32_t{22}));
  EXPECT_FALSE(sdk->Call<bool>("isPlatformInstalled", int32_t{24}));
  sdk->Call("authorize", int32_t{3}, int32_t{24}, R"({"scope":"all"})");
  const auto calls = host.sdkUtilAction->script().CallsOf("authorize");
  ASSERT_EQ(calls.size(), 1u);
  // Recorded arguments keep the order of the call, so index 2 is the text after the two numbers.
  EXPECT_EQ(calls[0].args[2], JavaValue(std::string(R"({"scope":"all"})")));

  // True here means only that the message was posted; the receiver stays empty until the Step
  // below.
  EXPECT_TRUE(host.sdkUtilAction->SendAnswer(R"({"status":1})"));
  EXPECT_TRUE(receiver->received.empty());
  world_->Step();
  EXPECT_EQ(receiver->received, std::vector<std::string>{R"(_Callback({"status":1}))"});
}

TEST_F(HostClassesTest, ChannelMethodsOfTheDeviceClass) {
  HostProfile profile;
  profile.channelConfig = R"({"channelID":7})";
  profile.payType = 3;
  auto host = RegisterHostClasses(engine::java::Registry::Current(), profile);
  auto util = JavaObject::Create(DeviceUtil::kClassName);
  EXPECT_EQ(util->Call<std::string>("GetPkgChannelConfig"), R"({"channelID":7})");
  EXPECT_EQ(util->Call<int32_t>("GetPayType", int32_t{50}), 3);
  util->Call("DoAction", int32_t{2}, "p");
  EXPECT_EQ(host.deviceUtil->script().CallsOf("DoAction").size(), 1u);
}

TEST_F(HostClassesTest, WebViewRecordsWhatItWasAskedAndDeliversPageMessagesNextFrame) {
  auto view = world_->CreateObject("web")->AddComponent<WebViewObject>();
  std::vector<std::string> messages;
  // Replaces a missing message with "<null>" so that it can be told apart from an empty one in the
  // list.
  view->Init([&](const std::optional<std::string>& m) { messages.push_back(m.value_or("<null>")); });
  view->SetMargins(1, 2, 3, 4);
  view->SetVisibility(true);
  view->LoadURL("https://pay.hx.test/");
  EXPECT_EQ(view->calls(), (std::vector<std::string>{"Init", "SetMargins(1,2,3,4)", "SetVisibility(true)",
                                                     "LoadURL(https://pay.hx.test/)"}));
  EXPECT_EQ(view->margins(), (WebViewObject::Margins{1, 2, 3, 4}));

  ASSERT_TRUE(view->SendPageMessage("onloadcompleted"));
  view->SendPageMessage(std::nullopt);
  EXPECT_TRUE(messages.empty());
  world_->Step();
  // Both messages arrive in one step, in the order they were sent, and the missing text is
  // delivered rather than dropped.
  EXPECT_EQ(messages, (std::vector<std::string>{"onloadcompleted", "<null>"}));
}

}  // namespace
}  // namespace native
