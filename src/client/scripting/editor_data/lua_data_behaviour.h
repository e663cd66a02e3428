#pragma once
// Editor-set named object references that a script copies into one of its tables on request.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "luabind/function_handle.h"

namespace GameLib::Lua {

struct Injection {
  std::string name;
  std::shared_ptr<engine::Object> value;
};

class LuaDataBehaviour final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "LuaDataBehaviour"; }

  std::vector<Injection> datas;

  // Stores each entry's object under its name, in order (a later name overwrites an earlier one; an empty
  // reference sets the name to nil). Entries the injections do not name are left alone.
  void InitTable(const luabind::LuaTable& table) const;
};

}  // namespace GameLib::Lua
