/*
 * Starts one load of a known path and one of an unknown path, and checks that both finish in one
 * world step.
 */
#include "engine/assets/resources.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

TEST(BuiltInResourcesTest, ALoadCompletesOnTheNextFrame) {
  World world;
  auto asset = std::make_shared<Object>("tip");
  Resources::Add("GUI/Tip", asset);
  auto found = Resources::LoadAsync("GUI/Tip");
  auto missing = Resources::LoadAsync("GUI/None");
  EXPECT_FALSE(found->isDone());
  world.Step();
  EXPECT_TRUE(found->isDone() && missing->isDone());
  EXPECT_EQ(found->asset(), asset);
  EXPECT_EQ(missing->asset(), nullptr);
  // The map outlives the world, so it is emptied for later tests.
  Resources::Reset();
  EXPECT_EQ(Resources::Load("GUI/Tip"), nullptr);
}

}  // namespace
}  // namespace engine
