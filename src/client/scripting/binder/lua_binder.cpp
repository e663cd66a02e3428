#include "client/scripting/binder/lua_binder.h"

#include "client/shell/game/register_game.h"
#include "luabind/lua_state.h"
#include "luabind/registrar.h"

void LuaBinder::Bind(luabind::LuaState& state) {
  luabind::Registrar r(state);
  r.BeginModule("");
  binder::RegisterRecords(r);
  binder::RegisterShell(r);
  binder::RegisterScripting(r);

  r.BeginModule("Net");
  binder::RegisterNet(r);
  r.EndModule();

  r.BeginModule("Varlin.Q9");
  binder::RegisterGame(r);
  r.EndModule();

  r.EndModule();
}
