// What the scripts reach of the entry component and of the update-info record it fills.

#include <cstdint>
#include <string>

#include "client/scripting/binder/lua_binder.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/update/controller/dynamic_update_info.h"
#include "engine/core/component.h"
#include "luabind/registrar.h"

namespace binder {

void RegisterHxGameEntry(luabind::Registrar& r) {
  using E = HxGameEntry;
  r.BeginClass<E, engine::WenkBehaviour>("HxGameEntry")
      .Function<&E::PauseLogic>("PauseLogic")
      .Function<&E::SendErrorMessage>("SendErrorMessage")
      .Function<&E::StartNetWork>("StartNetWork")
      .Function<&E::ReAllocationLoginIP>("ReAllocationLoginIP")
      .Variable<&E::gameserverIp>("gameserverIp")
      .Variable<&E::gameserverPort>("gameserverPort")
      .Variable<&E::dui>("dui")
      .Variable<&E::fPassTimeRecord>("fPassTimeRecord")
      .Variable<&E::globalConfigBehaviour, &E::set_globalConfigBehaviour>("globalConfig")
      .Variable<&E::strBuildVersion>("strBuildVersion")
      .Variable<&E::reversion>("reversion")
      .Variable<&E::isOpenLoginRunned>("isOpenLoginRunned")
      .Variable<&E::m_iServerIndex>("m_iServerIndex")
      .Variable<&E::urlLServerAdressArr>("urlLServerAdressArr")
      .Variable<&E::m_iServrIndexTemp>("m_iServrIndexTemp")
      .Variable<&E::urlLServerAdressArrTemp>("urlLServerAdressArrTemp")
      .Variable<&E::tempVersion, &E::set_tempVersion>("tempVersion")
      .Variable<&E::Pause, &E::set_Pause>("Pause")
      .Variable<&E::recvData, &E::set_recvData>("recvData")
      .ReadOnly<&E::MyHxGameEntry>("MyHxGameEntry")
      .ReadOnly<&E::urlLServer>("urlLServer")
      .ReadOnly<&E::LServerPort>("LServerPort")
      .ReadOnly<&E::urlLServerTemp>("urlLServerTemp")
      .ReadOnly<&E::LServerPortTemp>("LServerPortTemp")
      .EndClass();
}

void RegisterDynamicUpdateInfo(luabind::Registrar& r) {
  using D = DynamicUpdateInfo;
  r.BeginClass<D>("DynamicUpdateInfo")
      .Constructor<D>()
      // The scripts pass the share URL type as its number.
      .Function<static_cast<std::string (D::*)(int32_t) const>(&D::ShareUrl)>("ShareUrl")
      .Variable<&D::version>("version")
      .Variable<&D::resurl>("resurl")
      .Variable<&D::sMainSiteResUrl>("sMainSiteResUrl")
      .Variable<&D::appurl>("appurl")
      .Variable<&D::sMainSiteApkUrl>("sMainSiteApkUrl")
      .Variable<&D::apkmd5>("apkmd5")
      .Variable<&D::withoutFiles>("withoutFiles")
      .Variable<&D::coolDown_Ostav>("coolDown_Ostav")
      .Variable<&D::coolDown_Other>("coolDown_Other")
      .Variable<&D::isTest>("isTest")
      .Variable<&D::gameID>("gameID")
      .Variable<&D::TrasStatus>("TrasStatus")
      .Variable<&D::shareurl>("shareurl")
      .Variable<&D::UpgradeDisabled>("UpgradeDisabled")
      .Variable<&D::updateAPKInside>("updateAPKInside")
      .Variable<&D::serverStatus, &D::set_serverStatus>("serverStatus")
      .Variable<&D::updatem, &D::set_updatem>("updatem")
      .Variable<&D::updateinstall, &D::set_updateinstall>("updateinstall")
      .Variable<&D::getHttpF, &D::set_getHttpF>("getHttpF")
      .EndClass();
}

}  // namespace binder
