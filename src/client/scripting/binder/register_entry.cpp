// What the scripts reach of the entry component and of the update-info record it fills.

#include <cstdint>
#include <string>

#include "client/scripting/binder/lua_binder.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/update/controller/dynamic_update_info.h"
#include "engine/core/component.h"
#include "luabind/registrar.h"

namespace binder {

// The strings are what scripts look up, so their spelling must stay exactly as it is, even where
// it is irregular, as in isOpenLoginRunned or m_iServrIndexTemp. One of them differs from its
// member: globalConfigBehaviour appears to scripts as globalConfig.
void RegisterHxGameEntry(luabind::Registrar& r) {
  using E = HxGameEntry;
  // Server indexes and address arrays can be assigned, but urlLServer, LServerPort and their Temp
  // counterparts can only be read. Pause, recvData, tempVersion and globalConfig are assigned
  // through setters, so replacing one of those pairs with a plain member would bypass the setter's
  // work. Pointers that may be empty, such as dui, use NullableVariable.
  r.BeginClass<E, engine::WenkBehaviour>("HxGameEntry")
      .Function<&E::PauseLogic>("PauseLogic")
      .Function<&E::SendErrorMessage>("SendErrorMessage")
      .Function<&E::StartNetWork>("StartNetWork")
      .Function<&E::ReAllocationLoginIP>("ReAllocationLoginIP")
      .Variable<&E::gameserverIp>("gameserverIp")
      .Variable<&E::gameserverPort>("gameserverPort")
      .NullableVariable<&E::dui>("dui")
      .Variable<&E::fPassTimeRecord>("fPassTimeRecord")
      .NullableVariable<&E::globalConfigBehaviour, &E::set_globalConfigBehaviour>("globalConfig")
      .Variable<&E::strBuildVersion>("strBuildVersion")
      .Variable<&E::reversion>("reversion")
      .Variable<&E::isOpenLoginRunned>("isOpenLoginRunned")
      .Variable<&E::m_iServerIndex>("m_iServerIndex")
      .NullableVariable<&E::urlLServerAdressArr>("urlLServerAdressArr")
      .Variable<&E::m_iServrIndexTemp>("m_iServrIndexTemp")
      .NullableVariable<&E::urlLServerAdressArrTemp>("urlLServerAdressArrTemp")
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

}  // namespace binder
