#include "client/scripting/object_ids/object_id_manager.h"

#include <gtest/gtest.h>

#include "client/scripting/records/data_for_lua.h"
#include "client/core/scheduler/update_manager.h"
#include "engine/core/world.h"

namespace {

class Label : public engine::WenkBehaviour {};

class ObjectIDManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ObjectIDManager::ResetStatics();
    UpdateManager::ResetStatics();
    DataForLua::ResetStatics();
  }
  engine::World world;
  ObjectIDManager& ids = ObjectIDManager::Isntance();
  void Sweep() { UpdateManager::Instance().Update(0, 0, 1.01f); }
};

TEST_F(ObjectIDManagerTest, LookupsByIdAndByObject) {
  auto go = world.CreateObject("fish");
  EXPECT_TRUE(ids.SetObjectID(go->transform(), 7));
  EXPECT_EQ(ids.GetObject<engine::Transform>(7), go->transform());
  EXPECT_EQ(ids.GetObject<Label>(7), nullptr);  // another type: nothing, no error
  EXPECT_EQ(ids.GetObject<engine::Object>(-1), nullptr);
  EXPECT_EQ(ids.GetObject<engine::Object>(8), nullptr);  // empty slot
  EXPECT_THROW(ids.GetObject<engine::Object>(-2), std::out_of_range);
  EXPECT_THROW(ids.GetObject<engine::Object>(4096), std::out_of_range);
  EXPECT_EQ(ids.GetObjectID(go->transform().get()), 7);
  EXPECT_EQ(ids.GetObjectID(go.get()), -1);
  EXPECT_THROW(ids.SetObjectID(go, -1), std::out_of_range);
  EXPECT_FALSE(ids.SetObjectID(nullptr, 1));
}

TEST_F(ObjectIDManagerTest, TheTableGrowsByDoubling) {
  auto go = world.CreateObject("a");
  ids.SetObjectID(go, 4096);
  EXPECT_EQ(ids.capacity(), 8192u);
  ids.SetObjectID(go, 20000);
  EXPECT_EQ(ids.capacity(), 32768u);
  EXPECT_EQ(ids.GetObject<engine::SceneObject>(4096), go);
}

TEST_F(ObjectIDManagerTest, TheSweepReportsEachDestroyedObjectOnce) {
  auto a = world.CreateObject("a");
  auto b = world.CreateObject("b");
  auto kept = world.CreateObject("kept");
  ids.SetObjectID(a, 1);
  ids.SetObjectID(b, 2);
  ids.SetObjectID(kept, 3);
  world.DestroyImmediate(a);
  world.DestroyImmediate(b);
  // Destroyed but not yet swept: still resolves, to an object callers see as missing.
  EXPECT_FALSE(engine::Alive(ids.GetObject<engine::SceneObject>(1)));
  EXPECT_NE(ids.GetObject<engine::SceneObject>(1), nullptr);

  Sweep();
  EXPECT_EQ(*DataForLua::objectIDDelList, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(DataForLua::checkNullObject, 1);
  EXPECT_EQ(ids.GetObjectID(a.get()), -1);
  EXPECT_EQ(ids.GetObject<engine::SceneObject>(1), nullptr);

  Sweep();  // nothing new: the flag drops, the list stays until the scripts empty it
  EXPECT_EQ(DataForLua::checkNullObject, 0);
  EXPECT_EQ(DataForLua::objectIDDelList->size(), 2u);
}

TEST_F(ObjectIDManagerTest, AnIdReusedByASecondObjectIsNeverReportedForTheFirst) {
  auto first = world.CreateObject("first");
  auto second = world.CreateObject("second");
  ids.SetObjectID(first, 5);
  ids.SetObjectID(second, 5);
  EXPECT_EQ(ids.GetObjectID(first.get()), -1);  // the id now belongs to the second object
  EXPECT_EQ(ids.GetObjectID(second.get()), 5);
  world.DestroyImmediate(first);
  Sweep();
  EXPECT_TRUE(DataForLua::objectIDDelList->empty());  // id 5 lives on with the second object
  EXPECT_EQ(ids.GetObject<engine::SceneObject>(5), second);
}

TEST_F(ObjectIDManagerTest, ReRegisteringDoesNotGrowTheSweepList) {
  auto go = world.CreateObject("go");
  for (int i = 0; i < 1000; ++i) ids.SetObjectID(go, 9);
  EXPECT_EQ(ids.listedCount(), 1u);
  ids.SetObjectID(go, 10);  // a second id for the same object: both are listed, the last one wins the lookup
  EXPECT_EQ(ids.listedCount(), 2u);
  EXPECT_EQ(ids.GetObjectID(go.get()), 10);
  world.DestroyImmediate(go);
  Sweep();
  EXPECT_EQ(*DataForLua::objectIDDelList, (std::vector<int32_t>{9, 10}));
}

}  // namespace
