/*
 * Fills the component's lists while its object is inactive, activates it and checks the lookups
 * for present and absent keys, then checks that a later edit of a list has no effect.
 */
#include "client/scripting/editor_data/serialized_data_for_lua.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

TEST(SerializedDataForLuaTest, LookupsAreBuiltAtCreationAndALaterKeyWins) {
  engine::World world;
  auto object = world.CreateObject("screen");
  object->SetActive(false);  // editor data is in place before the component wakes up
  auto data = object->AddComponent<SerializedDataForLua>();
  auto target = world.CreateObject("target");
  // The list holds both records; the map keeps the second, so speed reads 2.
  data->data_double = {{"speed", 1}, {"speed", 2}};
  data->data_string = {{"title", "钓鱼"}};
  data->data_object = {{"target", target}};
  data->data_string_list = {{"names", std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b"})}};
  object->SetActive(true);

  EXPECT_EQ(data->GetNumber("speed"), 2);
  EXPECT_EQ(data->GetNumber("missing"), 0);
  EXPECT_EQ(data->GetString("title"), "钓鱼");
  EXPECT_FALSE(data->GetString("missing"));
  EXPECT_EQ(data->GetObject("target"), target);
  EXPECT_EQ(data->GetObject("Target"), nullptr);  // keys are case-sensitive
  EXPECT_EQ(data->GetStringList("names")->size(), 2u);
  // Compares pointers, not contents: both calls return the same list, so a change made through one
  // is seen through the other.
  EXPECT_EQ(data->GetStringList("names"), data->GetStringList("names"));  // handed out as stored
  EXPECT_TRUE(data->GetNumberList("missing")->empty());
  EXPECT_TRUE(data->GetObjectList("missing")->empty());

  data->data_double = {{"speed", 9}};  // later changes are not seen
  EXPECT_EQ(data->GetNumber("speed"), 2);
}

}  // namespace
