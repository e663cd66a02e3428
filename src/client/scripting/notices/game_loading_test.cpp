/*
 * Checks that the loading list keeps equal names as separate entries, so each load that ends takes
 * off just one.
 */
#include "client/scripting/notices/game_loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/scripting/records/data_for_lua.h"
#include "client/testing/client_test_env.h"

namespace {

using GameLoadingTest = hx::testing::ShellTest;

TEST_F(GameLoadingTest, ALoadThatEndsTakesTheFirstEqualNameOffTheList) {
  for (const char* name : {"Res/Fish", "Res/Net", "Res/Fish"}) GameLoading::AddLoadingFiles(name);
  GameLoading::RemoveLoadingFiles("Res/Fish");
  // The order shows which entry went: removing the last "Res/Fish" would have left "Res/Fish",
  // "Res/Net".
  EXPECT_EQ(DataForLua::loadingFiles->Names(), (std::vector<std::string>{"Res/Net", "Res/Fish"}));
  GameLoading::RemoveLoadingFiles("Res/Reef");
  EXPECT_EQ(DataForLua::loadingFiles->size(), 2u) << "a name the list lacks changes nothing";
}

}  // namespace
