// The frozen backdrop behind popups, the cut-out fade and the grabbed camera texture.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "client/core/config/game_const.h"
#include "client/testing/client_test_env.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/ui/camera_effects/background_color_change.h"
#include "client/ui/camera_effects/camera_animation.h"
#include "client/ui/camera_effects/bg_camera.h"
#include "client/ui/camera_effects/camera_grab_texture.h"
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/app/screen.h"
#include "engine/assets/material.h"
#include "engine/assets/template_builder.h"
#include "engine/assets/texture.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "widgets/core/root.h"
#include "widgets/render/rasterizer.h"
#include "widgets/sprites/texture_widget.h"

namespace {

using CS::BGCamera;

// The fixture gives this layer its name, and the backdrop camera's mask is the matching bit, 1 <<
// 9 = 512.
constexpr int32_t kGalleryCell = 9;
// The scene is green when the snapshot is taken and red afterwards, so one pixel tells a frozen
// picture from a live one.
const engine::Color32 kSceneGreen(0, 200, 0, 255);
const engine::Color32 kLiveRed(220, 0, 0, 255);

std::shared_ptr<engine::Camera> MakeCamera(engine::World& world, const char* name,
                                           const std::shared_ptr<engine::SceneObject>& parent, float depth) {
  auto camera = world.CreateObject(name, parent)->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 1;
  camera->nearClipPlane = -10;
  camera->farClipPlane = 10;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->depth = depth;
  return camera;
}

// A UI root of 1280 × 720 on a screen of 800 × 360, a scene camera that clears to green, a popup camera,
// a camera that feeds a texture of its own, and the backdrop camera that sees only "GalleryCell".
class BGCameraTest : public hx::testing::ShellTest {
 protected:
  // The screen is wider in shape than the design, so the width and height ratios differ (1.6 and
  // 2) and a widget scaled by the wrong one would fail to cover it.
  void SetUp() override {
    ShellTest::SetUp();
    world().screen().set_width(800);
    world().screen().set_height(360);
    // Named before anything opens, because the snapshot widget looks its layer up by name when it
    // is made.
    world().layers().SetName(kGalleryCell, "GalleryCell");
    auto root = world().CreateObject("UI Root");
    GameConst::uiRoot = root->AddComponent<widgets::Root>();
    GameConst::uiRootTransform = root->transform();
    scene = Camera("Main", root, 0);
    // Layer 0 only, so the scene camera never draws the backdrop's widget on layer 9.
    scene->cullingMask = 1;
    scene->backgroundColor = engine::Color(0, 200 / 255.0f, 0, 1);
    GameConst::uiRootPopCamera = popup = Camera("PopCamera", root, 5);
    // Clearing depth only leaves the colours beneath alone. The feeder does the same, so neither
    // can wipe out the scene's green.
    popup->clearFlags = engine::CameraClearFlags::Depth;
    feeder = Camera("Feeder", root, -1);
    feeder->targetTexture = feed = std::make_shared<engine::RenderTexture>(16, 16, 0);
    feeder->clearFlags = engine::CameraClearFlags::Depth;
    backdrop = Camera("BGCamera", root, 10);
    backdrop->cullingMask = 1 << kGalleryCell;
    backdrop->clearFlags = engine::CameraClearFlags::Depth;
    // Added after the camera, because the component looks for a camera on its own object when it
    // wakes.
    backdrop->gameObject()->AddComponent<BGCamera>();
  }
  std::shared_ptr<engine::Camera> Camera(const char* name, const std::shared_ptr<engine::SceneObject>& root, float depth) {
    return MakeCamera(world(), name, root, depth);
  }
  // The widget outlives a close, so its existence alone proves nothing; it must also be active and
  // hold a texture.
  bool Shown() const {
    return engine::Alive(BGCamera::uiTex) && BGCamera::uiTex->gameObject()->activeInHierarchy() &&
           BGCamera::uiTex->mainTexture() != nullptr;
  }

  std::shared_ptr<engine::Camera> scene, popup, feeder, backdrop;
  std::shared_ptr<engine::RenderTexture> feed;
};

TEST_F(BGCameraTest, TheBackdropFollowsItsStateTable) {
  struct Case {
    const char* name;
    bool closeFirst, openFirst, openAgain;
    int snapshots;  // scene camera draws
    bool shownAfter;
    int32_t active;
  };
  const Case cases[] = {
      {"open twice", false, true, true, 1, true, 1},
      {"open, close, open within two frames", false, true, true, 2, true, 1},
      {"close before any open, then open", true, false, true, 1, true, 1},
      {"open, close", false, true, false, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh start for each row. The reset also drops the component and its camera, which waking
    // will not record a second time, so they are set by hand below; the object is reactivated
    // because a close in an earlier row may have switched it off.
    BGCamera::ResetStatics();
    backdrop->gameObject()->SetActive(true);
    BGCamera::m_instance = backdrop->gameObject()->GetComponent<BGCamera>();
    BGCamera::mCamera = backdrop;
    // The count runs on through all rows, so each row compares with its own starting value.
    const int drawnBefore = scene->renderCount();
    // The row's name decides whether a close comes between the two opens: it does for the second
    // and fourth rows, while the third closes before anything is open.
    const bool closes = std::string(c.name).find("close") != std::string::npos;
    if (c.closeFirst) BGCamera::Close();
    if (c.openFirst) BGCamera::Open();
    if (closes && !c.closeFirst) {
      world().Step();
      BGCamera::Close();
      // One of the close's two frames has passed, so it is still pending. In the second row the
      // next Open must cancel it and take a second snapshot.
      world().Step();  // within the two frames
    }
    if (c.openAgain) BGCamera::Open();
    // Longer than the two-frame wait: a close that was not cancelled would have hidden the
    // backdrop by now, and one that was meant to finish has done so.
    world().RunFrames(4);
    // In the first row the second Open returns early, so two calls draw the scene once.
    EXPECT_EQ(scene->renderCount() - drawnBefore, c.snapshots);
    EXPECT_EQ(Shown(), c.shownAfter);
    EXPECT_EQ(backdrop->gameObject()->activeSelf(), c.shownAfter);
    EXPECT_EQ(BGCamera::active, c.active);
  }
  EXPECT_EQ(popup->renderCount(), 0) << "the popup camera goes on drawing live";
}

TEST_F(BGCameraTest, TheSnapshotCoversTheScreenAndTheScreenshotShowsIt) {
  BGCamera::Open();
  ASSERT_TRUE(Shown());
  const auto& widget = *BGCamera::uiTex;
  EXPECT_EQ(widget.width(), 1600) << "the design size scaled by max(1280 / 800, 720 / 360)";
  EXPECT_EQ(widget.height(), 720);
  EXPECT_EQ(widget.gameObject()->layer(), kGalleryCell);
  EXPECT_EQ(widget.gameObject()->parent()->name(), "panelTex");
  EXPECT_EQ(widget.mainTexture()->GetPixels32()[0], kSceneGreen) << "the scene as it was, opaque";
  EXPECT_EQ(feeder->targetTexture, feed) << "a camera that feeds a texture goes on feeding it";
  // The feeder is drawn into the snapshot like the scene camera, then gets its own target back.
  EXPECT_EQ(feeder->renderCount(), 1);

  // The scene goes on changing; the screen shows the frozen frame behind the popup.
  scene->backgroundColor = engine::Color(220 / 255.0f, 0, 0, 1);
  const engine::PixelImage screen = widgets::Rasterizer::RenderScreen(world());
  // The middle of the 800 × 360 screen, then a point near a corner, to show that the widget
  // reaches the edges.
  EXPECT_EQ(screen.Get(400, 180), kSceneGreen);
  EXPECT_EQ(screen.Get(5, 5), kSceneGreen);

  // Held here because the close takes the texture off the widget, and the test must still see that
  // it was destroyed.
  auto snapshot = widget.mainTexture();
  BGCamera::Close();
  // Exactly the two frames that the close waits for.
  world().RunFrames(2);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(snapshot->destroyed());
  EXPECT_EQ(widgets::Rasterizer::RenderScreen(world()).Get(400, 180), kLiveRed);

  BGCamera::ChangeColor();
  EXPECT_EQ(engine::Color32::From(backdrop->backgroundColor), engine::Color32(74, 144, 232, 255));
}

// With no component recorded, Close returns before starting a task, and Open returns after setting
// the state, so no widget is made and no camera draws.
TEST_F(BGCameraTest, WithoutItsComponentTheBackdropOnlyMarksItselfOpen) {
  BGCamera::ResetStatics();
  BGCamera::Close();
  BGCamera::Open();
  EXPECT_EQ(BGCamera::active, 1);
  EXPECT_FALSE(BGCamera::uiTex);
  EXPECT_EQ(scene->renderCount(), 0);
}

// --- The cut-out fade.

using CameraEffectsTest = hx::testing::ShellTest;

TEST_F(CameraEffectsTest, TheCutOutWaitsItsDelayFadesOverItsDurationAndTheComponentGoes) {
  // Frames of a quarter second: four make the one-second delay and eight the two-second fade.
  UseVirtualFrames(0.25);
  auto object = world().CreateObject("backdrop");
  auto material = std::make_shared<engine::Material>("cut", nullptr, 3000);
  object->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(material);
  auto fade = object->AddComponent<CS::BackGroundColorChange>();
  auto cutOut = [&material] { return material->GetFloat("_TransCutOut").value_or(-1); };

  // The last argument is true, yet the value starts at 1 and falls as usual.
  fade->StartColorChange(2, 1, true);
  EXPECT_EQ(cutOut(), 1);
  world().RunFrames(4);  // 1 s
  EXPECT_EQ(cutOut(), 1);
  world().RunFrames(4);  // one second after the delay
  // One frame moves the value by 0.25 / 2 = 0.125, so the tolerance allows the start to fall one
  // frame earlier or later.
  EXPECT_NEAR(cutOut(), 0.5f, 0.13f);
  // 1.25 s for the second that is left, again with one frame to spare.
  world().RunFrames(5);
  EXPECT_EQ(cutOut(), 0);
  // Only the component is removed; its object stays.
  EXPECT_FALSE(object->GetComponent<CS::BackGroundColorChange>());
  EXPECT_FALSE(object->destroyed());

  auto bare = world().CreateObject("bare")->AddComponent<CS::BackGroundColorChange>();
  EXPECT_THROW(bare->StartColorChange(1, 0, false), std::runtime_error);
}

// --- The grabbed camera texture.

TEST_F(CameraEffectsTest, GrabbedTexturesBelongToOneComponentOrToTheLastSharedHolder) {
  // Each component gets a camera on an object of its own. With `ownRenderer` the renderer sits on
  // the component's object and the list stays empty, to test the fallback; otherwise it sits on
  // another object and is listed.
  auto grabber = [this](const char* name, bool isPrivate, bool ownRenderer) {
    auto object = world().CreateObject(name);
    auto grab = object->AddComponent<CS::CameraGrabTexture>();
    grab->isPrivate = isPrivate;
    grab->cameras->push_back(MakeCamera(world(), name, nullptr, 0));
    auto renderer = (ownRenderer ? object : world().CreateObject("screen"))->AddComponent<engine::MeshRenderer>();
    if (!ownRenderer) grab->renderers->push_back(renderer);
    return std::make_pair(grab, renderer);
  };
  auto [first, firstRenderer] = grabber("first", false, true);
  auto [second, secondRenderer] = grabber("second", false, false);
  auto [own, ownRenderer] = grabber("own", true, false);
  // The fields are set before this step, in which the components start and create their textures.
  world().Step();

  auto shared = CS::CameraGrabTexture::publicRT;
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->width(), world().screen().width());
  // Two, not three: the private component does not count as a holder of the shared texture.
  EXPECT_EQ(CS::CameraGrabTexture::publicHolders(), 2);
  EXPECT_EQ((*first->cameras)[0]->targetTexture, shared);
  engine::MaterialPropertyBlock block;
  firstRenderer->GetPropertyBlock(block);
  EXPECT_EQ(block.GetTexture("_CamTexture"), shared) << "no renderers given: the object's own";
  secondRenderer->GetPropertyBlock(block);
  EXPECT_EQ(block.GetTexture("_CamTexture"), shared);
  // A private component draws its camera into a texture of its own while the shared one exists
  // beside it.
  ASSERT_TRUE(own->privateRT);
  EXPECT_EQ((*own->cameras)[0]->targetTexture, own->privateRT);

  // The holders go one at a time, to show that the shared texture is destroyed with the last of
  // them and not with the first.
  world().DestroyImmediate(first->gameObject());
  EXPECT_EQ(CS::CameraGrabTexture::publicRT, shared) << "the other holder keeps it";
  EXPECT_FALSE(shared->destroyed());
  // Fetched before the component goes. The camera is on a separate object, so it survives and its
  // target can still be checked.
  auto secondCamera = (*second->cameras)[0];
  world().DestroyImmediate(second->gameObject());
  EXPECT_FALSE(CS::CameraGrabTexture::publicRT);
  EXPECT_TRUE(shared->destroyed());
  EXPECT_FALSE(secondCamera->targetTexture) << "the last holder's cameras stop drawing into it";

  // Both are kept for the same reason as above: afterwards the component can no longer be asked
  // for them.
  auto ownTexture = own->privateRT;
  auto ownCamera = (*own->cameras)[0];
  world().DestroyImmediate(own->gameObject());
  EXPECT_TRUE(ownTexture->destroyed());
  EXPECT_FALSE(ownCamera->targetTexture);
}

// The camera and renderer lists are given as paths to children, so this checks the lookup of
// references as well as plain values.
TEST_F(CameraEffectsTest, TemplatesGiveTheCameraEffectsTheirFields) {
  const auto model = engine::ParseTemplateNode(nlohmann::json::parse(R"({"name": "Grab", "components": [
      {"type": "CameraGrabTexture", "fields": {"cameras": [{"path": "cam"}], "renderers": [{"path": "quad"}],
                                               "isPrivate": true}},
      {"type": "BackGroundColorChange", "fields": {"duration": 2, "delay": 1}},
      {"type": "BGCamera"}],
    "children": [{"name": "cam", "components": [{"type": "Camera"}]},
                 {"name": "quad", "components": [{"type": "MeshRenderer"}]}]})"));
  const auto copy = world().Instantiate(*engine::BuildTemplate(world(), model));
  const auto grab = copy->GetComponent<CS::CameraGrabTexture>();
  ASSERT_TRUE(grab);
  ASSERT_EQ(grab->cameras->size(), 1u);
  // The reference must lead to the copy's own child, not to the child of the template it was
  // copied from.
  EXPECT_EQ((*grab->cameras)[0], copy->FindChild("cam")->GetComponent<engine::Camera>());
  EXPECT_EQ((*grab->renderers)[0], copy->FindChild("quad")->GetComponent<engine::MeshRenderer>());
  EXPECT_TRUE(grab->isPrivate);
  EXPECT_FLOAT_EQ(copy->GetComponent<CS::BackGroundColorChange>()->delay, 1);
  EXPECT_EQ(BGCamera::m_instance, copy->GetComponent<BGCamera>()) << "the copy in the scene is the backdrop";
  world().Step();
  EXPECT_EQ((*grab->cameras)[0]->targetTexture, grab->privateRT) << "it starts grabbing";
}

TEST_F(CameraEffectsTest, TheCameraAnimationPlaysOnTheChosenCameraOnlyWhileTheScriptsAllowIt) {
  GameConst::uiRootPopCamera = MakeCamera(world(), "PopCamera", nullptr, 5);
  const auto model = engine::ParseTemplateNode(nlohmann::json::parse(
      R"({"name": "Shake", "components": [{"type": "CameraAnimation", "fields": {"cameraType": 1}}]})"));
  const auto templ = engine::BuildTemplate(world(), model);
  // The template stores the enum as its number: 1 is PopCamera.
  EXPECT_EQ(templ->GetComponent<CS::CameraAnimation>()->cameraType, CS::CameraType::PopCamera) << "kept in the template";

  struct Case {
    CS::CameraType camera;
    bool allowed;
    bool plays;
  };
  // The rows cover permission given and refused, a camera that does not exist here, and a number
  // that is not in the enum.
  const Case cases[] = {
      {CS::CameraType::MainCamera, true, true},
      {CS::CameraType::MainCamera, false, false},
      {CS::CameraType::UICamera, true, false},  // no UI camera here: nothing, and no retry
      {static_cast<CS::CameraType>(7), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.camera));
    DataForKesp::canPlayCameraAnimation = c.allowed;
    // A new scene camera for each row, so an animation component added in an earlier row cannot
    // make this one pass.
    auto main = GameConst::mainCamera = MakeCamera(world(), "Main", nullptr, 0);
    auto object = world().CreateObject("shake");
    auto shake = object->AddComponent<CS::CameraAnimation>();
    shake->animationClip = std::make_shared<engine::AnimationClip>("quake", 1.0f);
    shake->cameraType = c.camera;
    // The component starts in this step, after its clip and camera type are set, and looks for its
    // camera only then.
    world().Step();
    const auto animation = main->gameObject()->GetComponent<engine::Animation>();
    // When no camera was found, the scene camera has no animation component, and that counts as
    // not playing.
    EXPECT_EQ(animation && animation->IsPlaying("quake"), c.plays);
    // This holds for the refused row too: the component is set up and the clip named, and only the
    // playing is held back.
    if (c.camera == CS::CameraType::MainCamera) {
      ASSERT_EQ(shake->aniCamera, animation) << "found or added at start";
      EXPECT_EQ(shake->clipName, "quake");
    } else {
      EXPECT_FALSE(shake->aniCamera);
    }
    world().DestroyImmediate(object);
  }

  // Enabling it again plays again once allowed.
  DataForKesp::canPlayCameraAnimation = false;
  auto object = world().CreateObject("shake");
  auto shake = object->AddComponent<CS::CameraAnimation>();
  shake->animationClip = std::make_shared<engine::AnimationClip>("quake", 1.0f);
  // Started while playing is refused, so the animation component is found but the clip does not
  // run.
  world().Step();
  shake->aniCamera->Stop();
  DataForKesp::canPlayCameraAnimation = true;
  // Enabling again is what plays the clip: allowing it has no effect by itself, and no step is
  // needed before the check.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_TRUE(shake->aniCamera->IsPlaying("quake"));
}

}  // namespace
