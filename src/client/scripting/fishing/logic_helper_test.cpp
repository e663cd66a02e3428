/*
 * Checks the bullet test, the rotation node search and the net effects through object ids, as the
 * scripts call them. A base fixture registers transforms under chosen ids, and the bullet test
 * runs a table of cases on it. The net fixture adds pooled nets, a scaled parent and frames of 0.1
 * s, so that the net lifetime of 0.5 s passes in a known number of frames. The seat lists and the
 * pool's state are then read back.
 */
#include "client/scripting/fishing/logic_helper.h"

#include <gtest/gtest.h>

#include "client/resources/pool/game_object_pool.h"
#include "client/scripting/object_ids/object_id_manager.h"
#include "client/testing/client_test_env.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace {

using CS::LogicHelper;
using engine::Vector3;

class LogicHelperTest : public hx::testing::ShellTest {
 protected:
  ObjectIDManager& ids() { return ObjectIDManager::Isntance(); }
  // Registers the transform, not the object, because the fish and parent lookups ask for a
  // Transform under the id.
  std::shared_ptr<engine::SceneObject> Registered(const std::string& name, int32_t id) {
    auto object = world().CreateObject(name);
    ids().SetObjectID(object->transform(), id);
    return object;
  }
};

// One row of the table below. Area 2 grows the length from 4 to 6, so x reaches 13: 12.9 hits and
// 13.1 misses. Ratio 250 gives a scale of 0.5 and a length of 2, so x runs from 9 to 11: 10.9 hits
// and 11.1 misses.
struct HitCase {
  const char* what;
  float turn;  // degrees about z, of the fish itself or of its parent
  bool turnParent;
  Vector3 bullet;
  float area;
  float ratio;
  int32_t hit;
};

// A fish 4 long and 2 wide at (10, 5, -50): x in [8, 12], y in [4, 6] at ratio 500.
const HitCase kHitCases[] = {
    {"centre", 0, false, {10, 5, 0}, 0, 500, 1},
    {"inside near a corner", 0, false, {11.9f, 5.9f, 0}, 0, 500, 1},
    {"on a corner", 0, false, {12, 6, 0}, 0, 500, 1},
    {"on an edge", 0, false, {8, 5, 0}, 0, 500, 1},
    {"past the length", 0, false, {12.01f, 5, 0}, 0, 500, 0},
    {"past the width", 0, false, {10, 6.01f, 0}, 0, 500, 0},
    {"area 2 makes it 2 longer and 2 wider", 0, false, {12.9f, 6.9f, 0}, 2, 500, 1},
    {"area 2, outside the grown length", 0, false, {13.1f, 5, 0}, 2, 500, 0},
    {"a negative area adds nothing", 0, false, {12.01f, 5, 0}, -3, 500, 0},
    {"ratio 250 halves it: outside", 0, false, {11.1f, 5, 0}, 0, 250, 0},
    {"ratio 250 halves it: inside", 0, false, {10.9f, 5.4f, 0}, 0, 250, 1},
    {"z plays no part", 0, false, {10, 5, 1000}, 0, 500, 1},
    {"turned 90°: the length runs along y", 90, false, {10, 6.9f, 0}, 0, 500, 1},
    {"turned 90°: the width runs along x", 90, false, {11.5f, 5, 0}, 0, 500, 0},
    {"turned by its parent: the world axes count", 90, true, {10, 6.9f, 0}, 0, 500, 1},
};

TEST_F(LogicHelperTest, ABulletHitsTheFishRectangleInTheScreenPlane) {
  for (const auto& c : kHitCases) {
    SCOPED_TRACE(c.what);
    auto parent = world().CreateObject("school");
    auto fish = Registered("fish", 3);
    fish->SetParent(parent);
    (c.turnParent ? parent : fish)->transform()->set_localEulerAngles({0, 0, c.turn});
    // Set in world space and after the turn, since turning the parent later would move the fish
    // away from (10, 5).
    fish->transform()->set_position({10, 5, -50});
    EXPECT_EQ(LogicHelper::BulletHitFish(c.bullet.x, c.bullet.y, c.bullet.z, 3, 4, 2, c.area, c.ratio), c.hit);
    world().DestroyImmediate(parent);
  }
}

TEST_F(LogicHelperTest, NoFishTransformUnderTheIdIsAMiss) {
  auto object = world().CreateObject("not a transform");
  ids().SetObjectID(object, 4);
  Registered("gone", 5);
  world().DestroyImmediate(ids().GetObject<engine::Transform>(5)->gameObject());
  // Here -1 and 2 were given to no object, 4 holds something that is not a Transform and 5 a
  // destroyed one; each must be a miss, not an error.
  for (int32_t id : {-1, 2, 4, 5}) EXPECT_EQ(LogicHelper::BulletHitFish(0, 0, 0, id, 100, 100, 0, 500), 0) << id;
  EXPECT_THROW(LogicHelper::BulletHitFish(0, 0, 0, 1 << 20, 1, 1, 0, 500), std::out_of_range)
      << "an id outside the registry is the script's error";
}

TEST_F(LogicHelperTest, RotationNodesAreFoundBelowTheFishModel) {
  auto fish = Registered("fish", 1);
  auto model = world().CreateObject("fish", fish);
  world().CreateObject("rot_x", model);
  world().CreateObject("mdir", model)->SetActive(false);
  world().CreateObject("rot_y", fish);  // not below "fish"
  // y and z start as true, so a flag the call did not clear would show.
  bool x = false, y = true, z = true, dir = false;
  LogicHelper::ProcessFishRotXYZ(1, x, y, z, dir);
  EXPECT_TRUE(x);
  EXPECT_FALSE(y);
  EXPECT_FALSE(z);
  EXPECT_TRUE(dir) << "an inactive node counts";
  x = y = z = dir = true;
  LogicHelper::ProcessFishRotXYZ(-1, x, y, z, dir);
  EXPECT_FALSE(x || y || z || dir);
}

class NetEffectTest : public LogicHelperTest {
 protected:
  void SetUp() override {
    LogicHelperTest::SetUp();
    UseVirtualFrames(0.1);
    parent = Registered("water", 100)->transform();
    // Scaled by 2, so that a position wrongly written as local would not land where it was asked
    // for.
    parent->set_localScale({2, 2, 2});
  }
  // A net as the scripts get it: taken from the pool, kept active, registered under its id.
  std::shared_ptr<engine::SceneObject> Net(int32_t id) {
    auto net = world().CreateObject("net" + std::to_string(id));
    GameObjectPool::Instance().AddGameObject("net", net, true, true);
    // Nets are registered as objects, because the placing call looks them up as SceneObject and
    // only their parent as Transform.
    ids().SetObjectID(net, id);
    return net;
  }
  // Places a net under parent 100, turned 90° about z, on a seat that may hold 3.
  void Place(int32_t id, uint32_t seat, Vector3 at = {}) {
    LogicHelper::LoadNetEfxLogic1(id, 100, seat, 3, at.x, at.y, at.z, 0, 0, 90);
  }
  bool InUse(const std::shared_ptr<engine::SceneObject>& net) { return GameObjectPool::Instance().IsUsing(net); }
  // Uses operator[], so asking for a seat that has no list yet adds an empty one.
  const std::vector<std::shared_ptr<engine::SceneObject>>& Seat(uint32_t seat) { return LogicHelper::dicNetEfx[seat]; }

  std::shared_ptr<engine::Transform> parent;
};

TEST_F(NetEffectTest, ANetLandsUnderItsParentWhereTheBulletHit) {
  auto net = Net(1);
  Place(1, 0, {3, 4, 5});
  const auto& t = net->transform();
  EXPECT_EQ(t->parent(), parent);
  EXPECT_TRUE(engine::ApproximatelyEqual(t->position(), {3, 4, 5}));
  EXPECT_TRUE(engine::ApproximatelyEqual(t->eulerAngles(), {0, 0, 90}));
  EXPECT_TRUE(engine::ApproximatelyEqual(t->localScale(), Vector3::one()));

  auto loose = Net(2);
  LogicHelper::LoadNetEfxLogic1(2, -1, 0, 3, 1, 1, 1, 0, 0, 0);
  EXPECT_EQ(loose->transform()->parent(), nullptr) << "without a parent the net stays at the scene root";
  LogicHelper::LoadNetEfxLogic1(-1, 100, 0, 3, 0, 0, 0, 0, 0, 0);
  // The two nets placed before are on the seat; the call with id -1 returned before it touched the
  // list.
  EXPECT_EQ(Seat(0).size(), 2u) << "no effect, nothing placed";
}

TEST_F(NetEffectTest, AFullSeatReleasesItsOldestNetAtOnceAndOtherSeatsKeepTheirs) {
  std::vector<std::shared_ptr<engine::SceneObject>> nets;
  for (int32_t id = 1; id <= 5; ++id) nets.push_back(Net(id));
  // The net on seat 2 is the oldest of all, so a cap that ignored seats would release it instead
  // of net 1.
  Place(5, 2);
  for (int32_t id = 1; id <= 3; ++id) Place(id, 1);
  world().Step();
  EXPECT_EQ(Seat(1).size(), 3u);
  // The seat is at its cap of 3, so net 1 leaves the front before net 4 joins the end: 1, 2, 3
  // becomes 2, 3, 4.
  Place(4, 1);
  EXPECT_EQ(Seat(1), (std::vector{nets[1], nets[2], nets[3]}));
  EXPECT_FALSE(InUse(nets[0])) << "back in the pool within the call";
  EXPECT_TRUE(nets[0]->activeSelf()) << "kept active, parked far away";
  EXPECT_TRUE(engine::ApproximatelyEqual(nets[0]->transform()->position(), {0, 10000, 0}));
  EXPECT_TRUE(InUse(nets[1]) && InUse(nets[2]) && InUse(nets[3]));
  EXPECT_EQ(Seat(2), (std::vector{nets[4]}));

  // Half a second later every net has left its seat and is back in the pool.
  world().RunFrames(6);
  // Six frames of 0.1 s make 0.6 s, more than the lifetime of the net placed last.
  EXPECT_TRUE(Seat(1).empty());
  EXPECT_TRUE(Seat(2).empty());
  for (const auto& net : nets) EXPECT_FALSE(InUse(net)) << net->name();
  EXPECT_EQ(GameObjectPool::Instance().GetGameObject("net", true), nets[0]) << "and the pool hands them out again";
}

}  // namespace
