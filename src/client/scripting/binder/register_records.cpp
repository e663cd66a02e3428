#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/scripting/records/data_for_lua.h"
#include "luabind/registrar.h"

namespace binder {

void RegisterRecords(luabind::Registrar& r) {
  r.BeginClass<LuaByteDataBuffer>("LuaByteDataBuffer")
      .Constructor<LuaByteDataBuffer>()
      .Variable<&LuaByteDataBuffer::buffer>("buffer")
      .EndClass();

  r.BeginStaticClass("DataForKesp")
      .Variable<&DataForKesp::IsInGame>("IsInGame")
      .Variable<&DataForKesp::IsInHall>("IsInHall")
      .Variable<&DataForKesp::IsQJV>("IsQJV")
      .Variable<&DataForKesp::UserID>("UserID")
      .Variable<&DataForKesp::GameID>("GameID")
      .Variable<&DataForKesp::UnlockCannonMultiple>("UnlockCannonMultiple")
      .Variable<&DataForKesp::canPlayCameraAnimation>("canPlayCameraAnimation")
      .Variable<&DataForKesp::purchasePostData, &DataForKesp::set_purchasePostData>("purchasePostData")
      .Variable<&DataForKesp::purchaseCallBackInfo, &DataForKesp::set_purchaseCallBackInfo>("purchaseCallBackInfo")
      .EndClass();

  r.BeginStaticClass("DataForLua")
      .Variable<&DataForLua::LimitShowID>("LimitShowID")
      .Variable<&DataForLua::GiftOpenTotalCount>("GiftOpenTotalCount")
      .Variable<&DataForLua::NewAccountFromHttp>("NewAccountFromHttp")
      .Variable<&DataForLua::checkNullObject>("checkNullObject")
      .Variable<&DataForLua::slowlyDownloadFileLength>("slowlyDownloadFileLength")
      .Variable<&DataForLua::slowlyDownloadFileCurrent>("slowlyDownloadFileCurrent")
      .EndClass();
}

}  // namespace binder
