#pragma once
// The registry of everything native that the scripts can reach: fills the state's global table with the
// module tree of script-visible types. Called once per state, on a worker holding the state's lock, before
// any script runs.

namespace luabind {
class LuaState;
class Registrar;
}

class LuaBinder {
 public:
  static void Bind(luabind::LuaState& state);
};

// One registration routine per type family; each opens and closes its own tables in the current module.
namespace binder {
void RegisterRecords(luabind::Registrar& r);       // DataForLua, DataForKesp, LuaByteDataBuffer
void RegisterShell(luabind::Registrar& r);         // Commons, CommonVariable, BaseConfig, ...
void RegisterScripting(luabind::Registrar& r);     // SerializedDataForLua, CachedWenkBehaviour
void RegisterNet(luabind::Registrar& r);           // the Net module
}  // namespace binder
