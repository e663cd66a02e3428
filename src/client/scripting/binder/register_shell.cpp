#include "client/scripting/binder/lua_binder.h"
#include "client/shell/config/base_config.h"
#include "client/shell/versions/commons.h"
#include "luabind/registrar.h"

namespace binder {

void RegisterShell(luabind::Registrar& r) {
  r.BeginStaticClass("Commons")
      .Function<&Commons::SaveVersion>("SaveVersion")
      .Function<&Commons::CleanVersion>("CleanVersion")
      .Variable<&Commons::skinID>("skinID")
      .Variable<&Commons::localIpAddr>("localIpAddr")
      .Variable<&Commons::nVersion>("nVersion")
      .Variable<&Commons::version, &Commons::set_version>("version")
      .ReadOnly<&Commons::IntVersion>("IntVersion")
      .ReadOnly<&Commons::MsgVersion>("MsgVersion")
      .EndClass();

  r.BeginStaticClass("BaseConfig")
      .Variable<&BaseConfig::dynamicLoad>("dynamicLoad")
      .Variable<&BaseConfig::debugOutPut>("debugOutPut")
      .Variable<&BaseConfig::is64BitDevice>("is64BitDevice")
      .EndClass();
}

}  // namespace binder
