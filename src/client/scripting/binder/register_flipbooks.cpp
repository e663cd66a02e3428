// What the scripts reach of the flip-books: the sprite-list book's four settings.

#include "client/scripting/binder/register_flipbooks.h"

#include "client/scripting/binder/lua_binder.h"
#include "client/ui/flipbooks/sprite_renderer_anima.h"
#include "engine/render/renderer.h"
#include "luabind/registrar.h"

namespace binder {

namespace {
// A string literal cannot be a template argument, so the class name handed to LuaOpen has to be a
// named constant array.
constexpr char kSpriteRendererAnima[] = "SpriteRendererAnima";
}  // namespace

void RegisterSpriteRendererAnima(luabind::Registrar& r) {
  using CS::SpriteRendererAnima;
  r.BeginClass<SpriteRendererAnima, engine::WenkBehaviour>("SpriteRendererAnima")
      .Variable<&SpriteRendererAnima::FPS>("FPS")
      .Variable<&SpriteRendererAnima::splist>("splist")
      .Variable<&SpriteRendererAnima::PlayCount>("PlayCount")
      .Variable<&SpriteRendererAnima::Delay>("Delay")
      .EndClass();
}

// Nothing is bound when this runs: RegisterSpriteRendererAnima is only passed along, as a template
// argument of the loader stored under "CS.SpriteRendererAnima". That key, kCS and the array must
// keep naming the same class.
void AddSpriteRendererAnimaPreload(luabind::Registrar& r) {
  r.Preload<CS::SpriteRendererAnima>("CS.SpriteRendererAnima",
                                     LuaOpen<kCS, kSpriteRendererAnima, RegisterSpriteRendererAnima>);
}

}  // namespace binder
