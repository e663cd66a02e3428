#include "client/scripting/editor_data/lua_data_behaviour.h"

#include "engine/core/type_registry.h"
#include "luabind/stack.h"

namespace GameLib::Lua {

void LuaDataBehaviour::InitTable(const luabind::LuaTable& table) const {
  for (const auto& injection : datas) {
    table.Set(injection.name, engine::Alive(injection.value) ? injection.value : std::shared_ptr<engine::Object>());
  }
}

void LuaDataBehaviour::CopyFrom(const engine::Component& source, const engine::ObjectRemap& remap) {
  const auto& other = static_cast<const LuaDataBehaviour&>(source);
  datas.clear();
  for (const auto& injection : other.datas) datas.push_back({injection.name, remap.Map(injection.value)});
}

}  // namespace GameLib::Lua
