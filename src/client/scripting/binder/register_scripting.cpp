#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/editor_data/serialized_data_for_lua.h"
#include "client/shell/scheduler/cached_wenk_behaviour.h"
#include "luabind/registrar.h"

namespace binder {

void RegisterScripting(luabind::Registrar& r) {
  r.BeginClass<SerializedDataForLua>("SerializedDataForLua")
      .Function<&SerializedDataForLua::GetNumber>("GetNumber")
      .Function<&SerializedDataForLua::GetString>("GetString")
      .Function<&SerializedDataForLua::GetObject>("GetObject")
      .EndClass();

  r.BeginClass<CachedWenkBehaviour>("CachedWenkBehaviour").EndClass();
}

}  // namespace binder
