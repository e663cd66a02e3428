// The avatar answer on its whole way: the picker's named message, the receiver component, the system's
// wiring and the scripts' function in the running script host.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/platform/device/device_call_back_manager.h"
#include "client/platform/device/device_interface.h"
#include "client/scripting/host/lua_manager.h"
#include "client/testing/client_test_env.h"
#include "engine/java/java_registry.h"
#include "luabind/stack.h"
#include "native/host_classes.h"

namespace {

class AvatarScriptTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto folders = app().folders();
    folders.streamingAssetsPath = HX_SCRIPT_PACKAGE;
    app().set_folders(folders);
    BaseConfig::dynamicLoad = true;
    host_ = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
    CS::DeviceInterface::Init();
  }

  // Workers build the state on real threads: bounded by a wall-clock deadline.
  bool StartScripts() {
    LuaManager::Instance().InitLuaState();
    LuaManager::Instance().StartCodeLogic();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!LuaManager::inited && std::chrono::steady_clock::now() < deadline) {
      world().Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return LuaManager::inited;
  }

  native::HostClasses host_;
};

TEST_F(AvatarScriptTest, ThePickersAnswerReachesTheScriptsFunction) {
  ASSERT_TRUE(StartScripts());
  auto state = LuaManager::Instance().LuaState();
  world().CreateObject("KefuView")->AddComponent<DeviceCallBackManager>();

  // Without the function the answer goes nowhere, and the miss is reported.
  CS::DeviceInterface::SettingAvaterFormMobile("KefuView", "OnAvatarCallBack", "me.png");
  ASSERT_TRUE(host_.avatarPicker->AnswerAvatar("https://img.hx.test/1.png"));
  world().Step();
  EXPECT_TRUE(hx::testing::Logged("KefuViewNewContentAskingLua.OnAvatarCallBack"));

  // Looked up at every call: a function defined later is found.
  state->DoString("KefuViewNewContentAskingLua = {OnAvatarCallBack = function(url) avatarUrl = url end}");
  CS::DeviceInterface::SettingAvaterFormMobile("KefuView", "OnAvatarCallBack", "me.png");
  ASSERT_TRUE(host_.avatarPicker->AnswerAvatar("https://img.hx.test/2.png"));
  world().Step();
  EXPECT_EQ(state->GetTable("_G").Get<std::string>("avatarUrl"), "https://img.hx.test/2.png");
}

}  // namespace
