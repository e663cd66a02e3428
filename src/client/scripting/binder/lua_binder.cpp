#include "client/scripting/binder/lua_binder.h"

#include "client/scripting/binder/register_fishing.h"
#include "client/scripting/binder/register_game.h"
#include "luabind/lua_state.h"
#include "luabind/registrar.h"

// The order of the registrations below is the scripts' contract; types the system does not have yet
// are simply absent from their place in it.
void LuaBinder::Bind(luabind::LuaState& state) {
  luabind::Registrar r(state);
  r.BeginModule("");

  binder::RegisterOstavInput(r);
  binder::RegisterResourceManager(r);
  binder::RegisterCoroutineParam(r);
  binder::RegisterCoroutineParamBytes(r);
  binder::RegisterCommonVariable(r);
  binder::RegisterCommons(r);
  binder::RegisterExtension(r);
  binder::RegisterConfig(r);
  binder::RegisterPrefs(r);
  binder::RegisterLuaUtilityFunction(r);
  binder::RegisterHxGameEntry(r);
  binder::RegisterLuaByteDataBuffer(r);
  binder::RegisterUserLostAnalysis(r);
  binder::RegisterPlatform(r);
  binder::RegisterSharedRecords(r);
  binder::RegisterDynamicDownload(r);
  binder::RegisterUiConstants(r);
  binder::RegisterScriptComponents(r);
  binder::RegisterChannelBridge(r);
  binder::RegisterCustomTable(r);
  binder::RegisterSDKUtilHandler(r);
  binder::RegisterSerializedData(r);
  binder::RegisterLanguage(r);
  binder::RegisterCachedWenkBehaviour(r);
  binder::RegisterWidgets(r);

  r.BeginModule("CS");
  binder::RegisterDownloadInGame(r);
  r.BeginModule("DownloadInGame");
  binder::RegisterDownloadInGameFactories(r);
  r.EndModule();
  r.EndModule();

  r.BeginModule("OstavEngine");
  binder::RegisterEngine(r);
  binder::RegisterWidgetEngineTypes(r);
  r.EndModule();

  r.BeginModule("CS");
  binder::RegisterDynamicImage(r);
  binder::RegisterLogicHelper(r);
  r.EndModule();

  r.BeginModule("TemplatePlugins");
  r.BeginModule("Utility");
  binder::RegisterHelperFunc(r);
  binder::RegisterDESHelper(r);
  r.EndModule();
  r.BeginModule("AudioMgr");
  r.BeginModule("AudioPlay");
  binder::RegisterAudioPlayFactories(r);
  r.EndModule();
  r.EndModule();
  r.EndModule();

  r.BeginModule("Net");
  binder::RegisterNet(r);
  r.EndModule();

  r.BeginModule("Varlin");
  r.BeginModule("Q9");
  binder::RegisterGGameNetwork(r);
  binder::RegisterGame(r);
  binder::RegisterCChatServerNetwork(r);
  r.EndModule();
  r.BeginModule("Utils");
  r.BeginModule("Sdk");
  r.BeginModule("Ostav");
  binder::RegisterSDKUtilRequestResults(r);
  r.BeginModule("SDKUtilCenter");
  binder::RegisterSdkCenterFactories(r);
  r.EndModule();
  r.EndModule();
  r.EndModule();
  r.EndModule();
  r.EndModule();

  r.BeginModule("Std");
  binder::RegisterClassLibrary(r);
  r.EndModule();

  r.EndModule();

  binder::AddPreloads(r);
  binder::AddWidgetPreloads(r);
  binder::AddFishingPreloads(r);
}
