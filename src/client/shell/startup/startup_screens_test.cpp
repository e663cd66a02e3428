// The launch and login-background screens: their templates, the progress bar's smoothing, the hand-over
// to the scripts' "OpenLoginView" through a real script host, and progress posted from worker threads.

#include "client/shell/startup/login_bg_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/core/config/base_config.h"
#include "client/core/config/game_const.h"
#include "client/resources/manager/load_resource_hook.h"
#include "client/resources/tables/local_text_table.h"
#include "client/scripting/host/lua_manager.h"
#include "client/shell/startup/launch_view.h"
#include "client/testing/client_test_env.h"
#include "luabind/stack.h"
#include "engine/assets/template_model.h"
#include "engine/assets/texture.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/core/world.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"
#include "widgets/controls/progress_bar.h"
#include "widgets/core/root.h"
#include "widgets/sprites/texture_widget.h"
#include "widgets/text/label.h"

namespace {

using Action = E_INITGAME_ACTION;

// The screens' templates in the shape the demo package ships them.
constexpr const char* kLoginTemplate = R"({"name": "LoginBGView", "components": [{"type": "LoginBGView", "fields": {
    "label_progress": {"path": "LoadNode/Label_Progress"}, "label_desc": {"path": "LoadNode/Label_Desc"},
    "bar_progress": {"path": "LoadNode/ProgressBar"}, "go_label_qrb": {"path": "LoadNode/Label_QRB"}}}],
  "children": [{"name": "LoadNode", "children": [
    {"name": "Label_Progress", "components": [{"type": "GlivLabel", "fields": {"width": 960, "fontSize": 24}}]},
    {"name": "Label_Desc", "components": [{"type": "GlivLabel", "fields": {"width": 960, "fontSize": 20}}]},
    {"name": "Label_QRB", "components": [{"type": "GlivLabel", "fields": {"width": 960, "fontSize": 16}}]},
    {"name": "ProgressBar", "components": [{"type": "GlivProgressBar", "fields": {"value": 0}}]}]}]})";
constexpr const char* kLaunchTemplate = R"({"name": "LaunchViewSDK", "components": [{"type": "LaunchView", "fields": {
    "TxBack": {"path": "TxBack"}, "NdFront": {"path": "NdFront"}}}],
  "children": [{"name": "TxBack", "components": [{"type": "GlivTexture", "fields": {"width": 1280, "height": 720}}]},
               {"name": "NdFront"}]})";

class StartupScreensTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto folders = app().folders();
    folders.streamingAssetsPath = HX_SCRIPT_PACKAGE;
    app().set_folders(folders);
    BaseConfig::dynamicLoad = true;
    host_ = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
    auto root = world().CreateObject("UI Root");
    GameConst::uiRoot = root->AddComponent<widgets::Root>();
    GameConst::uiRootTransform = root->transform();
    try {
      LocalTextTable::Instance().GetLocalString(0, "");  // no table file here: every text is its default
    } catch (const std::exception&) {
    }
    LoadResourceHook::initShader = nullptr;  // no shader list here
    loginTemplate_ = std::make_shared<engine::TemplateAsset>(
        "LoginBGView", engine::ParseTemplateNode(nlohmann::json::parse(kLoginTemplate)));
    LoadResourceHook::loader = [this](std::string name, std::shared_ptr<CoroutineParam> param, bool, bool, bool, bool,
                                      std::string extension) -> engine::Task {
      requests.push_back(name + extension);
      co_await engine::NextFrame{};
      param->param = loginTemplate_;
    };
  }

  std::shared_ptr<LoginBGView> OpenScreen() {
    LoginBGView::OpenLoginBGView();
    for (int i = 0; i < 4 && !LoginBGView::Instance(); ++i) world().Step();
    return LoginBGView::Instance();
  }
  std::string ProgressText() { return LoginBGView::Instance()->label_progress->text(); }
  void Post(Action action, uint32_t percent) { InitGameProgressManager::Instance().AddProgress(action, percent); }

  native::HostClasses host_;
  std::shared_ptr<engine::TemplateAsset> loginTemplate_;
  std::vector<std::string> requests;
};

TEST_F(StartupScreensTest, TheBarShowsTheFirstUnfinishedActionAndApproachesIt) {
  Post(Action::COPYFILES, 100);
  Post(Action::CHECKUPDATE, 25);
  auto screen = OpenScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(requests, std::vector<std::string>{"GUI/UIPrefabs/LoginBGView.prefab"});
  EXPECT_EQ(LoginBGView::go_loginBGView->transform()->parent(), GameConst::uiRootTransform);
  // From its start the Lua state is on its way (INITLUA 0), yet CHECKUPDATE comes first.
  const std::string checking = "正在检查更新（不消耗流量），请稍候";
  const std::vector<std::pair<float, std::string>> frames = {
      {20, checking + " 20%"}, {24, checking + " 24%"}, {24.8f, checking + " 25%"}};
  for (const auto& [progress, text] : frames) {
    world().Step();
    EXPECT_NEAR(screen->currentProgress, progress, 1e-4);
    EXPECT_EQ(ProgressText(), text);
    EXPECT_NEAR(screen->bar_progress->value(), progress / 100, 1e-4);
  }
  // A lower percent is taken at once; the download shows the controller's own text.
  InitGameProgressManager::Instance().set_downloadInfoStr("下载中 1/3");
  Post(Action::CHECKUPDATE, 100);
  Post(Action::UPDATE, 10);
  world().Step();
  EXPECT_EQ(screen->currentProgress, 10);
  EXPECT_EQ(ProgressText(), "下载中 1/3");
  EXPECT_FALSE(LoginBGView::loginViewOpened);
}

TEST_F(StartupScreensTest, DescriptionsOfTheActions) {
  const std::vector<std::tuple<Action, uint32_t, std::string>> cases = {
      {Action::COPYFILES, 40, "正在拷贝资源（不消耗流量），请稍候 40%"},
      {Action::INITLUA, 0, "正在加载脚本（不消耗流量），请稍候"},
      {Action::LOADRES, 100, "正在加载资源（不消耗流量），请稍候 100%"},
      {Action::NONE, 7, "正在加载中（不消耗流量），请稍候 7%"},
  };
  for (const auto& [action, percent, text] : cases) {
    EXPECT_EQ(LoginBGView::GetDescText(action, percent), text) << static_cast<int>(action);
  }
}

// A watcher of the start-up (the player's report) reads the screen's text only once the screen has read
// the local texts itself: were it first, the missing table's read error would be raised in the watcher, outside
// every guarded call, and the screen would never name it.
TEST_F(StartupScreensTest, AWatcherNeverReadsTheTextTableBeforeTheScreen) {
  LocalTextTable::ResetStatics();  // unread, and no table file here
  Post(Action::CHECKUPDATE, 25);
  EXPECT_EQ(LoginBGView::ShownDescText(Action::CHECKUPDATE, 25), "");  // no screen yet
  auto screen = OpenScreen();  // awake, not yet started
  ASSERT_TRUE(screen);
  EXPECT_EQ(LoginBGView::ShownDescText(Action::CHECKUPDATE, 25), "");
  EXPECT_FALSE(LocalTextTable::IsLoaded());
  world().Step();  // the screen starts and reads the table, whose error the engine logs
  ASSERT_TRUE(LocalTextTable::IsLoaded());
  EXPECT_EQ(LoginBGView::ShownDescText(Action::CHECKUPDATE, 25), "正在检查更新（不消耗流量），请稍候 25%");
}

TEST_F(StartupScreensTest, OpenLoginViewIsCalledOnceThroughTheScriptHost) {
  auto screen = OpenScreen();
  ASSERT_TRUE(screen);
  world().Step();
  LuaManager::Instance().StartCodeLogic();
  // The state is built on pool threads: bounded by a wall-clock deadline, never by a margin.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!LuaManager::inited && std::chrono::steady_clock::now() < deadline) {
    world().Step();
    EXPECT_FALSE(LoginBGView::loginViewOpened) << "INITLUA is below 100 until the scripts are ready";
    if (!LuaManager::inited) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(LuaManager::inited);
  auto state = LuaManager::Instance().LuaState();
  state->DoString("function OpenLoginView(go) Note('OpenLoginView ' .. go.name) end");
  world().RunFrames(5);
  state->DoString("__log = table.concat(HostLog, ';')");
  const std::string log = state->GetTable("_G").Get<std::string>("__log");
  EXPECT_EQ(log.find("OpenLoginView LoginBGView(Clone)"), log.rfind("OpenLoginView")) << log;
  EXPECT_NE(log.find("OpenLoginView LoginBGView(Clone)"), std::string::npos) << log;
  EXPECT_TRUE(LoginBGView::loginViewOpened);
}

TEST_F(StartupScreensTest, WorkersPostProgressWhileTheScreenReads) {
  auto screen = OpenScreen();
  ASSERT_TRUE(screen);
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&, w] {
      auto& registry = InitGameProgressManager::Instance();
      for (uint32_t i = 0; !stop.load(); i = (i + 1) % 100) {
        registry.AddProgress(w % 2 ? Action::COPYFILES : Action::UPDATE, i);
        registry.AddCurrentCopyFileName("file" + std::to_string(w));
        registry.RemoveCurrentCopyFileName("file" + std::to_string(w));
      }
    });
  }
  world().RunFrames(200);
  stop = true;
  for (auto& t : workers) t.join();
  Post(Action::COPYFILES, 100);
  Post(Action::UPDATE, 100);
  world().Step();
  EXPECT_FALSE(LoginBGView::loginViewOpened) << "INITLUA has not finished";
}

TEST_F(StartupScreensTest, TheLaunchScreenHandsOverAndHidesTheSplash) {
  engine::BundleWriter bundle("launchviewsdk");
  const std::string json = kLaunchTemplate;
  bundle.Add("LaunchViewSDK", engine::AssetType::Template, "LaunchViewSDK.json",
             std::vector<uint8_t>(json.begin(), json.end()));
  bundle.WriteFile(Data() / "loadresources/dynamic/launch/launchviewsdk.ast");
  // The picture's bytes decide its format, whatever the name says.
  const auto png = engine::Texture2D("bg", engine::PixelImage(8, 6, {1, 2, 3, 255})).EncodeToPNG();
  hx::testing::WriteText(Data() / "launchbackground.jpg", std::string(png.begin(), png.end()));
  int finished = 0;
  LaunchView::Open([&] { ++finished; });
  ASSERT_TRUE(LaunchView::view);
  EXPECT_EQ(LaunchView::view->TxBack->mainTexture(), LaunchView::texBackground);
  EXPECT_EQ(LaunchView::texBackground->width(), 8);
  world().Step();
  EXPECT_EQ(finished, 1) << "no shader list to wait for";
  EXPECT_FALSE(LaunchView::view->NdFront->activeSelf());
  EXPECT_TRUE(host_.playerActivity->script().CallsOf("hideSplash").empty());
  world().RunFrames(2);
  EXPECT_EQ(host_.playerActivity->script().CallsOf("hideSplash").size(), 1u);

  auto screen = LaunchView::view->gameObject();
  auto picture = LaunchView::texBackground;
  OpenScreen();
  world().Step();  // the login-background screen's start closes the launch screen
  EXPECT_FALSE(LaunchView::view);
  EXPECT_FALSE(engine::Alive(screen));
  EXPECT_FALSE(engine::Alive(picture));
  LaunchView::Close();  // nothing open: nothing to do
}

}  // namespace
