/*
 * Drives the static device facade and checks what arrives at the Java side, what comes back and
 * what is logged. RegisterHost supplies Java classes whose script records calls and can be told to
 * answer or fail; tests register it before Init, because Init creates the Java object. Tables of
 * cases pair an operation with its expected Java method, arguments or default. The log, the call
 * record and the quit request are shared within a test, so cases clear them or run in an order
 * that keeps each check meaningful.
 */
#include <any>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/platform/device/device_test_env.h"
#include "client/platform/device/device_util_android.h"
#include "engine/app/application.h"
#include "engine/core/component.h"

namespace hx::testing {
namespace {

using CS::DeviceInterface;
using engine::java::JavaValue;

// These three wrappers fix the C++ type placed in a JavaValue, so an expected argument is written
// as a text, a 32-bit integer or a boolean rather than whatever a bare literal would convert to.
JavaValue S(const char* text) { return JavaValue(std::string(text)); }
JavaValue I(int32_t v) { return JavaValue(v); }
JavaValue Z(bool v) { return JavaValue(v); }

// Records the argument-less answers that reach its scene object.
class AnswerReceiver : public engine::WenkBehaviour {
 public:
  void Listen(const std::string& name) {
    // The name is captured by copy because the handler runs on a later frame, after the reference
    // passed to Listen may have expired.
    RegisterMessage(name, [this, name](const std::any&) { received.push_back(name); });
  }
  // Names in order of arrival, so a test can check both which answers came and in what sequence.
  std::vector<std::string> received;
};

// Every operation, called through the facade, with what it must answer when nothing is there.
struct DefaultCase {
  const char* operation;
  std::function<std::string()> call;  // the result in text form ("-" for none)
  // Expected result when no implementation is set, written in the same text form that the call
  // produces.
  std::string facadeDefault;
};

// The quotes keep an empty text apart from a missing one: an empty string prints as two quotes, a
// missing value as the word absent. Plain strings convert to the optional parameter, so one helper
// serves both result types.
std::string Text(const std::optional<std::string>& v) { return v ? "\"" + *v + "\"" : "absent"; }

std::vector<DefaultCase> DefaultCases() {
  // Turns an operation without a result into one that returns "-", so it fits the same table.
  // Getting that text back also shows that the operation did not throw. The function is captured
  // by value because the table outlives this scope.
  auto none = [](std::function<void()> f) {
    return [f] {
      f();
      return std::string("-");
    };
  };
  return {
      {"OpenDeviceApn", none([] { DeviceInterface::OpenDeviceApn("o", "a", "b"); }), "-"},
      {"getApnType", [] { return Text(DeviceInterface::getApnType()); }, "\"\""},
      {"showMessageBox", none([] { DeviceInterface::showMessageBox(0, "t", "c", "o", "x", "M", "a", "b", "p"); }), "-"},
      {"installApplication", none([] { DeviceInterface::installApplication("/a.apk"); }), "-"},
      {"CallPhone", none([] { DeviceInterface::CallPhone("110"); }), "-"},
      {"CopyTextToClipboard", none([] { DeviceInterface::CopyTextToClipboard("x"); }), "-"},
      {"GetLocalLanguage", [] { return Text(DeviceInterface::GetLocalLanguage()); }, "\"\""},
      {"SendNotification", none([] { DeviceInterface::SendNotification(1, "t", "m", 10, 30, true); }), "-"},
      {"SendNotificationTest", none([] { DeviceInterface::SendNotificationTest(1, "t", "m", 0, false, 1); }), "-"},
      {"CleanNotification", none([] { DeviceInterface::CleanNotification(1); }), "-"},
      {"GetDeviceID", [] { return Text(DeviceInterface::GetDeviceID()); }, "\"\""},
      {"Restart", none([] { DeviceInterface::Restart(true); }), "-"},
      {"GetMemoryInfo", [] { return Text(DeviceInterface::GetMemoryInfo()); }, "\"not imp\""},
      {"CanOpenUrl", [] { return std::to_string(DeviceInterface::CanOpenUrl("https://a")); }, "0"},
      {"OpenUrl", [] { return std::to_string(DeviceInterface::OpenUrl("https://a")); }, "0"},
      {"isIphoneX", [] { return std::to_string(DeviceInterface::isIphoneX()); }, "0"},
      {"SystemLog", none([] { DeviceInterface::SystemLog("x"); }), "-"},
      {"HideSysLuanchView", none([] { DeviceInterface::HideSysLuanchView(); }), "-"},
      {"getWifiMac", [] { return Text(DeviceInterface::getWifiMac()); }, "\"\""},
      {"getIMEI", [] { return Text(DeviceInterface::getIMEI()); }, "\"\""},
      {"screenShot", none([] { DeviceInterface::screenShot("p", "f"); }), "-"},
      {"triggerStep", none([] { DeviceInterface::triggerStep(93); }), "-"},
      {"getVersionName", [] { return Text(DeviceInterface::getVersionName()); }, "\"0.0.0\""},
      {"getLaunchCount", [] { return std::to_string(DeviceInterface::getLaunchCount()); }, "0"},
      {"CheckInstallAPP", [] { return std::to_string(DeviceInterface::CheckInstallAPP("a.b")); }, "0"},
      {"startWebActivity", none([] { DeviceInterface::startWebActivity("u", "p", "d"); }), "-"},
      {"InitX5", none([] { DeviceInterface::InitX5(); }), "-"},
      {"UploadUserData", none([] { DeviceInterface::UploadUserData({{"k", 1}}); }), "-"},
      {"CopyClipboardToText", [] { return Text(DeviceInterface::CopyClipboardToText()); }, "absent"},
      {"RestartGame", none([] { DeviceInterface::RestartGame(); }), "-"},
      {"OpenMasterKey_CP", none([] { DeviceInterface::OpenMasterKey_CP(); }), "-"},
      {"doGetForumUrl", none([] { DeviceInterface::doGetForumUrl(); }), "-"},
      {"SettingAvaterFormMobile", none([] { DeviceInterface::SettingAvaterFormMobile("o", "f", "p.png"); }), "-"},
      {"checkInstallPermission", [] { return std::to_string(DeviceInterface::checkInstallPermission()); }, "0"},
      {"startInstallSetting", none([] { DeviceInterface::startInstallSetting("/a.apk"); }), "-"},
  };
}

using DeviceInterfaceTest = DeviceTest;

TEST_F(DeviceInterfaceTest, BeforeInitEveryOperationAnswersItsDefaultAndCallsNothing) {
  // The Java classes are registered although Init is not called, so a call that slipped through
  // would be recorded and fail the checks below.
  auto host = RegisterHost();
  for (const auto& c : DefaultCases()) EXPECT_EQ(c.call(), c.facadeDefault) << c.operation;
  EXPECT_TRUE(host.deviceUtil->script().Calls().empty());
  EXPECT_TRUE(host.avatarPicker->script().Calls().empty());
  // A missing implementation is not treated as a failure, so even the whole table leaves no log
  // line.
  EXPECT_TRUE(engine::EngineLog::Recent().empty());
  // The table includes RestartGame. Its Quit sits inside the guarded lambda, so without an
  // implementation it must not run.
  EXPECT_FALSE(world_->application().quitRequested());
}

TEST_F(DeviceInterfaceTest, EveryOperationCallsItsJavaMethodWithItsArguments) {
  auto host = RegisterHost();
  DeviceInterface::Init();
  auto& script = host.deviceUtil->script();
  // The script records construction under this name, so one entry means Init built exactly one
  // Java object.
  EXPECT_EQ(script.CallsOf("<init>").size(), 1u);

  // One facade call and the single Java call it must cause. The Java name is kept separately
  // because it can differ from the facade's: CheckInstallAPP ends in isPackageInstalled, and
  // Restart in a lower-case restart that takes 1 or 0.
  struct Case {
    const char* operation;
    std::function<void()> call;
    const char* javaMethod;
    std::vector<JavaValue> args;
    // SystemLog is the one row that sets this, as it is called on the Java class and not on the
    // object.
    bool isStatic = false;
  };
  const std::vector<Case> cases = {
      {"OpenDeviceApn", [] { DeviceInterface::OpenDeviceApn("Entry", "ApnOk", "ApnCancel"); }, "OpenDeviceApn",
       {S("Entry"), S("ApnOk"), S("ApnCancel")}},
      {"getApnType", [] { DeviceInterface::getApnType(); }, "getApnType", {}},
      // `param` never reaches the Java side.
      {"showMessageBox",
       [] { DeviceInterface::showMessageBox(2, "t", "c", "ok", "no", "MessageBox", "OnOk", "OnNo", "https://a.apk"); },
       "showMessageBox",
       {I(2), S("t"), S("c"), S("ok"), S("no"), S("MessageBox"), S("OnOk"), S("OnNo")}},
      {"installApplication", [] { DeviceInterface::installApplication("/d/Install.apk"); }, "installApplication",
       {S("/d/Install.apk")}},
      {"CallPhone", [] { DeviceInterface::CallPhone("4000"); }, "CallPhone", {S("4000")}},
      {"CopyTextToClipboard", [] { DeviceInterface::CopyTextToClipboard("code"); }, "CopyTextToClipboard",
       {S("code")}},
      {"GetLocalLanguage", [] { DeviceInterface::GetLocalLanguage(); }, "getLocalLanguage", {}},
      {"CleanNotification", [] { DeviceInterface::CleanNotification(7); }, "cleanNotification", {I(7)}},
      {"GetDeviceID", [] { DeviceInterface::GetDeviceID(); }, "getDeviceID", {}},
      {"Restart(true)", [] { DeviceInterface::Restart(true); }, "restart", {I(1)}},
      {"Restart(false)", [] { DeviceInterface::Restart(false); }, "restart", {I(0)}},
      {"GetMemoryInfo", [] { DeviceInterface::GetMemoryInfo(); }, "getMemoryInfo", {}},
      {"CanOpenUrl", [] { DeviceInterface::CanOpenUrl("weixin://"); }, "CanOpenUrl", {S("weixin://")}},
      {"OpenUrl", [] { DeviceInterface::OpenUrl("https://x"); }, "OpenUrl", {S("https://x")}},
      {"isIphoneX", [] { DeviceInterface::isIphoneX(); }, "isIphoneX", {}},
      // Real time since start-up is 0 before the first frame.
      {"SystemLog", [] { DeviceInterface::SystemLog("boot"); }, "SystemLog", {S("0: boot")}, true},
      {"HideSysLuanchView", [] { DeviceInterface::HideSysLuanchView(); }, "HideSysLuanchView", {}},
      {"getWifiMac", [] { DeviceInterface::getWifiMac(); }, "getWifiMac", {}},
      {"getIMEI", [] { DeviceInterface::getIMEI(); }, "getIMEI", {}},
      {"screenShot", [] { DeviceInterface::screenShot("/shots/", "a.png"); }, "screenShot",
       {S("/shots/"), S("a.png")}},
      {"triggerStep", [] { DeviceInterface::triggerStep(93); }, "triggerStep", {I(93)}},
      {"getVersionName", [] { DeviceInterface::getVersionName(); }, "getVersionName", {}},
      {"getLaunchCount", [] { DeviceInterface::getLaunchCount(); }, "getLaunchCount", {}},
      {"CheckInstallAPP", [] { DeviceInterface::CheckInstallAPP("com.tencent.mm"); }, "isPackageInstalled",
       {S("com.tencent.mm")}},
      {"startWebActivity", [] { DeviceInterface::startWebActivity("u", "pu", "pd"); }, "startWebActivity",
       {S("u"), S("pu"), S("pd")}},
      {"InitX5", [] { DeviceInterface::InitX5(); }, "InitX5", {}},
      {"UploadUserData", [] { DeviceInterface::UploadUserData({{"uid", 12}, {"name", "李"}}); }, "UploadUserData",
       {S("{\"name\":\"李\",\"uid\":12}")}},
      {"CopyClipboardToText", [] { DeviceInterface::CopyClipboardToText(); }, "CopyClipboardToText", {}},
      {"RestartGame", [] { DeviceInterface::RestartGame(); }, "RestartGame", {}},
      {"OpenMasterKey_CP", [] { DeviceInterface::OpenMasterKey_CP(); }, "OpenMasterKey_CP", {}},
      {"doGetForumUrl", [] { DeviceInterface::doGetForumUrl(); }, "doGetForumUrl", {}},
      {"checkInstallPermission", [] { DeviceInterface::checkInstallPermission(); }, "checkInstallPermission", {}},
      {"startInstallSetting", [] { DeviceInterface::startInstallSetting("/d/a.apk"); }, "startInstallSetting",
       {S("/d/a.apk")}},
  };
  for (const auto& c : cases) {
    // Removes the constructor entry and the previous row's call, so the count of one below belongs
    // to this row alone.
    script.ClearCalls();
    c.call();
    const auto calls = script.Calls();
    // Must stop the test on a mismatch, because the next lines index the first call.
    ASSERT_EQ(calls.size(), 1u) << c.operation;
    EXPECT_EQ(calls[0].method, c.javaMethod) << c.operation;
    EXPECT_EQ(calls[0].args, c.args) << c.operation;
    EXPECT_EQ(calls[0].isStatic, c.isStatic) << c.operation;
  }
  // The slot without a facade operation.
  script.ClearCalls();
  // The temporary object constructs its own Java object, which lands in the same record. The
  // checks therefore filter by method name instead of counting all calls.
  DeviceUtilAndroid().OpenProgressDlg(true);
  ASSERT_EQ(script.CallsOf("openProgressDlg").size(), 1u);
  EXPECT_EQ(script.CallsOf("openProgressDlg")[0].args, std::vector<JavaValue>{Z(true)});
  // Covers the whole test: a call could have reached Java and still failed while its result was
  // being read, and that would show up here.
  EXPECT_TRUE(Logged(engine::LogType::Error).empty());
}

TEST_F(DeviceInterfaceTest, ResultsAreReadAsTheJavaSideAnswers) {
  native::HostProfile profile;
  profile.installedPackages = {"com.tencent.mm"};
  // Equals 21474836480, whose low 32 bits are all zero. A result cut to 32 bits anywhere on the
  // way would read as 0 and fail.
  profile.launchCount = int64_t{5} << 32;
  profile.localLanguage.reset();  // Java null
  auto host = RegisterHost(profile);
  DeviceInterface::Init();
  auto& script = host.deviceUtil->script();

  EXPECT_EQ(DeviceInterface::getApnType(), "WIFI");
  // The null language set in the profile is flattened to an empty text by the facade. The
  // clipboard further down differs: its null stays visible as a missing value.
  EXPECT_EQ(DeviceInterface::GetLocalLanguage(), "");
  EXPECT_EQ(DeviceInterface::getLaunchCount(), int64_t{5} << 32);
  EXPECT_TRUE(DeviceInterface::CheckInstallAPP("com.tencent.mm"));
  EXPECT_FALSE(DeviceInterface::CheckInstallAPP("com.other"));
  DeviceInterface::CopyTextToClipboard("room 8");
  EXPECT_EQ(DeviceInterface::CopyClipboardToText(), std::optional<std::string>("room 8"));
  // A scripted answer takes precedence over the text just copied, which makes it possible to have
  // Java return null here.
  script.SetAnswer("CopyClipboardToText", JavaValue(nullptr));
  EXPECT_EQ(DeviceInterface::CopyClipboardToText(), std::nullopt);

  // CanOpenUrl: the Java int counts as true only above 0.
  for (int32_t answer : {-1, 0, 1, 2}) {
    script.SetAnswer("CanOpenUrl", I(answer));
    EXPECT_EQ(DeviceInterface::CanOpenUrl("u"), answer > 0) << answer;
  }

  // RestartGame: true leaves the application alone, false quits it.
  script.SetAnswer("RestartGame", Z(true));
  DeviceInterface::RestartGame();
  EXPECT_FALSE(world_->application().quitRequested());
  script.SetAnswer("RestartGame", Z(false));
  DeviceInterface::RestartGame();
  EXPECT_TRUE(world_->application().quitRequested());
}

TEST_F(DeviceInterfaceTest, SystemLogCarriesTheRealTimeSinceStartup) {
  // The second argument is the length of a frame in seconds, chosen so that a few frames add up to
  // an exact binary fraction.
  StartWorld(LocalDateTime(2026, 3, 10, 9, 0, 0), 0.25);
  auto host = RegisterHost();
  DeviceInterface::Init();
  // Six frames of 0.25 s make 1.5 s, which the log line below carries without trailing zeros.
  world_->RunFrames(6);
  DeviceInterface::SystemLog("ready");
  const auto calls = host.deviceUtil->script().CallsOf("SystemLog");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, std::vector<JavaValue>{S("1.5: ready")});
}

// Makes one Java method fail at a time and checks both halves of the contract: the caller gets the
// default, and the log gets exactly one error. Two groups follow with different rules:
// RestartGame, where a failure must not quit, and three queries whose failures are absorbed below
// the facade.
TEST_F(DeviceInterfaceTest, FailingNativeCallIsLoggedOnceAndDefaulted) {
  auto host = RegisterHost();
  DeviceInterface::Init();
  auto& script = host.deviceUtil->script();
  struct Case {
    const char* javaMethod;
    std::function<std::string()> call;
    // Bare text for the plain string operations, without the quotes used in the defaults table,
    // because those rows return the string directly. Only the clipboard row goes through Text.
    std::string facadeDefault;
  };
  const std::vector<Case> cases = {
      {"getApnType", [] { return DeviceInterface::getApnType(); }, ""},
      {"getMemoryInfo", [] { return DeviceInterface::GetMemoryInfo(); }, "not imp"},
      {"getVersionName", [] { return DeviceInterface::getVersionName(); }, "0.0.0"},
      {"getLaunchCount", [] { return std::to_string(DeviceInterface::getLaunchCount()); }, "0"},
      {"CanOpenUrl", [] { return std::to_string(DeviceInterface::CanOpenUrl("u")); }, "0"},
      {"CopyClipboardToText", [] { return Text(DeviceInterface::CopyClipboardToText()); }, "absent"},
      {"checkInstallPermission", [] { return std::to_string(DeviceInterface::checkInstallPermission()); }, "0"},
      {"SystemLog",
       [] {
         DeviceInterface::SystemLog("x");
         return std::string("-");
       },
       "-"},
  };
  for (const auto& c : cases) {
    // The log accumulates, so without this the second row would count the first row's error as
    // well.
    engine::EngineLog::ClearRecent();
    script.SetFailure(c.javaMethod, "java.lang.IllegalStateException: no activity");
    EXPECT_EQ(c.call(), c.facadeDefault) << c.javaMethod;
    const auto errors = Logged(engine::LogType::Error);
    // Stops here if the count is wrong, since the checks that follow read the first error.
    ASSERT_EQ(errors.size(), 1u) << c.javaMethod;
    // The failure's text, then its stack trace.
    EXPECT_EQ(errors[0].condition.rfind("java.lang.IllegalStateException: no activity\tat varlin.utils.DeviceUtil.", 0),
              0u)
        << errors[0].condition;
    // The stack heading may stand anywhere in the message; only the beginning of the line is
    // pinned to a position.
    EXPECT_NE(errors[0].condition.find("堆栈信息"), std::string::npos);
    script.ClearFailure(c.javaMethod);
  }

  // RestartGame failing neither restarts nor quits.
  script.SetFailure("RestartGame", "java.lang.RuntimeException: x");
  // The throw skips the facade's Quit. A returned false would have quit, so a failure and a
  // refusal have different outcomes.
  DeviceInterface::RestartGame();
  EXPECT_FALSE(world_->application().quitRequested());

  // These three answer false inside the Android bridge: nothing reaches the log.
  engine::EngineLog::ClearRecent();
  // Failures are set by Java name, hence isPackageInstalled for the facade's CheckInstallAPP.
  for (const char* m : {"OpenUrl", "isIphoneX", "isPackageInstalled"}) script.SetFailure(m, "java.lang.Error: x");
  EXPECT_FALSE(DeviceInterface::OpenUrl("https://x"));
  EXPECT_FALSE(DeviceInterface::isIphoneX());
  EXPECT_FALSE(DeviceInterface::CheckInstallAPP("a.b"));
  // False is also the facade's own fallback, so the results alone cannot show where the failure
  // was handled. The empty error log does.
  EXPECT_TRUE(Logged(engine::LogType::Error).empty());
}

TEST_F(DeviceInterfaceTest, WithoutTheJavaClassTheAndroidDefaultsApply) {
  auto host = RegisterHost();
  // Has to happen between RegisterHost and Init: the class is removed before Init tries to create
  // an object from it.
  engine::java::Registry::Current().Unregister(DeviceUtilAndroid::kJavaClass);
  DeviceInterface::Init();
  // Init still installs an implementation, only one with no bridge. The facade therefore forwards
  // as usual, and the answers below come from the Android layer, not from the facade's fallbacks.
  ASSERT_TRUE(DeviceInterface::utilImp);
  EXPECT_FALSE(static_cast<DeviceUtilAndroid&>(*DeviceInterface::utilImp).bridge);
  // The creation failure is in the log at information level, not as an error.
  const auto info = Logged(engine::LogType::Log);
  // A count of one also means that a failed creation is reported once and not again for each part
  // of the set-up.
  ASSERT_EQ(info.size(), 1u);
  EXPECT_NE(info[0].condition.find("ClassNotFoundException: varlin.utils.DeviceUtil"), std::string::npos);
  EXPECT_FALSE(info[0].stackTrace.empty());

  // An empty text instead of "not imp" shows that the implementation answered. In the same way,
  // the clipboard gives a present but empty text where the facade's fallback would be a missing
  // value.
  EXPECT_EQ(DeviceInterface::GetMemoryInfo(), "");
  EXPECT_EQ(DeviceInterface::getVersionName(), "0.0.0");
  EXPECT_EQ(DeviceInterface::CopyClipboardToText(), std::optional<std::string>(""));
  EXPECT_EQ(DeviceInterface::GetLocalLanguage(), "");
  EXPECT_TRUE(Logged(engine::LogType::Error).empty());

  // The picker is its own activity and still works.
  DeviceInterface::SettingAvaterFormMobile("Kefu", "OnAvatarCallBack", "me.png");
  EXPECT_EQ(host.avatarPicker->script().CallsOf("SettingAvaterFormMobile").size(), 1u);

  // Without a bridge the implementation reports that it could not restart, and the facade answers
  // that with Quit. This is unlike a Java call that throws, which leaves the application running.
  DeviceInterface::RestartGame();
  EXPECT_TRUE(world_->application().quitRequested());
}

TEST_F(DeviceInterfaceTest, InitReplacesTheImplementationAndItsJavaObject) {
  auto host = RegisterHost();
  DeviceInterface::Init();
  // Holding the first implementation keeps it alive through the second Init. Otherwise the new one
  // could be allocated at the same address and the pointer comparison would prove nothing.
  const auto first = DeviceInterface::utilImp;
  DeviceInterface::Init();
  EXPECT_NE(DeviceInterface::utilImp, first);
  // The count includes both Init calls, since the record is not cleared between them.
  EXPECT_EQ(host.deviceUtil->script().CallsOf("<init>").size(), 2u);
}

TEST_F(DeviceInterfaceTest, DialogAndNetworkSettingsAnswersArriveAtTheNextFrame) {
  native::HostProfile profile;
  // The two screens are set to behave differently: the dialog stays open until the test chooses,
  // while the network settings cancel on their own.
  profile.dialogAnswer = native::AutoAnswer::Wait;
  profile.networkSettingsAnswer = native::AutoAnswer::Cancel;
  auto host = RegisterHost(profile);
  DeviceInterface::Init();
  // The object's name must equal the callback object passed to both calls below, because that name
  // is how an answer finds its receiver.
  auto receiver = world_->CreateObject("MessageBox")->AddComponent<AnswerReceiver>();
  // All four possible answers are listened for, so a wrong or additional one would appear in the
  // received list.
  for (const char* m : {"OnOK", "OnCancel", "OnApnOk", "OnApnCancel"}) receiver->Listen(m);

  DeviceInterface::showMessageBox(0, "提示", "更新完毕", "确定", "取消", "MessageBox", "OnOK", "OnCancel", "");
  DeviceInterface::OpenDeviceApn("MessageBox", "OnApnOk", "OnApnCancel");
  // Answers are delivered while a frame runs. The dialog was opened first, yet only the settings
  // answer arrives in this step.
  world_->Step();
  // The settings screen answered by itself; the dialog waits for the player.
  EXPECT_EQ(receiver->received, std::vector<std::string>{"OnApnCancel"});

  // True picks the confirming button, which leads to OnOK. The assertion also requires that the
  // choice was accepted.
  ASSERT_TRUE(host.deviceUtil->dialogs().Choose(true));
  EXPECT_EQ(receiver->received.size(), 1u);  // not before the next frame
  world_->Step();
  // Comparing the entire list proves the order and also that neither OnCancel nor OnApnOk was
  // delivered.
  EXPECT_EQ(receiver->received, (std::vector<std::string>{"OnApnCancel", "OnOK"}));
}

}  // namespace
}  // namespace hx::testing
