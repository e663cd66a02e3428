// The hot update as the scripts reach it: the controller, its update-info record (bound lazily) and the
// in-game content fetch.

#include <memory>
#include <string>
#include <vector>

#include "client/resources/copier/copy_res_componet.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/optional/download_in_game.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

using DD = DynamicDownload;

// Called with ":" on the controller: the state as its number.
void UpdateStateOf(const std::shared_ptr<DD>& controller, int32_t state) {
  // A null controller makes the call do nothing. The number is cast to DD::STATE without being
  // compared with its values, so the script must pass one that the enum defines, and renumbering
  // the enum changes what existing scripts ask for.
  if (controller) controller->UpdateState(static_cast<DD::STATE>(state));
}
// Turns the script's list, which may be nil, into the optional that CheckResource takes. The
// second position is marked NilAt<2> in RegisterDownloadInGame to let nil through to here.
bool CheckResourceOf(const std::string& feildName, const std::shared_ptr<std::vector<std::string>>& lines) {
  // A null pointer becomes an empty optional, while an empty list becomes an optional holding an
  // empty vector, so CheckResource can tell "no list" from "a list of nothing". With three lines
  // the optional holds a copy of all three, and the vector owned by the script side is left
  // untouched.
  return CS::DownloadInGame::CheckResource(
      feildName, lines ? std::optional<std::vector<std::string>>(*lines) : std::optional<std::vector<std::string>>());
}
}  // namespace

// UpdateState goes through UpdateStateOf, since scripts hand over the state as a number; the other
// functions are bound to the controller directly. The object references and extractBytes are
// nullable, so scripts can clear them with nil, while counters, flags and the two function names
// on load are ordinary variables. burlTry is written through set_burlTry, so assigning it from a
// script runs that setter. The two retry limits are constants that scripts read in order to
// compare against them.
void RegisterDynamicDownload(luabind::Registrar& r) {
  r.BeginClass<DD, engine::WenkBehaviour>("DynamicDownload")
      .Function<&DD::Instance>("Instance")
      .Function<&DD::StartDownload>("StartDownload")
      .Function<&DD::openUpdateObject>("openUpdateObject")
      .Function<&DD::SetMessage>("SetMessage")
      .Function<&DD::setRequestForceUpdateRet>("setRequestForceUpdateRet")
      .Function<&DD::setRequestResourceUpdateRet>("setRequestResourceUpdateRet")
      .Function<&UpdateStateOf>("UpdateState")
      .Function<&DD::DebugPrint>("DebugPrint")
      .Function<&DD::StartDownloadApp>("StartDownloadApp")
      .Function<&DD::LoadPreparePrefabs2>("LoadPreparePrefabs2")
      .Function<&DD::setForceUpdateRequest>("setForceUpdateRequest")
      .Function<&DD::setResourceUpdateRequest>("setResourceUpdateRequest")
      .NullableVariable<&DD::copyResComponet>("copyResComponet")
      .NullableVariable<&DD::dynamicDownload>("dynamicDownload")
      .Variable<&DD::mBResourceUpdateOk>("mBResourceUpdateOk")
      .Variable<&DD::mUpdateResCount>("mUpdateResCount")
      .Variable<&DD::needRestartGame>("needRestartGame")
      .Variable<&DD::dui>("dui")
      .NullableVariable<&DD::eventReceiver>("eventReceiver")
      .Variable<&DD::functionNameOnLoadR1>("functionNameOnLoadR1")
      .Variable<&DD::functionOnLoadR2>("functionOnLoadR2")
      .Variable<&DD::burlTry, &DD::set_burlTry>("burlTry")
      .Variable<&DD::prepareCount>("prepareCount")
      .NullableVariable<&DD::extractBytes>("extractBytes")
      .Variable<&DD::pack>("pack")
      .Constant("MAX_DOWNAPP_TRY", DD::MAX_DOWNAPP_TRY)
      .Constant("MAX_DOWNRES_TRY", DD::MAX_DOWNRES_TRY)
      .EndClass();
}

// The constructor lets scripts build and fill a record themselves as well as read an existing one.
void RegisterDynamicUpdateInfo(luabind::Registrar& r) {
  using Info = DynamicUpdateInfo;
  // The cast selects the const ShareUrl overload that takes an int32_t, and that is the form
  // scripts get. It is a different entry from the shareurl variable, since Lua names are
  // case-sensitive. The last four variables are assigned through their set_ methods; the ones
  // before them are bound without a setter.
  r.BeginClass<Info>("DynamicUpdateInfo")
      .Constructor<Info>()
      .Function<static_cast<std::string (Info::*)(int32_t) const>(&Info::ShareUrl)>("ShareUrl")
      .Variable<&Info::version>("version")
      .Variable<&Info::resurl>("resurl")
      .Variable<&Info::sMainSiteResUrl>("sMainSiteResUrl")
      .Variable<&Info::appurl>("appurl")
      .Variable<&Info::sMainSiteApkUrl>("sMainSiteApkUrl")
      .Variable<&Info::apkmd5>("apkmd5")
      .Variable<&Info::withoutFiles>("withoutFiles")
      .Variable<&Info::coolDown_Ostav>("coolDown_Ostav")
      .Variable<&Info::coolDown_Other>("coolDown_Other")
      .Variable<&Info::isTest>("isTest")
      .Variable<&Info::gameID>("gameID")
      .Variable<&Info::TrasStatus>("TrasStatus")
      .Variable<&Info::shareurl>("shareurl")
      .Variable<&Info::UpgradeDisabled>("UpgradeDisabled")
      .Variable<&Info::updateAPKInside>("updateAPKInside")
      .Variable<&Info::serverStatus, &Info::set_serverStatus>("serverStatus")
      .Variable<&Info::updatem, &Info::set_updatem>("updatem")
      .Variable<&Info::updateinstall, &Info::set_updateinstall>("updateinstall")
      .Variable<&Info::getHttpF, &Info::set_getHttpF>("getHttpF")
      .EndClass();
}

// The nil positions differ between the two starting calls: MissileInitial accepts nil in its first
// and second, Initial in its second and third. Both progress bars and both speed texts may be nil,
// and runUpdate is written through its setter. The finishCall factory is registered while
// DownloadInGame is open, so it belongs to that class.
void RegisterDownloadInGame(luabind::Registrar& r) {
  using CS::DownloadInGame;
  r.BeginClass<DownloadInGame, engine::WenkBehaviour>("DownloadInGame")
      .Function<&DownloadInGame::MissileInitial, luabind::NilAt<1, 2>>("MissileInitial")
      .Function<&DownloadInGame::Initial, luabind::NilAt<2, 3>>("Initial")
      .Function<&CheckResourceOf, luabind::NilAt<2>>("CheckResource")
      .NullableVariable<&DownloadInGame::progressBar>("progressBar")
      .NullableVariable<&DownloadInGame::text_speed>("text_speed")
      .Variable<&DownloadInGame::callFuncion>("callFuncion")
      .NullableVariable<&DownloadInGame::missile_progressBar>("missile_progressBar")
      .NullableVariable<&DownloadInGame::missile_text_speed>("missile_text_speed")
      .Variable<&DownloadInGame::runUpdate, &DownloadInGame::set_runUpdate>("runUpdate")
      .DelegateFactory<void(bool, const std::string&)>("finishCall")
      .EndClass();
}

// Registers the same name and signature as the factory inside RegisterDownloadInGame, but opens no
// class, so it applies to whatever the caller has open. If the callback's parameters change, both
// registrations must change together.
void RegisterDownloadInGameFactories(luabind::Registrar& r) {
  r.DelegateFactory<void(bool, const std::string&)>("finishCall");
}

}  // namespace binder
