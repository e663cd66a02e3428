/*
 * Runs the panel in a simulated world and checks the calls its web view records, its visibility
 * and the messages it passes on. The fixture builds a UI root, a camera and a background widget; a
 * test then creates a panel, sets its fields and steps the world, which runs Start. From there the
 * test plays both outside parts: the page, by sending messages, and the screen, by calling
 * StartMoveEnd.
 */
#include "client/platform/webview/web_view_ui.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "client/core/config/game_const.h"
#include "client/resources/manager/load_resource_hook.h"
#include "client/scripting/records/data_for_lua.h"
#include "client/testing/client_test_env.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "native/message_recorder.h"
#include "widgets/core/root.h"
#include "widgets/core/widget.h"

namespace {

using CS::WebViewUi;

class WebViewUiTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Frames of 0.1 s make the 0.2 s delayed start span two frames, so a test can look at the
    // state in between.
    UseVirtualFrames(0.1);
    // The design is the 1280 x 720 screen, so the UI root camera maps one unit to one pixel with the UI
    // origin at the centre of the screen.
    auto root = world().CreateObject("UI Root");
    root->AddComponent<widgets::Root>();
    camera_ = world().CreateObject("Camera", root)->AddComponent<engine::Camera>();
    camera_->orthographic = true;
    camera_->orthographicSize = 1;
    camera_->nearClipPlane = -10;
    camera_->farClipPlane = 10;
    // Must be set before a panel's first frame, because Start copies the camera from here.
    GameConst::uiRootCamera = camera_;
    screen_ = world().CreateObject("PayView", root);
    widget_ = world().CreateObject("Background", screen_)->AddComponent<widgets::Widget>();
    widget_->SetDimensions(600, 400);
  }

  // A panel on its own object under the screen, set up as the scripts would before its first frame.
  std::shared_ptr<WebViewUi> Panel(float delayLoadTime = 0, bool loadingView = false) {
    panelObject_ = world().CreateObject("WebPanel", screen_);
    // Sits on the panel's own object, since page messages are sent to the components of that
    // object.
    probe_ = panelObject_->AddComponent<native::MessageRecorder>();
    auto panel = panelObject_->AddComponent<WebViewUi>();
    panel->WebBackground = widget_;
    panel->URLString = "https://pay.hx.test/order?id=7";
    panel->set_DelayLoadTime(delayLoadTime);
    panel->set_LoadLoadingView(loadingView);
    panel->OnJsCallBack = [this](const std::string& message) { jsMessages.push_back(message); };
    return panel;
  }
  // Runs frames until `seconds` of game time have passed since now.
  void RunFor(double seconds) {
    // Sums of 0.1 are not exact in floating point; the small tolerance keeps a rounding error from
    // adding a frame.
    const double until = world().time().time + seconds - 1e-6;
    while (world().time().time < until) world().Step();
  }
  static std::vector<std::string> Calls(const WebViewUi& panel) { return panel.WebView()->calls(); }
  static bool Visible(const WebViewUi& panel) { return panel.WebView()->visible(); }

  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<engine::SceneObject> screen_;
  std::shared_ptr<widgets::Widget> widget_;
  std::shared_ptr<engine::SceneObject> panelObject_;
  std::shared_ptr<native::MessageRecorder> probe_;
  std::vector<std::string> jsMessages;
};

TEST_F(WebViewUiTest, ByDefaultThePageIsPlacedLoadedAndShownInTheFirstFrame) {
  auto panel = Panel();
  // Already set before the first Step: enabling happens when the component is added, Start only in
  // the first frame.
  EXPECT_EQ(DataForLua::currentWebView, panel);
  world().Step();
  ASSERT_TRUE(panel->WebView());
  // The side margins are (1280 - 600) / 2 + 10 = 350, those at top and bottom (720 - 400) / 2 + 10
  // = 170.
  EXPECT_EQ(Calls(*panel), (std::vector<std::string>{"Init", "SetVisibility(true)", "SetMargins(350,170,350,170)",
                                                     "LoadURL(https://pay.hx.test/order?id=7)"}));
  EXPECT_EQ(panel->UiCamera, camera_);
  // The web view lives beside the widget, on the panel's layer, and stays at the last edge it measured.
  auto view = panel->WebView()->gameObject();
  EXPECT_EQ(view->transform()->parent(), screen_->transform());
  // The bottom edge is measured last: 0 - 400 / 2 + 10 = -190.
  EXPECT_EQ(view->transform()->localPosition().y, -190.0f);

  panel->LoadURL("https://pay.hx.test/done");
  panel->SetActive(false);
  EXPECT_EQ(panel->WebView()->url(), std::optional<std::string>("https://pay.hx.test/done"));
  EXPECT_FALSE(Visible(*panel));
}

TEST_F(WebViewUiTest, ADelayedStartWaitsAFixedFifthOfASecondAndStaysHidden) {
  // The 3 only selects the delayed start; the wait itself does not depend on it.
  auto panel = Panel(3);
  world().Step();
  EXPECT_EQ(Calls(*panel), (std::vector<std::string>{"Init", "SetVisibility(false)"}));
  RunFor(0.1);
  EXPECT_EQ(Calls(*panel).size(), 2u);
  RunFor(0.1);
  EXPECT_EQ(Calls(*panel), (std::vector<std::string>{"Init", "SetVisibility(false)", "SetMargins(350,170,350,170)",
                                                     "LoadURL(https://pay.hx.test/order?id=7)"}));
  // Longer than the delay asked for, yet the page stays hidden: without the loading view no
  // time-out is set, so only StartMoveEnd shows it.
  RunFor(3);
  EXPECT_FALSE(Visible(*panel));
  panel->StartMoveEnd();
  EXPECT_TRUE(Visible(*panel));
}

TEST_F(WebViewUiTest, WithTheLoadingViewThePageWaitsForBothSignalsOrTheTimeOut) {
  auto loadingTemplate = world().CreateTemplate("WebViewLoading");
  std::vector<std::string> requested;
  // Stands in for the resource loader: it notes the requested name and delivers the template one
  // frame later through the shared result holder.
  LoadResourceHook::loader = [&](std::string name, std::shared_ptr<CoroutineParam> result, bool, bool, bool, bool,
                                 std::string extension) -> engine::Task {
    requested.push_back(name + extension);
    co_await engine::NextFrame{};
    result->param = loadingTemplate;
  };
  // Immediate start: the movement counts as ended, so the page's end of loading alone shows it.
  auto immediate = Panel(0, true);
  world().Step();
  EXPECT_FALSE(Visible(*immediate));
  immediate->WebView()->SendPageMessage("onloadcompleted");
  world().Step();
  EXPECT_TRUE(Visible(*immediate));
  world().RunFrames(2);
  EXPECT_TRUE(immediate->transform()->Find("WebViewLoading(Clone)"));
  EXPECT_EQ(requested.front(), "GUI/GEFX/WebViewLoading.prefab");

  // Delayed start: the end of loading before the movement shows nothing until the movement ends.
  auto delayed = Panel(1, true);
  world().Step();
  delayed->WebView()->SendPageMessage("onloadcompleted");
  // Long enough for the delayed start to place, load and hide the page, and well short of the 5 s
  // time-out, so only the missing movement can keep it hidden.
  RunFor(1);
  EXPECT_FALSE(Visible(*delayed));
  delayed->StartMoveEnd();
  EXPECT_TRUE(Visible(*delayed));

  // No signal at all: shown at the time-out, 5 s after start.
  auto forgotten = Panel(1, true);
  world().Step();
  // 4.8 s stays just under the time-out of 5 s, and the further 0.3 s passes it.
  RunFor(4.8);
  EXPECT_FALSE(Visible(*forgotten));
  RunFor(0.3);
  EXPECT_TRUE(Visible(*forgotten));
  EXPECT_TRUE(forgotten->moveEnd && forgotten->webLoadOver);
}

TEST_F(WebViewUiTest, AMinimumShowDelayCountsDownFromTheStart) {
  auto panel = Panel(1, true);
  panel->set_DelayShowWebTimes(2);
  world().Step();
  RunFor(0.5);
  panel->StartMoveEnd();
  // The second signal starts the wait with what is left of the 2 s, about 1.5 s after the half
  // second already run. So the page is still hidden after another 1.3 s and visible after 1.6 s.
  // The whole test ends before the 5 s time-out, which therefore cannot be what shows the page.
  panel->onloadcompleted();
  RunFor(1.3);
  EXPECT_FALSE(Visible(*panel));
  RunFor(0.3);
  EXPECT_TRUE(Visible(*panel));
}

TEST_F(WebViewUiTest, PageMessagesReachEveryComponentOfThePanelsObjectAndTheScripts) {
  auto panel = Panel(1, true);
  probe_->Listen("onloadcompleted");
  probe_->Listen("Close");
  world().Step();
  auto page = panel->WebView();
  page->SendPageMessage("onloadcompleted?a?b");  // split at the first "?" only
  page->SendPageMessage("Close?now");
  page->SendPageMessage("Unheard");
  // An absent message is dropped before any dispatch, so the scripts' list below has three entries
  // for four sends.
  page->SendPageMessage(std::nullopt);
  world().Step();
  EXPECT_EQ(probe_->received, (std::vector<std::string>{"onloadcompleted(a?b)", "Close(now)"}));
  // The recorder and the panel both handle this name, so one receiver does not use the message up.
  EXPECT_TRUE(panel->webLoadOver) << "the panel's own handler ran too";
  EXPECT_EQ(jsMessages, (std::vector<std::string>{"onloadcompleted?a?b", "Close?now", "Unheard"}));
  EXPECT_TRUE(hx::testing::Logged("SendMessage Unheard has no receiver!"));
}

TEST_F(WebViewUiTest, TheLastEnabledPanelIsTheCurrentOne) {
  auto first = Panel();
  auto second = Panel();
  EXPECT_EQ(DataForLua::currentWebView, second);
  // Disabling a panel that is no longer current must not clear the entry of the one that is.
  first->set_enabled(false);
  EXPECT_EQ(DataForLua::currentWebView, second);
  second->set_enabled(false);
  EXPECT_EQ(DataForLua::currentWebView, nullptr);
}

}  // namespace
