// The demo package's screen templates, loaded from their built bundles as the resource manager loads
// them and instantiated twice side by side under a UI root: every reference a template sets points into
// its own copy, and each copy works on its own (pointer input goes through the UI camera).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/core/config/game_const.h"
#include "client/platform/device/device_call_back_manager.h"
#include "client/platform/webview/web_view_ui.h"
#include "client/resources/manager/bundle_resource.h"
#include "client/testing/client_test_env.h"
#include "client/ui/flipbooks/frame_animation.h"
#include "client/ui/labels/number_tick.h"
#include "client/ui/labels/ui_label_cd.h"
#include "client/ui/labels/ui_label_ex.h"
#include "client/ui/messages/popup_scroll_label_window.h"
#include "client/ui/scrolllist/ui_simple_scroll_view.h"
#include "client/ui/screenfit/layout_helpers.h"
#include "client/ui/screenfit/screen_fit.h"
#include "engine/app/screen.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/bundle_format.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "native/web_view_object.h"
#include "widgets/controls/button.h"
#include "widgets/controls/progress_bar.h"
#include "widgets/controls/scroll_bar.h"
#include "widgets/controls/slider.h"
#include "widgets/controls/toggle.h"
#include "widgets/core/root.h"
#include "widgets/input/event_camera.h"
#include "widgets/input/event_listener.h"
#include "widgets/layout/grid.h"
#include "widgets/render/screen_capture.h"
#include "widgets/scroll/drag_scroll_view.h"
#include "widgets/scroll/scroll_view.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/sprite.h"
#include "widgets/sprites/texture_widget.h"
#include "widgets/text/label.h"

#include "design_pixels.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::Vector3;

const fs::path kPackage = fs::path(HX_BUILD_DIR) / "demo/package";
constexpr float kLeft = -320;
constexpr float kRight = 320;

class DemoTemplatesTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    world().screen().set_width(1280);
    world().screen().set_height(720);
    world().layers().SetName(9, "GalleryCell");
    // The design is the screen: one UI unit is one pixel, the UI origin the screen's centre.
    uiRoot_ = world().CreateObject("UI Root");
    GameConst::uiRoot = uiRoot_->AddComponent<widgets::Root>();
    GameConst::uiRootTransform = uiRoot_->transform();
    auto cameraObject = world().CreateObject("UICamera", uiRoot_);
    auto camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;
    camera->nearClipPlane = -10;
    camera->farClipPlane = 10;
    GameConst::uiRootCamera = camera;
    GameConst::uiRootUICamera = cameraObject->AddComponent<widgets::EventCamera>();
  }
  void TearDown() override {
    for (auto& [bundle, prefab] : loaded_) BundleResource::Unload(bundle, prefab);
    ShellTest::TearDown();
  }

  // The template of a demo bundle, made as the resource manager makes it.
  std::shared_ptr<SceneObject> Template(const std::string& bundle) {
    auto loaded = engine::AssetBundle::LoadFromFile(kPackage / ("loadresources/gui/uiprefabs/" + bundle + ".ast"));
    if (!loaded) return nullptr;
    auto prefab = BundleResource::Extract(world(), *loaded);
    loaded_.emplace_back(loaded, prefab);
    return std::dynamic_pointer_cast<SceneObject>(prefab);
  }
  // Two copies under the UI root, at x = kLeft and x = kRight.
  std::pair<std::shared_ptr<SceneObject>, std::shared_ptr<SceneObject>> TwoCopies(const std::string& bundle) {
    auto prefab = Template(bundle);
    if (!prefab) return {};
    auto left = world().Instantiate(*prefab, uiRoot_);
    left->transform()->set_localPosition({kLeft, 0, 0});
    auto right = world().Instantiate(*prefab, uiRoot_);
    right->transform()->set_localPosition({kRight, 0, 0});
    world().Step();
    return {left, right};
  }

  static engine::Vector2 ScreenOf(float x, float y) { return {x + 640, y + 360}; }
  void MoveMouse(engine::Vector2 p) { world().input().set_mousePosition({p.x, p.y, 0}); }
  void Click(float x, float y) {
    MoveMouse(ScreenOf(x, y));
    world().Step();
    world().input().SetMouseButton(0, true);
    world().Step();
    world().input().SetMouseButton(0, false);
    world().Step();
  }
  // Presses at a point, moves up by `rise` in steps and releases.
  void Drag(float x, float y, float rise) {
    MoveMouse(ScreenOf(x, y));
    world().Step();
    world().input().SetMouseButton(0, true);
    world().Step();
    for (float dy = 10; dy <= rise; dy += 10) {
      MoveMouse(ScreenOf(x, y + dy));
      world().Step();
    }
    world().input().SetMouseButton(0, false);
    world().Step();
  }

  template <typename T>
  static std::shared_ptr<T> Part(const std::shared_ptr<SceneObject>& copy, const std::string& path) {
    auto object = path.empty() ? copy : copy->FindChild(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  std::shared_ptr<SceneObject> uiRoot_;
  std::vector<std::pair<std::shared_ptr<engine::AssetBundle>, std::shared_ptr<engine::Object>>> loaded_;
};

TEST_F(DemoTemplatesTest, TheScrollTextPopupOfEachCopyShowsItsTextsOnItsLayerAndClosesByItsOwnButton) {
  auto [left, right] = TwoCopies("popupscrolllabelwindow");
  ASSERT_TRUE(left && right);
  for (const auto& copy : {left, right}) {
    auto window = Part<PopupScrollLabelWindow>(copy, "");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->LbTitle, Part<widgets::Label>(copy, "Title"));
    EXPECT_EQ(window->LbContent, Part<widgets::Label>(copy, "Scroll/Content"));
    EXPECT_EQ(window->BtnClose, Part<widgets::Button>(copy, "Close"));
    EXPECT_EQ(window->ScrollView, Part<widgets::ScrollView>(copy, "Scroll"));
    EXPECT_EQ(copy->FindChild("Scroll/Content")->layer(), 9);
  }
  Part<PopupScrollLabelWindow>(left, "")->UpdateView("公告", "第一行\n第二行");
  EXPECT_EQ(Part<widgets::Label>(left, "Title")->text(), "公告");
  EXPECT_EQ(Part<widgets::Label>(right, "Title")->text(), "");
  EXPECT_EQ(PopupScrollLabelWindow::Instance(), Part<PopupScrollLabelWindow>(right, ""));

  Click(kLeft + 220, 150);  // the left window's close button
  EXPECT_FALSE(engine::Alive(left));
  EXPECT_TRUE(engine::Alive(right));
  EXPECT_EQ(PopupScrollLabelWindow::Instance(), Part<PopupScrollLabelWindow>(right, ""));
}

TEST_F(DemoTemplatesTest, EachFullScreenBackgroundScalesToCoverTheScreenByItsOwnTarget) {
  auto [left, right] = TwoCopies("fullscreenbackground");
  ASSERT_TRUE(left && right);
  EXPECT_EQ(Part<UIWidgetScale3>(left, "")->targetWidget, Part<widgets::TextureWidget>(left, "Bg"));
  EXPECT_NEAR(left->transform()->localScale().x, 722.0f / 720.0f, 1e-5);
  // A smaller target on the left only, then the screen turns 2340 × 1080: each copy scales by its target.
  Part<widgets::TextureWidget>(left, "Bg")->SetDimensions(640, 360);
  world().screen().set_width(2340);
  world().screen().set_height(1080);
  world().Step();
  EXPECT_NEAR(left->transform()->localScale().x, 1562.0f / 640.0f, 1e-4);
  EXPECT_NEAR(right->transform()->localScale().x, 1562.0f / 1280.0f, 1e-4);
}

TEST_F(DemoTemplatesTest, EachCustomTableLaysOutItsOwnCellsFromItsOwnFirstCell) {
  auto [left, right] = TwoCopies("customtable");
  ASSERT_TRUE(left && right);
  auto position = [](const std::shared_ptr<SceneObject>& copy, int cell) {
    return copy->FindChild("Cell" + std::to_string(cell))->transform()->localPosition();
  };
  EXPECT_EQ(Part<CustomTable>(left, "")->FirstTra, left->FindChild("Cell0")->transform());
  // The right table goes to two columns without its second cell; the left keeps its three.
  right->FindChild("Cell1")->SetActive(false);
  Part<CustomTable>(right, "")->Columns = 2;
  Part<CustomTable>(left, "")->Reposition(false);
  Part<CustomTable>(right, "")->Reposition(false);
  const std::vector<Vector3> leftCells = {{10, -20, 0}, {10, -120, 0}, {10, -220, 0}, {110, -20, 0},
                                          {110, -120, 0}, {110, -220, 0}, {210, -20, 0}};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(position(left, i), leftCells[i]) << "left cell " << i;
  const std::vector<std::pair<int, Vector3>> rightCells = {{0, {10, -20, 0}},   {2, {10, -120, 0}},  {3, {110, -20, 0}},
                                                           {4, {110, -120, 0}}, {5, {210, -20, 0}}, {6, {210, -120, 0}}};
  for (const auto& [cell, where] : rightCells) EXPECT_EQ(position(right, cell), where) << "right cell " << cell;
}

TEST_F(DemoTemplatesTest, TheControlsScreenWorksInEachCopy) {
  auto [left, right] = TwoCopies("controlsdemo");
  ASSERT_TRUE(left && right);
  int leftClicks = 0, rightClicks = 0, leftHeard = 0, rightHeard = 0;
  widgets::Add(Part<widgets::Button>(left, "Button")->onClick, [&] { ++leftClicks; });
  widgets::Add(Part<widgets::Button>(right, "Button")->onClick, [&] { ++rightClicks; });
  Part<widgets::EventListener>(left, "Listener")->onClick = [&](auto) { ++leftHeard; };
  Part<widgets::EventListener>(right, "Listener")->onClick = [&](auto) { ++rightHeard; };
  for (const auto& copy : {left, right}) {
    EXPECT_EQ(Part<widgets::Button>(copy, "Button")->tweenTarget, copy->FindChild("Button/Label"));
    EXPECT_TRUE(Part<widgets::Sprite>(copy, "Button")->isValid()) << "its atlas came from the bundle";
    EXPECT_EQ(Part<widgets::Toggle>(copy, "Toggle")->activeSprite, Part<widgets::Sprite>(copy, "Toggle/Check"));
    EXPECT_EQ(Part<widgets::Slider>(copy, "Slider")->thumb, copy->FindChild("Slider/Thumb")->transform());
    EXPECT_EQ(Part<widgets::ScrollView>(copy, "List")->verticalScrollBar, Part<widgets::ScrollBar>(copy, "ScrollBar"));
    EXPECT_EQ(Part<widgets::DragScrollView>(copy, "List/Grid/Item2")->scrollView, Part<widgets::ScrollView>(copy, "List"));
    EXPECT_EQ(copy->FindChild("List/Grid/Item3")->transform()->localPosition(), (Vector3{0, -180, 0})) << "the grid";
    EXPECT_EQ(Part<widgets::Sprite>(copy, "Toggle/Check")->alpha(), 0.0f);
  }

  Click(kLeft, 200);  // the left button
  Click(kRight + 200, 200);  // the right listener
  Click(kLeft, 120);  // the left toggle
  Click(kLeft + 90, 40);  // near the right end of the left slider
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(rightClicks, 0);
  EXPECT_EQ(leftHeard, 0);
  EXPECT_EQ(rightHeard, 1);
  EXPECT_TRUE(Part<widgets::Toggle>(left, "Toggle")->value());
  EXPECT_EQ(Part<widgets::Sprite>(left, "Toggle/Check")->alpha(), 1.0f);
  EXPECT_FALSE(Part<widgets::Toggle>(right, "Toggle")->value());
  EXPECT_GT(Part<widgets::Slider>(left, "Slider")->value(), 0.9f);
  EXPECT_GT(left->FindChild("Slider/Thumb")->transform()->localPosition().x, 80.0f);
  EXPECT_EQ(Part<widgets::Slider>(right, "Slider")->value(), 0.0f);
  EXPECT_NEAR(right->FindChild("Slider/Thumb")->transform()->localPosition().x, -100.0f, 1e-3);

  // Dragging a cell of the left list scrolls that list and moves its own scroll bar.
  const float rightBar = Part<widgets::ScrollBar>(right, "ScrollBar")->value();
  const float leftBar = Part<widgets::ScrollBar>(left, "ScrollBar")->value();
  Drag(kLeft, -80, 50);
  EXPECT_GT(left->FindChild("List")->transform()->localPosition().y, -140.0f);
  EXPECT_EQ(right->FindChild("List")->transform()->localPosition().y, -150.0f);
  EXPECT_NE(Part<widgets::ScrollBar>(left, "ScrollBar")->value(), leftBar);
  EXPECT_EQ(Part<widgets::ScrollBar>(right, "ScrollBar")->value(), rightBar);
}

TEST_F(DemoTemplatesTest, EachWebPagePanelCoversItsOwnBackground) {
  auto [left, right] = TwoCopies("webviewpanel");
  ASSERT_TRUE(left && right);
  // Backgrounds of 600 × 400 centred at x = ∓320 span screen x 20..620 and 660..1260; the margins are inset
  // by 10 and cut to whole pixels (the projection may land a hair below a whole number).
  const std::vector<std::pair<std::shared_ptr<SceneObject>, std::vector<int>>> expected = {
      {left, {30, 170, 670, 170}}, {right, {670, 170, 30, 170}}};
  for (const auto& [copy, margins] : expected) {
    auto panel = Part<CS::WebViewUi>(copy, "");
    ASSERT_TRUE(panel && panel->WebView());
    EXPECT_EQ(panel->WebBackground, Part<widgets::Widget>(copy, "Background"));
    EXPECT_EQ(panel->WebView()->gameObject()->transform()->parent(), copy->transform());
    const auto calls = panel->WebView()->calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.back(), "LoadURL(https://www.example.test/notice)");
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(std::sscanf(calls[2].c_str(), "SetMargins(%d,%d,%d,%d)", &l, &t, &r, &b), 4) << calls[2];
    const std::vector<int> got = {l, t, r, b};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], margins[i], 1) << calls[2];
  }
}

TEST_F(DemoTemplatesTest, EachAvatarReceiverHearsTheAnswerSentToIt) {
  std::vector<std::string> calls;
  DeviceCallBackManager::callScript = [&](std::string_view function, const std::string& argument) {
    calls.push_back(std::string(function) + "(" + argument + ")");
  };
  auto [left, right] = TwoCopies("avatarreceiver");
  ASSERT_TRUE(left && right);
  ASSERT_TRUE(Part<DeviceCallBackManager>(left, "") && Part<DeviceCallBackManager>(right, ""));
  left->set_name("KefuViewA");
  right->set_name("KefuViewB");
  world().PostMessage("KefuViewB", "OnAvatarCallBack", std::string("https://img.example/2.png"));
  world().Step();
  EXPECT_EQ(calls, std::vector<std::string>{"KefuViewNewContentAskingLua.OnAvatarCallBack(https://img.example/2.png)"});
}

TEST_F(DemoTemplatesTest, EachLoginScreenRollsItsGoldCountsDownShowsItsCoinAndSwims) {
  auto [left, right] = TwoCopies("loginview");
  ASSERT_TRUE(left && right);
  Part<UILabelCD>(right, "Countdown")->UpdateView(10);
  std::vector<std::string> fishNames;
  for (int frame = 0; frame < 70; ++frame) {
    world().Step();
    const std::string name = Part<widgets::Sprite>(left, "Fish")->spriteName();
    if (fishNames.empty() || fishNames.back() != name) fishNames.push_back(name);
  }
  for (const auto& copy : {left, right}) {
    EXPECT_TRUE(Part<widgets::Sprite>(copy, "Panel")->isValid()) << "its atlas came from the bundle";
    EXPECT_TRUE(Part<widgets::Button>(copy, "LoginButton"));
    EXPECT_EQ(Part<widgets::Label>(copy, "Account")->text(), "Account");
    // 70 frames of 1/60 s into a roll of 900 s: well on the way.
    const std::string coins = Part<widgets::Label>(copy, "Coins")->text();
    ASSERT_EQ(coins.rfind("Gold ", 0), 0u) << coins;
    EXPECT_GT(std::stoll(coins.substr(5)), 0);
    EXPECT_LT(std::stoll(coins.substr(5)), 9876543);
    EXPECT_TRUE(Part<NumberTick>(copy, "Coins")->enabled());
    // The chat line's coin: a sprite of the bundle's atlas after "Catch ", blanks in its place.
    auto chat = Part<UILabelEx>(copy, "Chat");
    EXPECT_EQ(chat->text().find("[bb]"), std::string::npos) << chat->text();
    auto coin = Part<widgets::Sprite>(copy, "Chat/bb0");
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->isValid());
    EXPECT_EQ(coin->spriteName(), "coin");
    EXPECT_EQ(coin->transform()->localPosition().x, chat->CalculateStringWidth("Catch ") + 10);
  }
  EXPECT_EQ(Part<widgets::Label>(left, "Countdown")->text(), "02:04") << "a second and a bit";
  EXPECT_EQ(Part<widgets::Label>(right, "Countdown")->text(), "00:09");
  // Four names, just over 0.2 s each: the fish has been round once and swims on.
  ASSERT_GE(fishNames.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(fishNames.begin(), fishNames.begin() + 6),
            (std::vector<std::string>{"fish_0", "fish_1", "fish_2", "fish_3", "fish_0", "fish_1"}));
}

// The login screen as the player's screenshot shows it, decoded from the PNG: the panel with the account and
// its button, the rolling gold, the countdown, the chat line's coin and the fish where the template puts them
// (the design is the 1280 x 720 screen, its origin in the middle).
TEST_F(DemoTemplatesTest, TheLoginScreenShotShowsThePanelItsTextsTheCoinAndTheFish) {
  auto prefab = Template("loginview");
  ASSERT_TRUE(prefab);
  world().Instantiate(*prefab, uiRoot_);
  world().RunFrames(30);
  const fs::path png = Data() / "login.png";
  widgets::ScreenCapture::WritePng(world(), png);
  const auto pixels = hx::testing::DesignPixels::Read(png);
  ASSERT_TRUE(pixels) << "not a picture of the design's size";
  using engine::Color32;
  auto at = [&](int x, int y) { return pixels->At(x, y); };
  auto count = [&](int x0, int y0, int x1, int y1, Color32 colour, bool white = false) {
    return pixels->Count(x0, y0, x1, y1, colour, white);
  };
  const Color32 panel{120, 78, 40, 255}, button{232, 140, 32, 255}, coin{255, 208, 0, 255};
  EXPECT_EQ(at(-250, -60), panel);
  EXPECT_EQ(at(250, 200), panel);
  EXPECT_EQ(at(-90, -100), button);
  EXPECT_GT(count(-60, -112, 60, -88, {}, true), 50) << "the button's label";
  EXPECT_GT(count(-150, 118, 150, 142, {}, true), 100) << "the account";
  EXPECT_GT(count(-240, 58, -20, 82, {}, true), 100) << "the rolling gold";
  EXPECT_GT(count(130, 58, 240, 82, {}, true), 60) << "the countdown";
  EXPECT_GT(count(-240, -5, -20, 25, coin), 200) << "the chat line's coin";
  const std::vector<Color32> frames = {{220, 50, 50, 255}, {200, 50, 200, 255}, {50, 190, 220, 255}, {235, 235, 235, 255}};
  EXPECT_NE(std::find(frames.begin(), frames.end(), at(200, 10)), frames.end()) << "a frame of the fish";
}

TEST_F(DemoTemplatesTest, TheLoginBackgroundHasItsPictureAndItsBarFromItsAtlas) {
  // The template itself: a copy would start the script state as the screen opens.
  auto screen = Template("loginbgview");
  ASSERT_TRUE(screen);
  EXPECT_TRUE(Part<widgets::Sprite>(screen, "Background")->isValid());
  auto bar = Part<widgets::ProgressBar>(screen, "LoadNode/ProgressBar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->foregroundWidget, Part<widgets::Sprite>(screen, "LoadNode/ProgressBar/Fill"));
  EXPECT_TRUE(Part<widgets::Sprite>(screen, "LoadNode/ProgressBar/Fill")->isValid());
}

// The game scene: each copy's list rings its own cells, copied from its own first cell, and the Fire button of
// one copy hears only its own clicks; the sprites and the net come from their bundles' atlases.
TEST_F(DemoTemplatesTest, EachGameSceneListsInItsOwnCellsAndHearsItsOwnButton) {
  auto [left, right] = TwoCopies("gameview");
  ASSERT_TRUE(left && right);
  int leftClicks = 0, rightClicks = 0;
  widgets::EventListener::Get(left->FindChild("FireButton"))->onClick = [&](auto) { ++leftClicks; };
  widgets::EventListener::Get(right->FindChild("FireButton"))->onClick = [&](auto) { ++rightClicks; };
  for (const auto& copy : {left, right}) {
    auto list = Part<UISimpleScrollView>(copy, "Catches");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GameObject_Cell, copy->FindChild("Catches/Parent_node/Cell"));
    list->InitScrollViewDateInfo(3, [](int32_t index, std::shared_ptr<engine::Transform> cell) {
      cell->Find("Label")->gameObject()->GetComponent<widgets::Label>()->set_text("fish " + std::to_string(index));
    });
    for (int32_t item = 1; item <= 3; ++item) {
      auto cell = list->GetCurGameobject_byIndex(item);
      ASSERT_TRUE(cell);
      EXPECT_TRUE(cell->IsChildOf(*copy->transform())) << "a cell of its own copy";
      EXPECT_EQ(cell->Find("Label")->gameObject()->GetComponent<widgets::Label>()->text(), "fish " + std::to_string(item));
    }
    for (const char* part : {"Sea", "Coin", "Fish1", "Fish2", "Fish3", "FireButton"}) {
      EXPECT_TRUE(Part<widgets::Sprite>(copy, part)->isValid()) << part;
    }
  }
  // The left copy's button sits at 520 - 320 = 200 across, 300 below the middle.
  Click(200, -300);
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(rightClicks, 0);

  auto net = Template("gamenet");
  ASSERT_TRUE(net);
  auto copy = world().Instantiate(*net, uiRoot_);
  EXPECT_TRUE(copy->GetComponent<widgets::Sprite>()->isValid());
}

}  // namespace
