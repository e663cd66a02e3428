/*
 * Fills a script's table from the editor's list, entry by entry, treating an object that is no
 * longer alive as an empty reference.
 */
#include "client/scripting/editor_data/lua_data_behaviour.h"

#include "luabind/stack.h"

namespace GameLib::Lua {

void LuaDataBehaviour::InitTable(const luabind::LuaTable& table) const {
  for (const auto& injection : datas) {
    table.Set(injection.name, engine::Alive(injection.value) ? injection.value : std::shared_ptr<engine::Object>());
  }
}

}  // namespace GameLib::Lua
