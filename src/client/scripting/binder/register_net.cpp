#include "client/net/gtcp_message.h"
#include "client/net/lua_messages.h"
#include "client/scripting/binder/lua_binder.h"
#include "luabind/registrar.h"

namespace binder {

void RegisterNet(luabind::Registrar& r) {
  r.BeginClass<Net::GTCPMessage>("GTCPMessage")
      .Variable<&Net::GTCPMessage::msgKey, &Net::GTCPMessage::set_msgKey>("msgKey")
      .EndClass();
  r.BeginClass<Net::LuaMessageRecv, Net::GTCPMessage>("LuaMessageRecv")
      .Variable<&Net::LuaMessageRecv::buffer>("buffer")
      .EndClass();
}

}  // namespace binder
