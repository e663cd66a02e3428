/*
 * Runs InitTable against a real Lua state and reads the table back both from a script and through
 * the binding. The one case covers a repeated name, an empty reference, a table entry the list
 * does not name and a second call.
 */
#include "client/scripting/editor_data/lua_data_behaviour.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "luabind/lua_state.h"
#include "luabind/registrar.h"
#include "luabind/stack.h"

namespace {

TEST(LuaDataBehaviourTest, InitTableStoresEachInjectionUnderItsName) {
  engine::World world;
  luabind::LuaState state;
  state.FinishOnMainThread();
  state.Start();
  {
    luabind::Registrar r(state);
    r.BeginModule("");
    r.BeginClass<engine::SceneObject>("GameObject").EndClass();
    r.EndModule();
  }
  auto first = world.CreateObject("first");
  auto second = world.CreateObject("second");
  auto behaviour = world.CreateObject("screen")->AddComponent<GameLib::Lua::LuaDataBehaviour>();
  behaviour->datas = {{"button", first}, {"button", second}, {"missing", nullptr}};

  state.DoString("view = {untouched = 1, missing = 'was set'}");
  auto view = state.GetTable("view");
  behaviour->InitTable(view);
  behaviour->InitTable(view);  // twice: the same contents

  // With button set, missing cleared and untouched kept, the expression gives "nil,1"; a nil
  // button would give "no button".
  state.DoString("result = (view.button ~= nil) and tostring(view.missing) .. ',' .. view.untouched or 'no button'");
  EXPECT_EQ(state.GetTable("_G").Get<std::string>("result"), "nil,1");
  EXPECT_EQ(view.Get<std::shared_ptr<engine::SceneObject>>("button"), second);  // the later name wins
}

}  // namespace
