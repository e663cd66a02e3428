#pragma once
// Registration of the game object for the scripts (module "Varlin.Q9").

namespace luabind {
class Registrar;
}

namespace binder {
void RegisterGame(luabind::Registrar& r);
}  // namespace binder
