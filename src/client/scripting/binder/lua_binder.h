#pragma once
// The registry of everything native that the scripts can reach: fills the state's global table with the
// module tree of script-visible types, the delegate factories and the lazily bound types. Called once per
// state, on a worker holding the state's lock, after the state has started and before any script runs.

#include "luabind/registrar.h"

namespace luabind {
class LuaState;
}  // namespace luabind

class LuaBinder {
 public:
  static void Bind(luabind::LuaState& state);
};

// One registration routine per type (or close family); each opens and closes its own tables in the
// module that is open when it is called.
namespace binder {
// Root module.
void RegisterOstavInput(luabind::Registrar& r);
void RegisterResourceManager(luabind::Registrar& r);
void RegisterCoroutineParam(luabind::Registrar& r);
void RegisterCoroutineParamBytes(luabind::Registrar& r);
void RegisterCommonVariable(luabind::Registrar& r);
void RegisterCommons(luabind::Registrar& r);
void RegisterExtension(luabind::Registrar& r);
void RegisterConfig(luabind::Registrar& r);  // Common, BaseConfig
void RegisterPrefs(luabind::Registrar& r);   // CustPlayerPrefs
void RegisterLuaUtilityFunction(luabind::Registrar& r);
void RegisterLuaUtilityHelpers(luabind::Registrar& r);  // the files, pool, sound, text, numbers, time families
void RegisterHxGameEntry(luabind::Registrar& r);
void RegisterLuaByteDataBuffer(luabind::Registrar& r);
void RegisterUserLostAnalysis(luabind::Registrar& r);
void RegisterPlatform(luabind::Registrar& r);
void RegisterSharedRecords(luabind::Registrar& r);  // DataForKesp, DataForLua
void RegisterChannelBridge(luabind::Registrar& r);
void RegisterSDKUtilHandler(luabind::Registrar& r);
void RegisterSerializedData(luabind::Registrar& r);
void RegisterLanguage(luabind::Registrar& r);  // LanguageManager, eLANGUAGE_DOMAIN
void RegisterCachedWenkBehaviour(luabind::Registrar& r);
void RegisterDynamicDownload(luabind::Registrar& r);
// "CS": the in-game content fetch, then (inside its class table) its end call-back factory.
void RegisterDownloadInGame(luabind::Registrar& r);
void RegisterDownloadInGameFactories(luabind::Registrar& r);
void RegisterUiConstants(luabind::Registrar& r);  // GameConst, FullScreenSprite, FloatMessageManager
void RegisterCustomTable(luabind::Registrar& r);
// "CS".
void RegisterDynamicImage(luabind::Registrar& r);
// "OstavEngine".
void RegisterEngine(luabind::Registrar& r);
// "TemplatePlugins.Utility".
void RegisterHelperFunc(luabind::Registrar& r);
void RegisterDESHelper(luabind::Registrar& r);
// "TemplatePlugins.AudioMgr.AudioPlay" (a plain module until the class is bound).
void RegisterAudioPlayFactories(luabind::Registrar& r);
// "Net" (with the OnMsgProcess factory) and "Varlin.Q9".
void RegisterNet(luabind::Registrar& r);
void RegisterGGameNetwork(luabind::Registrar& r);
void RegisterCChatServerNetwork(luabind::Registrar& r);
// "Varlin.Utils.Sdk.Ostav", and inside it "SDKUtilCenter".
void RegisterSDKUtilRequestResults(luabind::Registrar& r);
void RegisterSdkCenterFactories(luabind::Registrar& r);
// The class library, "Std" (with "Std.IO").
void RegisterClassLibrary(luabind::Registrar& r);

// The opener of a lazily bound type: binds it into `Parent` with its registration routine.
template <const char* Parent, const char* Name, void (*Registration)(luabind::Registrar&)>
int LuaOpen(lua_State* L) {
  return luabind::OpenLazyType(L, Parent, Name, Registration);
}

// Lazily bound types, registered by their openers.
void RegisterTransform(luabind::Registrar& r);
void RegisterGameObject(luabind::Registrar& r);
void RegisterAssetBundle(luabind::Registrar& r);
void RegisterAsyncOperation(luabind::Registrar& r);
void RegisterSleepTimeout(luabind::Registrar& r);
void RegisterDisconnectAction(luabind::Registrar& r);
void RegisterScreenOrientation(luabind::Registrar& r);
void RegisterRuntimePlatform(luabind::Registrar& r);
void RegisterConnectionState(luabind::Registrar& r);
void RegisterDynamicUpdateInfo(luabind::Registrar& r);  // "DynamicDownload.DynamicUpdateInfo"
void RegisterLocalTag(luabind::Registrar& r);
void RegisterDeviceInterface(luabind::Registrar& r);
void RegisterPlatformType(luabind::Registrar& r);
void RegisterPlatformAction(luabind::Registrar& r);
void RegisterTalkingAdCustomeEvent(luabind::Registrar& r);
void RegisterSDKUtilCenter(luabind::Registrar& r);
void RegisterWebViewUi(luabind::Registrar& r);
void RegisterLocalResType(luabind::Registrar& r);
void RegisterAudioManager(luabind::Registrar& r);
void RegisterAudioPlay(luabind::Registrar& r);
void RegisterAudioClip(luabind::Registrar& r);
void RegisterAudioSource(luabind::Registrar& r);
void RegisterMemoryStream(luabind::Registrar& r);
void RegisterBinaryReader(luabind::Registrar& r);
void AddPreloads(luabind::Registrar& r);

// The widget toolkit and the 2D sprite toolkit (root module), the engine's render, physics, particle and
// animation types ("OstavEngine"), and their lazily bound types.
void RegisterWidgets(luabind::Registrar& r);
void RegisterWidgetEngineTypes(luabind::Registrar& r);
void AddWidgetPreloads(luabind::Registrar& r);
}  // namespace binder
