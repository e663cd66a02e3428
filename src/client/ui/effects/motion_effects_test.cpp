// The value tween, the particle move, the flight along a curve and the icon hops, on a world whose frames
// are a set length of virtual time.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "client/testing/client_test_env.h"
#include "client/ui/effects/fly_object.h"
#include "client/ui/effects/frame_lerp_tweener.h"
#include "client/ui/effects/icon_move.h"
#include "client/ui/effects/particle_move.h"
#include "client/ui/effects/tween_value.h"
#include "engine/assets/template_builder.h"
#include "engine/particles/particle_system.h"

namespace {

using engine::Vector3;

// NaN fails both `> 0` and `<= 0`, so a duration check written for ordinary numbers can let it
// slip through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class MotionEffectsTest : public hx::testing::ShellTest {
 protected:
  // The position is local; for these objects, made without a parent, it is the world position too.
  std::shared_ptr<engine::SceneObject> Object(const char* name, Vector3 localPosition = {}) {
    auto object = world().CreateObject(name);
    object->transform()->set_localPosition(localPosition);
    return object;
  }
};

// Catches NaN as well as infinity, so a bad division shows as such and not merely as a wrong
// place.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// --- TweenValue.

TEST_F(MotionEffectsTest, AValueTweenWithoutDurationEndsAtOnceAtItsEnd) {
  for (float duration : {0.0f, -1.0f, kNaN}) {
    SCOPED_TRACE(duration);
    auto go = Object("value");
    std::vector<float> seen;
    auto tween = TweenValue::Begin(go, duration, 2, 7, [&seen](float v) { seen.push_back(v); });
    ASSERT_TRUE(tween);
    EXPECT_EQ(tween->value, 7);
    // Checked before a frame has run, so the end must be set inside `Begin`.
    EXPECT_EQ(seen, std::vector<float>{7}) << "the change call-back runs once, with the end";
    EXPECT_FALSE(tween->enabled());
    // Three frames in which a tween left running would call back again.
    world().RunFrames(3);
    EXPECT_EQ(seen.size(), 1u);
  }
  // A missing object gives no tween.
  EXPECT_EQ(TweenValue::Begin(nullptr, 1, 3), nullptr);
}

TEST_F(MotionEffectsTest, AValueTweenRunsFromItsCurrentValueToItsEnd) {
  // Quarter seconds are exact in binary, so the values below can be compared without a tolerance.
  UseVirtualFrames(0.25);
  auto go = Object("value");
  std::vector<float> seen;
  auto tween = TweenValue::Begin(go, 1, 0, 10, [&seen](float v) { seen.push_back(v); });
  // Five frames, at 0 to 1 s, cover the tween. The other three must add nothing to `seen`.
  world().RunFrames(8);
  EXPECT_EQ(seen, (std::vector<float>{0, 2.5f, 5, 7.5f, 10})) << "the first frame fixes the start";
  EXPECT_FALSE(tween->enabled());

  // The short form starts where the value stands and keeps the call-back.
  auto again = TweenValue::Begin(go, 0.5f, 4);
  // The same component is used again, which is why the call-back given earlier still fires.
  EXPECT_EQ(again, tween);
  EXPECT_EQ(tween->from, 10);
  // Half a second takes three frames (0, 0.25 and 0.5 s); the fourth is spare.
  world().RunFrames(4);
  EXPECT_EQ(tween->value, 4);
  EXPECT_EQ(seen.back(), 4);
}

// --- ParticleMove.

class ParticleMoveTest : public MotionEffectsTest {
 protected:
  // A stopped system with still particles at the given places (they live far longer than the test).
  std::shared_ptr<engine::ParticleSystem> System(const std::shared_ptr<engine::SceneObject>& holder,
                                                 const std::vector<Vector3>& places) {
    auto system = holder->AddComponent<engine::ParticleSystem>();
    system->Stop();
    std::vector<engine::Particle> particles(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
      particles[i].position = places[i];
      // Both lifetimes are set far beyond the run, so a particle that disappears was taken out by
      // the mover and did not die of age.
      particles[i].remainingLifetime = particles[i].startLifetime = 100;
    }
    system->SetParticles(particles, static_cast<int32_t>(particles.size()));
    return system;
  }
  static std::vector<Vector3> Places(const engine::ParticleSystem& system) {
    // The buffer is sized to the current count first, so there is one slot for each live particle.
    std::vector<engine::Particle> particles(static_cast<size_t>(system.particleCount()));
    system.GetParticles(particles);
    std::vector<Vector3> places;
    for (const auto& p : particles) places.push_back(p.position);
    return places;
  }
};

// The end takes three stages, each in a frame of its own: the particles reach the target, are
// marked as arrived, and are removed while the mover turns itself off.
TEST_F(ParticleMoveTest, ParticlesFlyStraightToTheTargetAndVanishTheFrameAfterArriving) {
  UseVirtualFrames(0.25);
  auto go = Object("effect");
  auto child = world().CreateObject("particles", go);
  // Three different starts show that each particle keeps its own line to the shared target.
  auto system = System(child, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  ParticleMove::Move(go, 1, {4, 4, 0});
  auto mover = go->GetComponent<ParticleMove>();
  ASSERT_TRUE(mover) << "the mover sits on the object, the system on its child";

  world().RunFrames(3);  // t = 0, 0.25, 0.5
  // Halfway at 0.5 s: from (10, 0, 0) to (4, 4, 0) that is (7, 2, 0).
  EXPECT_EQ(Places(*system), (std::vector<Vector3>{{2, 2, 0}, {7, 2, 0}, {2, 7, 0}}));
  world().RunFrames(2);  // 1 s: arrived
  EXPECT_EQ(Places(*system), (std::vector<Vector3>(3, Vector3{4, 4, 0})));
  world().Step();  // marked arrived, still written
  // Still three: a mover that removed particles in the frame that marks them would fail here.
  EXPECT_EQ(system->particleCount(), 3);
  EXPECT_TRUE(mover->enabled());
  world().Step();
  EXPECT_EQ(system->particleCount(), 0) << "the arrived particles leave the system";
  EXPECT_FALSE(mover->enabled());
}

TEST_F(ParticleMoveTest, AMoveWithoutDurationArrivesInItsFirstFrameAndAMissingSystemMovesNothing) {
  // Zero, negative and NaN must all act as a move that is already over, without a NaN reaching the
  // positions.
  for (float duration : {0.0f, -2.0f, kNaN}) {
    SCOPED_TRACE(duration);
    auto go = Object("effect");
    auto system = System(go, {{1, 2, 3}});
    ParticleMove::Move(go, duration, {5, 6, 7});
    world().Step();
    // The particle must still be there, on the target; removal comes in a later frame.
    ASSERT_EQ(system->particleCount(), 1);
    EXPECT_EQ(Places(*system).front(), (Vector3{5, 6, 7}));
  }
  auto bare = Object("bare");
  ParticleMove::Move(bare, 1, {});
  EXPECT_FALSE(bare->GetComponent<ParticleMove>()) << "no system: no mover either";
  // A null object has nothing to check afterwards; the call only has to return.
  ParticleMove::Move(std::shared_ptr<engine::SceneObject>(), 1, {});
}

// --- FlyObject.

TEST_F(MotionEffectsTest, AFlightRisesThroughItsInflectionAndEndsExactlyOnItsEnd) {
  // The first frame shows time 0, so frame n shows (n - 1) / 8 s: the eighth stands at x 8.75 and
  // the ninth lands.
  UseVirtualFrames(0.125);
  // Starts at z 3 while the flight ends at z 0, so holding z in flight and setting it on landing
  // can be told apart.
  auto go = Object("coin", {0, 0, 3});
  int completed = 0;
  // Gives the curve the keys (0, 0), (0.5, 0 + 2) and (1, 0).
  CS::FlyObject::FlyTo(go, {10, 0, 0}, 0.5f, 2, 1, false, [&completed] { ++completed; });
  auto flyer = go->GetComponent<CS::FlyObject>();
  ASSERT_TRUE(flyer && flyer->enabled());

  // Below the starting height of 0, so the first frame already counts.
  float highest = -1;
  for (int frame = 1; frame <= 8; ++frame) {
    world().Step();
    const Vector3 p = go->transform()->localPosition();
    highest = std::max(highest, p.y);
    EXPECT_FLOAT_EQ(p.x, 10 * (frame - 1) / 8.0f) << "straight across in x";
    EXPECT_EQ(p.z, 3) << "z held at the start during the flight";
    // Frame 5 is at 4 * 0.125 = 0.5 s, exactly on the middle key.
    if (frame == 5) { EXPECT_FLOAT_EQ(p.y, 2) << "halfway: 2 above the end height"; }
  }
  EXPECT_FLOAT_EQ(highest, 2) << "the inflection is the top of the flight";
  // The call-back must not come before the landing frame.
  EXPECT_EQ(completed, 0);
  world().Step();
  EXPECT_EQ(go->transform()->localPosition(), (Vector3{10, 0, 0})) << "the end, z included";
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(flyer->enabled());
  // More frames after the landing must not complete the flight a second time.
  world().RunFrames(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(MotionEffectsTest, AFlightWithoutDurationLandsAtOnceAndAnInactiveObjectDoesNotFly) {
  for (float duration : {0.0f, kNaN}) {
    SCOPED_TRACE(duration);
    // The parent stands at x 100, so a world end of 110 is 10 in local space; mixing up the two
    // spaces would miss by 100.
    auto parent = Object("parent", {100, 0, 0});
    auto go = world().CreateObject("coin", parent);
    int completed = 0;
    CS::FlyObject::FlyTo(go, {110, 5, 1}, 0.5f, 2, duration, true, [&completed] { ++completed; });
    world().Step();
    // Tested apart from the place, so that a NaN duration leaking into the position is named as
    // the cause.
    EXPECT_TRUE(Finite(go->transform()->position()));
    // Approximate, since the place is reached through the parent's transform.
    EXPECT_TRUE(engine::ApproximatelyEqual(go->transform()->position(), {110, 5, 1})) << "a world-space end";
    EXPECT_EQ(completed, 1);
  }
  auto hidden = Object("hidden");
  hidden->SetActive(false);
  int completed = 0;
  CS::FlyObject::FlyTo(hidden, {1, 1, 1}, 0.5f, 2, 1, false, [&completed] { ++completed; });
  // Made active before the frames run, so a flight that was only put off would show up as a
  // component or a completed call.
  hidden->SetActive(true);
  world().RunFrames(80);
  EXPECT_FALSE(hidden->GetComponent<CS::FlyObject>());
  EXPECT_EQ(completed, 0);
}

// --- MoveEffect and IconMoveHandler.

TEST_F(MotionEffectsTest, AnIconNeverSentWaitsOutItsFirstDelayAndParks) {
  UseVirtualFrames(0.1);
  auto icon = Object("icon", {1, 2, 0})->AddComponent<CS::MoveEffect>();
  // After 12 frames 0.07 s of the wait remain; the 13th uses it up and only records the start,
  // leaving the icon in place.
  world().RunFrames(13);  // 1.3 s: the 1.27 s wait is over, the start recorded
  EXPECT_TRUE(icon->startMove());
  EXPECT_EQ(icon->startPosition, (Vector3{1, 2, 0}));
  EXPECT_EQ(icon->positionRecord, (Vector3{1, 2, 0})) << "its home";
  // Without an `Init` the hop time is 0, so the next frame parks the icon with no hop in between.
  world().Step();
  EXPECT_EQ(icon->transform()->localPosition(), icon->outPosition);
  EXPECT_FALSE(icon->enabled());
}

TEST_F(MotionEffectsTest, IconsWaitThenHopInAnArcToTheTargetAndGoHomeBeforeTheNextSend) {
  UseVirtualFrames(0.05);
  auto handler = Object("icons")->AddComponent<CS::IconMoveHandler>();
  // Each home is 3 units from the target, so the icons share one hop time. The first lies on y =
  // 0, which leaves its height to the arc alone.
  const std::vector<Vector3> homes = {{3, 0, 0}, {0, 3, 0}, {0, -3, 0}};
  for (const auto& home : homes) {
    world().CreateObject("icon", handler->gameObject())->transform()->set_localPosition(home);
  }
  world().Step();
  // The first send adds the `MoveEffect` components, with no home known yet. The second finds the
  // icons parked and has to bring them back to the homes recorded in between.
  for (int send = 0; send < 2; ++send) {
    SCOPED_TRACE(send);
    // 3 / 3 = 1 s is cut to 0.6, and the 1.2 s wait comes on top.
    EXPECT_FLOAT_EQ(handler->Init(0, 0, 0, 12345), 1.8f) << "3 units at 3 a second: the longest hop, 0.6 s";
    ASSERT_EQ(handler->meList.size(), 3u);
    for (size_t i = 0; i < homes.size(); ++i) {
      EXPECT_EQ(handler->meList[i]->transform()->localPosition(), homes[i]) << "home before the hop";
    }
    world().RunFrames(20);  // 1 s of the 1.2 s wait
    EXPECT_EQ(handler->meList[0]->transform()->localPosition(), homes[0]);
    // Until every icon is parked: the wait and the hop, and at most the frame that parks it.
    float highest = 0;
    // Counts the 20 frames already run, so that it measures from the send.
    int frames = 20;
    auto parked = [&handler] {
      for (const auto& icon : handler->meList) {
        if (icon->enabled()) return false;
      }
      return true;
    };
    // The limit of 100 frames ends the loop if an icon never parks; the checks below then fail
    // instead of the test hanging.
    while (!parked() && frames < 100) {
      world().Step();
      ++frames;
      // The first icon hops along y = 0: its height is the arc's, at most its top.
      const float y = handler->meList[0]->transform()->position().y;
      // A height of 1000 or more means the icon is parked at y 10000, which must not count as part
      // of the arc.
      if (y < 1000) highest = std::max(highest, y);
      EXPECT_LE(y < 1000 ? y : 0, 0.38f + 1e-5f);
    }
    EXPECT_GE(frames * 0.05f, 1.8f - 1e-4f);
    // Two frames of slack: the start is recorded in one and the parking waits for the first frame
    // at or past the end.
    EXPECT_LE(frames * 0.05f, 1.8f + 0.1f + 1e-4f);
    // Lower than the full 0.38, because the top may fall between two frames and its place is drawn
    // at random.
    EXPECT_GT(highest, 0.3f);
    for (const auto& icon : handler->meList) {
      EXPECT_EQ(icon->transform()->localPosition(), icon->outPosition) << "parked";
    }
  }
  auto empty = Object("none")->AddComponent<CS::IconMoveHandler>();
  // Without children the starting value of the minimum comes back unchanged.
  EXPECT_EQ(empty->Init(1, 2, 3, 0), 1000000);
}

// --- Templates.

TEST_F(MotionEffectsTest, TemplatesGiveTheEffectsTheirFieldsAndEveryCopyItsOwn) {
  // Components are named by their registered type names, so this also depends on the registrations
  // made during static initialization.
  const auto model = engine::ParseTemplateNode(nlohmann::json::parse(R"({"name": "Coin", "components": [
      {"type": "FlyObject", "fields": {"curve": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]}},
      {"type": "FrameLerpPosition", "fields": {"durationFrames": 6, "delayFrames": 2, "isLocal": false,
                                               "from": [1, 2, 3], "to": [4, 5, 6]}},
      {"type": "TweenValue", "fields": {"from": 2, "to": 9, "duration": 0.5}},
      {"type": "IconMoveHandler", "fields": {"targetPosition": [7, 8, 9]}}],
    "children": [{"name": "icon", "components": [{"type": "MoveEffect", "fields": {"offsetYFactor": 0.5}}]}]})"));
  const auto prefab = engine::BuildTemplate(world(), model);
  // Two copies of one prefab, both checked for the same values before one of them is changed.
  const auto first = world().Instantiate(*prefab);
  const auto second = world().Instantiate(*prefab);
  for (const auto& copy : {first, second}) {
    const auto fly = copy->GetComponent<CS::FlyObject>();
    ASSERT_TRUE(fly);
    // The keys are 1 at time 0 and 3 at time 1, so the middle is 2.
    EXPECT_FLOAT_EQ(fly->curve.Evaluate(0.5f), 2);
    EXPECT_FALSE(fly->enabled()) << "waits for a flight";
    const auto tween = copy->GetComponent<CS::FrameLerpPosition>();
    EXPECT_EQ(tween->durationFrames, 6);
    EXPECT_EQ(tween->delayFrames, 2);
    EXPECT_FALSE(tween->isLocal);
    EXPECT_EQ(tween->to, (Vector3{4, 5, 6}));
    const auto value = copy->GetComponent<TweenValue>();
    EXPECT_EQ(value->to, 9);
    EXPECT_FLOAT_EQ(value->duration, 0.5f);
    EXPECT_EQ(copy->GetComponent<CS::IconMoveHandler>()->targetPosition, (Vector3{7, 8, 9}));
    // The icon sits on a child node, so fields must reach nested objects too.
    EXPECT_FLOAT_EQ(copy->FindChild("icon")->GetComponent<CS::MoveEffect>()->offsetYFactor, 0.5f);
  }
  // Changes the first copy only. A curve shared between copies would then have three keys in the
  // second as well.
  first->GetComponent<CS::FlyObject>()->curve.AddKey(0.5f, 10);
  EXPECT_EQ(second->GetComponent<CS::FlyObject>()->curve.length(), 2) << "each copy has a curve of its own";
}

}  // namespace
