#pragma once
// The flip-books the scripts reach: the lazily bound "CS.SpriteRendererAnima", added at its place in the
// preload order.

#include "luabind/registrar.h"

namespace binder {
void AddSpriteRendererAnimaPreload(luabind::Registrar& r);
void RegisterSpriteRendererAnima(luabind::Registrar& r);
}  // namespace binder
