// The records shared with the scripts.

#include "client/resources/fetch/coroutine_param_bytes.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/scripting/records/data_for_lua.h"
#include "luabind/registrar.h"

namespace binder {

// Describes to the registrar two small classes that scripts can construct, each with one nullable
// buffer, and two static classes whose members are reached without an instance. Every description
// is a chain that opens with a Begin call, lists members and must end with EndClass before the
// next type is opened. The string beside a member is the name the scripts use, so a C++ field can
// be renamed freely while a changed string breaks the scripts that read it.
void RegisterCoroutineParamBytes(luabind::Registrar& r) {
  r.BeginClass<CoroutineParamBytes>("CoroutineParamBytes")
      .Constructor<CoroutineParamBytes>()
      .NullableVariable<&CoroutineParamBytes::buffer>("buffer")
      .EndClass();
}

void RegisterLuaByteDataBuffer(luabind::Registrar& r) {
  r.BeginClass<LuaByteDataBuffer>("LuaByteDataBuffer")
      .Constructor<LuaByteDataBuffer>()
      .NullableVariable<&LuaByteDataBuffer::buffer>("buffer")
      .EndClass();
}

void RegisterSharedRecords(luabind::Registrar& r) {
  // The two purchase entries name a set_ function as second argument, so a script's assignment
  // goes through that setter. The entries above them name one target for both reading and writing.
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

  // The lists and maps cross as live handles on the native containers.
  r.BeginStaticClass("DataForLua")
      .Variable<&DataForLua::LimitShowID>("LimitShowID")
      .NullableVariable<&DataForLua::ViewVisibleValue>("ViewVisibleValue")
      .Variable<&DataForLua::objectIDDelList>("objectIDDelList")
      .Variable<&DataForLua::hideGiftPackageVisible>("hideGiftPackageVisible")
      .Variable<&DataForLua::hideCannonVisible>("hideCannonVisible")
      .Variable<&DataForLua::GiftOpenTotalCount>("GiftOpenTotalCount")
      .Variable<&DataForLua::NewAccountFromHttp>("NewAccountFromHttp")
      .Variable<&DataForLua::loadingFiles>("loadingFiles")
      .NullableVariable<&DataForLua::currentWebView>("currentWebView")
      .Variable<&DataForLua::checkNullObject>("checkNullObject")
      .Variable<&DataForLua::slowlyDownloadFileLength>("slowlyDownloadFileLength")
      .Variable<&DataForLua::slowlyDownloadFileCurrent>("slowlyDownloadFileCurrent")
      .EndClass();
}

}  // namespace binder
