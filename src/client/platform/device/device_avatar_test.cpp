/*
 * Follows an avatar request from the device facade to the Java picker and back to the script hook.
 * A request names a scene object and a function; the picker's answer is delivered to the component
 * on that object during the next world step, and the component calls the hook. The tests watch
 * both ends through the host's recorded calls and the engine log. The host is registered and the
 * facade initialised before any request.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/platform/device/device_test_env.h"

namespace hx::testing {
namespace {

using CS::DeviceInterface;

using DeviceAvatarTest = DeviceTest;

TEST_F(DeviceAvatarTest, PickerAnswerReachesTheScriptsAtTheNextFrame) {
  auto host = RegisterHost();
  DeviceInterface::Init();
  world_->CreateObject("KefuView")->AddComponent<DeviceCallBackManager>();
  std::vector<std::string> calls;
  // The hook stands in for the script host and records each call as text. It is static and
  // captures the local `calls` by reference, so it must be cleared before this test returns.
  DeviceCallBackManager::callScript = [&](std::string_view function, const std::string& argument) {
    calls.push_back(std::string(function) + "(" + argument + ")");
  };

  DeviceInterface::SettingAvaterFormMobile("KefuView", "OnAvatarCallBack", "avatar.png");
  const auto requests = host.avatarPicker->script().CallsOf("SettingAvaterFormMobile");
  ASSERT_EQ(requests.size(), 1u);
  const std::vector<engine::java::JavaValue> expected = {engine::java::JavaValue(std::string("KefuView")),
                                                         engine::java::JavaValue(std::string("OnAvatarCallBack")),
                                                         engine::java::JavaValue(std::string("avatar.png"))};
  // The picker receives object, function and file name in the order they were passed.
  EXPECT_EQ(requests[0].args, expected);
  // A new picker object per request.
  DeviceInterface::SettingAvaterFormMobile("KefuView", "OnAvatarCallBack", "avatar.png");
  EXPECT_EQ(host.avatarPicker->script().CallsOf("<init>").size(), 2u);

  ASSERT_TRUE(host.avatarPicker->AnswerAvatar("https://img.example/1.png"));
  // Answering only queues the message; nothing may reach the hook until the world steps.
  EXPECT_TRUE(calls.empty());
  world_->Step();
  // The hook gets the function name from the request with the script table's name in front.
  EXPECT_EQ(calls, std::vector<std::string>{"KefuViewNewContentAskingLua.OnAvatarCallBack(https://img.example/1.png)"});

  // Without the script host the answer goes nowhere, quietly.
  DeviceCallBackManager::callScript = nullptr;
  // The count stays at 1 after a full step, so the second answer was dropped without a call.
  host.avatarPicker->AnswerAvatar("x");
  world_->Step();
  EXPECT_EQ(calls.size(), 1u);
}

// Each row leaves one of the three arguments empty, so every one is shown to be required on its
// own.
TEST_F(DeviceAvatarTest, IncompleteRequestIsRefused) {
  auto host = RegisterHost();
  DeviceInterface::Init();
  for (const auto& args : std::vector<std::vector<std::string>>{{"", "f", "p"}, {"o", "", "p"}, {"o", "f", ""}}) {
    // Cleared on each pass so that the single entry found below belongs to this request.
    engine::EngineLog::ClearRecent();
    DeviceInterface::SettingAvaterFormMobile(args[0], args[1], args[2]);
    const auto logged = engine::EngineLog::Recent();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].condition, "NativeHandle::SettingAvaterFormMobile params is invalid");
  }
  // Refusal happens before the Java side: none of the three requests reached the picker.
  EXPECT_TRUE(host.avatarPicker->script().CallsOf("SettingAvaterFormMobile").empty());
}

// Copies the test settings with only the picker class changed to one that is not registered, then
// makes a valid request.
TEST_F(DeviceAvatarTest, ThePickerClassIsTheBuildsAndAMissingOneIsLoggedByTheFacade) {
  RegisterHost();
  DeviceInterface::Init();
  auto settings = nlohmann::json::parse(ReadText(TestSettingsFile()));
  settings["avatarPickerClass"] = "varlin.plugins.missing.Picker";
  const auto file = world_->root() / "settings.json";
  WriteText(file, settings.dump());
  // Loaded after Init(), so the request has to pick up the class name from the current settings.
  hx::BuildSettings::Load(file);
  DeviceInterface::SettingAvaterFormMobile("o", "f", "p");
  const auto errors = Logged(engine::LogType::Error);
  // One error entry and no exception out of the call: the failure ends in the log.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].condition.find("ClassNotFoundException: varlin.plugins.missing.Picker"), std::string::npos);
}

}  // namespace
}  // namespace hx::testing
