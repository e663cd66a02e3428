// Elements tied to scene objects: the follower over an object, the tracker flying to one, and the object
// copy that turns a fish model the right way up.

#include <gtest/gtest.h>

#include <memory>

#include "client/core/config/game_const.h"
#include "client/resources/pool/game_object_pool.h"
#include "client/testing/client_test_env.h"
#include "client/ui/follow/follow_object.h"
#include "client/ui/follow/gliv_follow_scene_obj.h"
#include "client/ui/follow/gliv_track_scene_obj.h"
#include "engine/assets/template_builder.h"
#include "engine/render/camera.h"
#include "widgets/input/event_camera.h"

namespace {

using engine::Vector3;

// The scene camera sees 2 units up and down, the UI camera 4: a scene point is twice as far out on the UI.
class FollowTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // One step is a tenth of a second, so a track at the default speed of 7 moves 0.7 UI units a
    // frame; the expected positions and frame counts below rest on this.
    UseVirtualFrames(0.1);
    // An orthographic size is half the visible height. Sizes 1 and 2 put the top edge at y = 1 in
    // the scene and y = 2 on the UI, which gives the factor 2 in OnUi.
    GameConst::mainCamera = MakeCamera("Main", 1);
    auto ui = MakeCamera("UICamera", 2);
    GameConst::uiRootUICamera = ui->gameObject()->AddComponent<widgets::EventCamera>();
  }
  std::shared_ptr<engine::Camera> MakeCamera(const char* name, float size) {
    auto camera = world().CreateObject(name)->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = size;
    // The near plane lies behind the camera, so that objects at z = 0, the camera's own depth, are
    // within its range.
    camera->nearClipPlane = -10;
    camera->farClipPlane = 10;
    return camera;
  }
  std::shared_ptr<engine::SceneObject> At(const char* name, Vector3 position) {
    auto object = world().CreateObject(name);
    object->transform()->set_position(position);
    return object;
  }
  // UI position of a scene point.
  static Vector3 OnUi(Vector3 scene) { return {scene.x * 2, scene.y * 2, 0}; }
};

// --- The tracker.

TEST_F(FollowTest, ATrackThatCannotArriveEndsAtItsTimeLimitInRealTime) {
  world().set_timeScale(0.5f);  // game time runs at half speed; the limit is real time
  auto element = At("coin", {0, 0, 0});
  auto track = element->AddComponent<CS::GlivTrackSceneObj>();
  int finished = 0;
  const double started = world().realtimeSinceStartup();
  // Scene x = 500 is 1000 units away on the UI. Even at full speed 3 seconds cover only 21, so
  // nothing but the time limit can end this track.
  track->SetTrackParamWithVector3(500, 0, 0, 3, [&finished] { ++finished; });
  double endedAt = -1;
  // 60 frames are 6 seconds of real time, twice the limit, so a track that never ends fails the
  // checks instead of hanging the test.
  for (int frame = 0; frame < 60 && !element->destroyed(); ++frame) {
    world().Step();
    // Only the first frame with a finish is recorded; the loop may run on until the element is
    // destroyed.
    if (finished == 1 && endedAt < 0) endedAt = world().realtimeSinceStartup() - started;
  }
  // Exactly one call: the finish must not report again while the element waits to be destroyed.
  EXPECT_EQ(finished, 1);
  EXPECT_GE(endedAt, 3.0 - 1e-6);
  EXPECT_LE(endedAt, 3.1 + 1e-6) << "within a frame of the limit";
  EXPECT_TRUE(element->destroyed());
  EXPECT_FALSE(track->bStart);
}

TEST_F(FollowTest, ATrackFliesAtItsSpeedWithoutOvershootingAndFinishesOnArrival) {
  struct Case {
    const char* name;
    Vector3 start;
    Vector3 target;  // scene point
    int framesToFinish;
  };
  // In the first case the target is at 2 on the UI, 0.05 from the start and so within the arrival
  // distance of 0.1. In the second, x goes from 0.6 to 1.3 and then to 2.0, and the third frame
  // finds no distance left and finishes.
  const Case cases[] = {
      {"already there: finishes at once, unmoved", {2.05f, 0, 0}, {1, 0, 0}, 1},
      {"1.4 UI units at 7 a second: 0.7, then the rest, then arrival", {0.6f, 0, 0}, {1, 0, 0}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto element = At("coin", c.start);
    auto track = element->AddComponent<CS::GlivTrackSceneObj>();
    int finished = 0;
    track->SetTrackParamWithVector3(c.target.x, c.target.y, c.target.z, 3, [&finished] { ++finished; });
    int frames = 0;
    float farthest = c.start.x;
    // The frame cap keeps a track that never arrives from looping forever.
    while (finished == 0 && frames < 20) {
      world().Step();
      ++frames;
      // The largest x over the whole flight is kept, so an overshoot that is corrected later would
      // still show.
      farthest = std::max(farthest, element->transform()->position().x);
    }
    EXPECT_EQ(frames, c.framesToFinish);
    EXPECT_LE(farthest, std::max(c.start.x, OnUi(c.target).x) + 1e-4f) << "never past the target";
    // Arrival is tested before any movement, so a track that starts close enough is not pulled
    // onto the target.
    if (c.framesToFinish == 1) { EXPECT_EQ(element->transform()->position(), c.start); }
    // One more step gives the destruction requested by the finish time to take effect.
    world().Step();
    EXPECT_TRUE(element->destroyed());
  }
}

TEST_F(FollowTest, AnObjectTrackEndsWhenTheObjectGoesAndAPointTrackIgnoresObjects) {
  auto fish = At("fish", {3, 0, 0});
  auto element = At("coin", {0, 0, 0});
  auto track = element->AddComponent<CS::GlivTrackSceneObj>();
  int finished = 0;
  // The fish at scene x = 3 appears at 6 on the UI, well beyond the 0.7 of one frame, so the first
  // step is a plain move at full speed.
  track->SetTrackParam(fish->transform(), 3, [&finished] { ++finished; });
  world().Step();
  const Vector3 moved = element->transform()->position();
  EXPECT_NEAR(moved.x, 0.7f, 1e-5f) << "towards the fish on the UI, 7 units a second";
  EXPECT_TRUE(engine::ApproximatelyEqual(element->transform()->rotation() * Vector3{0, 1, 0}, {-1, 0, 0}))
      << "its up axis turned away from the way ahead";
  // Deactivating is enough to lose the object; it need not be destroyed.
  fish->SetActive(false);
  world().Step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(element->transform()->position(), moved) << "finished without moving on";

  auto pointer = At("arrow", {0, 0, 0});
  auto pointTrack = pointer->AddComponent<CS::GlivTrackSceneObj>();
  // Set on purpose to an object that would end an object track at once, to show that a point track
  // doesn't look at it.
  pointTrack->followOBJ = fish->transform();  // inactive, and not what it tracks
  // The point is 6 units away on the UI and three frames cover 2.1, so the track must still be
  // running below. The call-back is left empty, which is allowed.
  pointTrack->SetTrackParamWithVector3(3, 0, 0, 3, nullptr);
  world().RunFrames(3);
  EXPECT_TRUE(pointTrack->bStart);
  EXPECT_FALSE(pointer->destroyed());

  auto lost = At("lost", {0, 0, 0})->AddComponent<CS::GlivTrackSceneObj>();
  lost->SetTrackParam(nullptr, 3, nullptr);
  world().Step();
  // The component is still reachable through the test's own pointer, even though its element is to
  // be destroyed.
  EXPECT_FALSE(lost->bStart) << "a missing object ends the track in the next frame";
}

// --- The follower.

TEST_F(FollowTest, AFollowerStaysOverItsObjectAndGoesWhenTheObjectGoes) {
  struct Case {
    const char* name;
    bool pooled;
    bool destroyObject;
  };
  const Case cases[] = {{"pooled, object inactive", true, false},
                        {"not pooled, object inactive", false, false},
                        {"not pooled, object destroyed", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fish = At("fish", {1, 0.5f, 0});
    auto label = At("label", {});
    // The label goes into the pool in each case, so that only isGameObjectPoolObj decides between
    // release and destruction.
    GameObjectPool::Instance().AddGameObject("labels", label, true, false);
    auto follow = label->AddComponent<CS::GlivFollowSceneObj>();
    follow->set_FollowOBJ(fish->transform());
    follow->set_Offset({0, 0.25f, 0});
    follow->isGameObjectPoolObj = c.pooled;
    world().Step();
    // The offset is added in the scene, before the conversion: (1, 0.5) becomes (1, 0.75) and then
    // (2, 1.5) on the UI. Added afterwards it would give y = 1.25.
    EXPECT_EQ(label->transform()->position(), OnUi({1, 0.75f, 0}));
    fish->transform()->set_position({-1, 0, 0});
    world().Step();
    EXPECT_EQ(label->transform()->position(), OnUi({-1, 0.25f, 0}));

    if (c.destroyObject) world().DestroyImmediate(fish);
    else fish->SetActive(false);
    world().Step();
    if (c.pooled) {
      EXPECT_FALSE(GameObjectPool::Instance().IsUsing(label)) << "released to the pool at once";
      EXPECT_FALSE(label->activeSelf());
      EXPECT_FALSE(label->destroyed());
    } else {
      // Destruction gets a further step to take effect, whereas the release to the pool above is
      // expected within the same one.
      world().Step();
      EXPECT_TRUE(label->destroyed());
    }
  }
}

// --- The object copy.

TEST_F(FollowTest, AFishModelCopiesItsTargetAndIsTurnedTheRightWayUp) {
  struct Case {
    const char* name;
    bool rotNode;
    float targetRollX;  // degrees about x: 180 turns the copied model upside down
    float expectedZ;    // the model's own z angle after the frame
  };
  // The third case has the same roll as the first but no node, so the model must stay upside down
  // like its target.
  const Case cases[] = {{"upside down with a rot node", true, 180, 180},
                        {"upright with a rot node", true, 0, 0},
                        {"upside down without a rot node", false, 180, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = At("boat", {4, 5, 6});
    target->transform()->set_rotation(engine::Quaternion::Euler(c.targetRollX, 30, 0));
    auto model = world().CreateObject("model");
    // The inner call makes "fish" under the model and the outer one "rot" under that, giving the
    // path "fish/rot". It has to exist before the first step, as the component looks for it only
    // once, in Start.
    if (c.rotNode) world().CreateObject("rot", world().CreateObject("fish", model));
    auto follow = model->AddComponent<FollowObject>();
    follow->set_Target(target->transform());
    world().Step();
    EXPECT_TRUE(engine::ApproximatelyEqual(model->transform()->position(), {4, 5, 6}));
    // Awake sets this flag to true, so a false here shows that Start ran and missed the node.
    EXPECT_EQ(follow->boatFishFollowBeRot, c.rotNode);
    const engine::Quaternion copied = target->transform()->rotation();
    // The z turn is multiplied on the right, which makes it a turn about the model's own axis
    // after the copied rotation.
    const engine::Quaternion turned = copied * engine::Quaternion::Euler(0, 0, c.expectedZ);
    const Vector3 up = model->transform()->rotation() * Vector3{0, 1, 0};
    EXPECT_TRUE(engine::ApproximatelyEqual(up, turned * Vector3{0, 1, 0}, 1e-3f));
    // Left out without the node, where the up axis rightly points down. The small margin allows
    // for rounding.
    if (c.rotNode) { EXPECT_GE(up.y, -1e-4f) << "the right way up"; }
  }
  auto target = At("boat", {});
  auto model = world().CreateObject("model");
  auto follow = model->AddComponent<FollowObject>();
  follow->set_Target(target->transform());
  world().Step();
  // The first step has already followed the target, so this covers losing it midway, not starting
  // without one.
  world().DestroyImmediate(target);
  world().Step();
  EXPECT_FALSE(model->GetComponent<FollowObject>()) << "no target: the component removes itself";
  EXPECT_FALSE(model->destroyed());
}

TEST_F(FollowTest, TemplatesGiveTheFollowersTheirObjects) {
  // An empty path names the root of the template and "coin" a child of it. The numbers and the
  // pool flag differ from the members' defaults, so the checks below can tell a field that was
  // read from one left untouched.
  const auto model = engine::ParseTemplateNode(nlohmann::json::parse(R"({"name": "Fish", "children": [
      {"name": "label", "components": [{"type": "GlivFollowSceneObj",
        "fields": {"followOBJ": {"path": ""}, "offset": [0, 1, 0], "isGameObjectPoolObj": true}}]},
      {"name": "coin", "components": [{"type": "GlivTrackSceneObj",
        "fields": {"followOBJ": {"path": ""}, "Speed": 3, "MAX_TIME": 5}}]},
      {"name": "model", "components": [{"type": "FollowObject", "fields": {"target": {"path": "coin"}}}]}]})"));
  const auto copy = world().Instantiate(*engine::BuildTemplate(world(), model));
  const auto follow = copy->FindChild("label")->GetComponent<CS::GlivFollowSceneObj>();
  ASSERT_TRUE(follow);
  // References must point into the new copy, not back to the template it was made from. No step is
  // run, so no update has acted on the components yet.
  EXPECT_EQ(follow->FollowOBJ(), copy->transform());
  EXPECT_EQ(follow->Offset(), (Vector3{0, 1, 0}));
  EXPECT_TRUE(follow->isGameObjectPoolObj);
  const auto track = copy->FindChild("coin")->GetComponent<CS::GlivTrackSceneObj>();
  EXPECT_EQ(track->followOBJ, copy->transform());
  EXPECT_EQ(track->Speed, 3);
  EXPECT_EQ(track->MAX_TIME, 5);
  EXPECT_EQ(copy->FindChild("model")->GetComponent<FollowObject>()->Target(), copy->FindChild("coin")->transform());
}

}  // namespace
