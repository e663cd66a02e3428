// The screen-fit components at a few screen sizes, and the layout helpers.

#include "client/ui/screenfit/screen_fit.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "client/core/config/game_const.h"
#include "client/platform/device/device_interface.h"
#include "client/testing/client_test_env.h"
#include "client/ui/scene/scene_helper_func.h"
#include "client/ui/screenfit/layout_helpers.h"
#include "engine/app/screen.h"
#include "engine/core/world.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"
#include "engine/render/camera.h"
#include "widgets/core/root.h"
#include "widgets/core/widget.h"
#include "widgets/input/event_camera.h"
#include "widgets/sprites/sprite.h"

namespace {

using Scale = UIWidgetScale::E_SCALE_TYPE;

// Supplies the UI root that ScreenMeasure reads from GameConst; without it the components under
// test would find no measure and leave every size alone.
class ScreenFitTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto root = world().CreateObject("UI Root");
    GameConst::uiRoot = root->AddComponent<widgets::Root>();  // design 1280 x 720
    GameConst::uiRootTransform = root->transform();
  }
  // Changes the numbers only. Listeners hear of it when a test calls Root::CheckScreenSize.
  void Screen(int w, int h) {
    world().screen().set_width(w);
    world().screen().set_height(h);
  }
  std::shared_ptr<widgets::Widget> Scaled(Scale type) {
    auto object = world().CreateObject("Backdrop", GameConst::uiRoot->gameObject());
    auto widget = object->AddComponent<widgets::Widget>();
    object->AddComponent<UIWidgetScale>()->ScaleType = type;
    // Start runs in this step, which is why ScaleType can still be set after AddComponent.
    world().Step();
    return widget;
  }
};

// The CROPPED row at 2340 x 1080 also pins the cut toward zero: 1560 * 720 / 1280 = 877.5 gives
// 877. FILLWIDTH and FILLHEIGHT come out square because the new widget is square and keeps its own
// ratio; of these two, only FILLWIDTH adds the 10 units.
TEST_F(ScreenFitTest, WidgetScaleTypesAtThreeScreens) {
  struct Case {
    int screenW, screenH;
    Scale type;
    int width, height;
  };
  // 2340 x 1080: a = 0.547, b = 0.667, k = 0.667. 1024 x 768: a = 1.25, b = 0.9375, k = 1.25.
  // 1280 x 720: the design itself.
  const std::vector<Case> cases = {
      {2340, 1080, Scale::SCALETOFILL, 1570, 730}, {2340, 1080, Scale::CROPPED, 1560, 877},
      {2340, 1080, Scale::LETTERBOX, 1280, 720},   {2340, 1080, Scale::FILLHEIGHT, 720, 720},
      {1024, 768, Scale::SCALETOFILL, 1290, 970},  {1024, 768, Scale::CROPPED, 1706, 960},
      {1024, 768, Scale::LETTERBOX, 1280, 720},    {1024, 768, Scale::FILLWIDTH, 1290, 1290},
      {1280, 720, Scale::SCALETOFILL, 1290, 730},  {1280, 720, Scale::CROPPED, 1280, 720},
  };
  for (const Case& c : cases) {
    // The screen must be set before the widget is made, since UIWidgetScale measures once, in
    // Start.
    Screen(c.screenW, c.screenH);
    auto widget = Scaled(c.type);
    EXPECT_EQ(std::make_tuple(widget->width(), widget->height()), std::make_tuple(c.width, c.height))
        << c.screenW << "x" << c.screenH << " type " << static_cast<int>(c.type);
  }
}

TEST_F(ScreenFitTest, FullScreenSpriteAndCoverScaleFollowTheScreen) {
  Screen(2340, 1080);
  auto object = world().CreateObject("Mask", GameConst::uiRoot->gameObject());
  auto sprite = object->AddComponent<widgets::Sprite>();
  object->AddComponent<FullScreenSprite>();
  world().Step();
  // k is 720 / 1080, so the screen is 1560 x 720 units, and the margin of 50 gives 1610 x 770.
  EXPECT_EQ(sprite->width(), 1610);
  EXPECT_EQ(sprite->height(), 770);
  EXPECT_EQ(sprite->type(), widgets::BasicSprite::Type::Sliced);

  // A 1000 x 500 picture on 2340 x 1080 (wider screen): s = max(720/1080 * 2340 + 2, 1282) / 1000.
  auto cover = world().CreateObject("Cover", GameConst::uiRoot->gameObject());
  auto target = world().CreateObject("Picture", cover)->AddComponent<widgets::Widget>();
  target->SetDimensions(1000, 500);
  auto scale = std::make_shared<UIWidgetScale3>();
  // Kept inactive so that Awake, which already fits the transform, runs only after targetWidget is
  // set.
  cover->SetActive(false);
  scale = cover->AddComponent<UIWidgetScale3>();
  scale->targetWidget = target;
  cover->SetActive(true);
  // A second fit after the one in Awake must give the same scale, not multiply it.
  scale->Resize();
  EXPECT_NEAR(cover->transform()->localScale().x, 1.562f, 1e-3);
  // A resize reported by the toolkit sizes it again: 1024 x 768 (taller screen) gives max(962, 722) / 500.
  Screen(1024, 768);
  widgets::Root::CheckScreenSize();
  EXPECT_NEAR(cover->transform()->localScale().x, 1.924f, 1e-3);
  world().Destroy(cover);
  // The destruction is carried out in this step, and OnDestroy takes the listener off the list.
  world().Step();
  // Differs from the size last checked, so that there is a resize to report.
  Screen(2340, 1080);
  widgets::Root::CheckScreenSize();  // the destroyed component is no longer told
}

TEST_F(ScreenFitTest, CustomTableFillsColumnsFirst) {
  auto object = world().CreateObject("Table");
  std::vector<std::shared_ptr<engine::SceneObject>> cells;
  for (int i = 0; i < 8; ++i) cells.push_back(world().CreateObject("cell" + std::to_string(i), object));
  // Set before the table wakes, because Awake reads the first place once.
  cells[0]->transform()->set_localPosition({10, 20, 0});
  // Hidden, so seven of the eight cells are laid out at first.
  cells[7]->SetActive(false);
  object->SetActive(false);
  auto table = object->AddComponent<CustomTable>();
  table->FirstTra = cells[0]->transform();
  table->Columns = 3;
  object->SetActive(true);
  table->Reposition(false);
  // Steps of 100 down and to the right from (10, 20): cells 0 to 2 fill the first column, cells 3
  // to 5 the second at x = 110, and cell 6 opens the third at x = 210.
  const std::vector<engine::Vector3> expected = {{10, 20}, {10, -80},  {10, -180}, {110, 20},
                                                 {110, -80}, {110, -180}, {210, 20}};
  ASSERT_EQ(table->ShowChildTraList.size(), 7u);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(cells[i]->transform()->localPosition(), expected[i]) << i;

  // Without hiding, every child is laid out, on every later call too.
  table->HideInactive = false;
  // No rebuild is needed, as the collected list holds inactive children too. Cell 7 goes below
  // cell 6, at 20 - 100 = -80.
  table->Reposition(false);
  EXPECT_EQ(cells[7]->transform()->localPosition(), (engine::Vector3{210, -80}));
  world().CreateObject("late", object);
  // The late child is known only after a rebuild; as cell 8 it ends the third column at y = -180.
  table->Reposition(true);
  EXPECT_EQ(table->ShowChildTraList.size(), 9u);
  EXPECT_EQ(object->transform()->GetChild(8)->localPosition(), (engine::Vector3{210, -180}));
}

TEST_F(ScreenFitTest, CentredRowLivesForItsLifetime) {
  // Quarter-second frames make the lifetime of 2 s last eight frames.
  UseVirtualFrames(0.25);
  auto row = world().CreateObject("Row");
  auto a = world().CreateObject("a", row)->AddComponent<widgets::Widget>();
  auto b = world().CreateObject("b", row)->AddComponent<widgets::Widget>();
  a->set_width(100);
  b->set_width(50);
  // The height of 7 must survive, as the row changes x only.
  b->transform()->set_localPosition({0, 7, 0});
  auto centre = UpdateCenterShowChild::Get(row, 2, 10);
  world().Step();
  // The row is 100 + 10 + 50 = 160 wide: a sits at -80 + 50 = -30, and b at 110 - 80 + 25 = 55.
  EXPECT_FLOAT_EQ(a->transform()->localPosition().x, -30);
  EXPECT_EQ(b->transform()->localPosition(), (engine::Vector3{55, 7, 0}));
  // Seven frames in all, 1.75 s, so the row still lives; the next two carry it past 2 s.
  world().RunFrames(6);
  EXPECT_TRUE(engine::Alive(centre));
  world().RunFrames(2);
  EXPECT_FALSE(engine::Alive(centre)) << "2 s of scaled time";
  // The row took its own entry out, so the Get below has to make a new one.
  EXPECT_TRUE(UpdateCenterShowChild::CacheDic.empty());

  auto forever = UpdateCenterShowChild::Get(row, 0, 0);
  world().RunFrames(10);
  EXPECT_TRUE(engine::Alive(forever));
  // Another padding restarts the same component instead of adding a second one.
  EXPECT_EQ(UpdateCenterShowChild::Get(row, 0, 4), forever) << "one row per object";
}

TEST_F(ScreenFitTest, TheCameraSwitchLeavesTheMainCameraUntaggedAtItsEnd) {
  auto cameraObject = world().CreateObject("Main Camera");
  cameraObject->set_tag("MainCamera");
  auto camera = cameraObject->AddComponent<engine::Camera>();
  auto screen = world().CreateObject("Screen");
  auto switcher = screen->AddComponent<SetUICamera>();
  // Runs Start, which finds the camera by the tag set above.
  world().Step();
  ASSERT_EQ(switcher->uiCamera, camera);
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(camera->backgroundColor, engine::Color::black());
  world().Destroy(screen);
  // Runs OnDestroy, whose effects are checked next.
  world().Step();
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Depth);
  EXPECT_EQ(widgets::EventCamera::currentCamera(), camera);
  EXPECT_EQ(cameraObject->tag(), "Untagged");
  // Without the tag the camera no longer counts as the main one, though it still exists.
  EXPECT_EQ(engine::Camera::main(), nullptr);

  // A later switch finds no main camera and changes nothing.
  auto next = world().CreateObject("Next screen")->AddComponent<SetUICamera>();
  world().Step();
  EXPECT_EQ(next->uiCamera, nullptr);
  world().Destroy(next->gameObject());
  world().Step();
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Depth);
}

TEST_F(ScreenFitTest, TheNotchFitWidensTheAnchorsOnlyOnANotchedScreen) {
  for (bool notched : {false, true}) {
    SCOPED_TRACE(notched ? "notched" : "plain");
    TemplatePlugins::Utility::SceneHelperFunc::ResetStatics();  // the answer is asked again
    native::HostProfile profile;
    profile.isIphoneX = notched;
    auto host = native::RegisterHostClasses(engine::java::Registry::Current(), profile);
    CS::DeviceInterface::Init();
    // Inactive while the template's values are set; the fit acts when the object wakes.
    auto object = world().CreateObject("Panel", GameConst::uiRoot->gameObject());
    object->SetActive(false);
    auto widget = object->AddComponent<widgets::Widget>();
    widget->leftAnchor.absolute = 5;
    widget->rightAnchor.absolute = -5;
    auto fit = object->AddComponent<IphoneXFit>();
    fit->left = 40;
    // Negative on the right moves that edge inwards: -5 + -40 = -45, as 5 + 40 = 45 does on the
    // left.
    fit->right = -40;
    object->SetActive(true);
    // The widget is looked up on both kinds of screen; only the anchors depend on the notch.
    EXPECT_EQ(fit->uiWidget, widget);
    EXPECT_EQ(widget->leftAnchor.absolute, notched ? 45 : 5);
    EXPECT_EQ(widget->rightAnchor.absolute, notched ? -45 : -5);
  }
}

TEST_F(ScreenFitTest, AStaticObjectSurvivesASceneChange) {
  auto kept = world().CreateObject("Kept");
  kept->AddComponent<CStaticObject>();
  auto dropped = world().CreateObject("Dropped");
  // No step is needed before this, since Awake has already marked the object when the component
  // was added.
  world().LoadScene();
  EXPECT_TRUE(engine::Alive(kept));
  EXPECT_FALSE(engine::Alive(dropped));
}

}  // namespace
