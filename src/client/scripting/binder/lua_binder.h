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

// One registration routine per type (or per run of types that sit together in the order); each opens and
// closes its own tables in the module that is open when it is called.
namespace binder {
// Root module, in the registry's order.
void RegisterOstavInput(luabind::Registrar& r);
void RegisterResourceManager(luabind::Registrar& r);
void RegisterCoroutineParam(luabind::Registrar& r);
void RegisterCoroutineParamBytes(luabind::Registrar& r);
void RegisterCommonVariable(luabind::Registrar& r);
void RegisterToolkitClasses(luabind::Registrar& r);  // the widget toolkit's 22 classes
void RegisterSimpleScrollView(luabind::Registrar& r);
void RegisterToolkitTweens(luabind::Registrar& r);   // its 7 tweens
void RegisterTypewriterAndToggle(luabind::Registrar& r);
void RegisterCommons(luabind::Registrar& r);
void RegisterConfig(luabind::Registrar& r);  // Common, BaseConfig
void RegisterPrefs(luabind::Registrar& r);   // CustPlayerPrefs
void RegisterLuaUtilityFunction(luabind::Registrar& r);
void RegisterLuaUtilitySceneHelpers(luabind::Registrar& r);  // scene objects, transforms, UI widgets, listeners
void RegisterLuaUtilityHelpers(luabind::Registrar& r);  // the files, pool, sound, text, numbers, time families
void RegisterLuaUtilityMotionHelpers(luabind::Registrar& r);  // tweens, effects, rolling numbers, animations
void RegisterEventDelegate(luabind::Registrar& r);
void RegisterHxGameEntry(luabind::Registrar& r);
void RegisterLuaByteDataBuffer(luabind::Registrar& r);
void RegisterUserLostAnalysis(luabind::Registrar& r);
void RegisterToolkitTools(luabind::Registrar& r);
void RegisterPlatform(luabind::Registrar& r);
void RegisterSharedRecords(luabind::Registrar& r);  // DataForKesp, DataForLua
void RegisterGameConst(luabind::Registrar& r);
void RegisterFullScreenSprite(luabind::Registrar& r);
void RegisterDynamicDownload(luabind::Registrar& r);
void RegisterFloatMessageManager(luabind::Registrar& r);
void RegisterChannelBridge(luabind::Registrar& r);
void RegisterSpriteToolkitClasses(luabind::Registrar& r);  // the 2D sprite toolkit's animator, clip and sprite
void RegisterCustomTable(luabind::Registrar& r);
void RegisterSpringPanel(luabind::Registrar& r);
void RegisterSDKUtilHandler(luabind::Registrar& r);
void RegisterSerializedData(luabind::Registrar& r);
void RegisterLanguage(luabind::Registrar& r);  // LanguageManager, eLANGUAGE_DOMAIN
void RegisterToolkitBases(luabind::Registrar& r);  // the toolkit's 8 base and control classes
void RegisterCachedWenkBehaviour(luabind::Registrar& r);
void RegisterBaseSprite(luabind::Registrar& r);
// "OstavEngine": its 13 types, then the factories of its events namespace, camera, application and audio clip.
void RegisterEngine(luabind::Registrar& r);
void RegisterEngineEventFactories(luabind::Registrar& r);
void RegisterCameraFactories(luabind::Registrar& r);
void RegisterApplicationFactories(luabind::Registrar& r);
void RegisterAudioClipFactories(luabind::Registrar& r);
// "CS": the in-game content fetch, then (inside its class table) its end call-back factory.
void RegisterDownloadInGame(luabind::Registrar& r);
void RegisterDynamicImage(luabind::Registrar& r);
void RegisterDownloadInGameFactories(luabind::Registrar& r);
// "TemplatePlugins.Utility", and "TemplatePlugins.AudioMgr.AudioPlay" (a plain module until the class is bound).
void RegisterHelperFunc(luabind::Registrar& r);
void RegisterDESHelper(luabind::Registrar& r);
void RegisterAudioPlayFactories(luabind::Registrar& r);
// "Net" (with the OnMsgProcess factory) and "Varlin.Q9".
void RegisterNet(luabind::Registrar& r);
void RegisterGGameNetwork(luabind::Registrar& r);
void RegisterCChatServerNetwork(luabind::Registrar& r);
// "Varlin.Utils.Sdk.Ostav", and inside it "SDKUtilCenter".
void RegisterSDKUtilRequestResults(luabind::Registrar& r);
void RegisterSdkCenterFactories(luabind::Registrar& r);
// The widget base's factories (its class table).
void RegisterWidgetFactories(luabind::Registrar& r);
// The class library, "Std" (with "Std.IO", "Std.Text.RegularExpressions", "Std.Collections").
void RegisterClassLibrary(luabind::Registrar& r);
// The toolkit's factories, each in its class table (the draw call's is a plain module).
void RegisterEventCameraFactories(luabind::Registrar& r);
void RegisterLabelFactories(luabind::Registrar& r);
void RegisterPanelFactories(luabind::Registrar& r);
void RegisterDrawCallFactories(luabind::Registrar& r);
void RegisterGridFactories(luabind::Registrar& r);
void RegisterTableFactories(luabind::Registrar& r);
void RegisterWrapContentFactories(luabind::Registrar& r);
void RegisterInputFieldFactories(luabind::Registrar& r);
void RegisterScrollViewFactories(luabind::Registrar& r);
void RegisterEventListenerFactories(luabind::Registrar& r);
void RegisterProgressBarFactories(luabind::Registrar& r);
void RegisterSpringPanelFactories(luabind::Registrar& r);
void RegisterCenterOnChildFactories(luabind::Registrar& r);
void RegisterSimpleScrollViewFactories(luabind::Registrar& r);
void RegisterEventDelegateFactories(luabind::Registrar& r);
void RegisterToggleFactories(luabind::Registrar& r);

// The script namespace of the game's own types ("CS.FlyObject"), a parent for LuaOpen.
inline constexpr char kCS[] = "CS";

// The opener of a lazily bound type: binds it into `Parent` with its registration routine.
template <const char* Parent, const char* Name, void (*Registration)(luabind::Registrar&)>
int LuaOpen(lua_State* L) {
  return luabind::OpenLazyType(L, Parent, Name, Registration);
}
// The preload entries, in the registry's order.
void AddPreloads(luabind::Registrar& r);

// Lazily bound types, registered by their openers.
// The engine's.
void RegisterMeshRenderer(luabind::Registrar& r);
void RegisterTransform(luabind::Registrar& r);
void RegisterGameObject(luabind::Registrar& r);
void RegisterMaterial(luabind::Registrar& r);
void RegisterBoxCollider(luabind::Registrar& r);
void RegisterAnimation(luabind::Registrar& r);
void RegisterAnimationClip(luabind::Registrar& r);
void RegisterAnimationState(luabind::Registrar& r);
void RegisterRenderTexture(luabind::Registrar& r);
void RegisterRigidbody(luabind::Registrar& r);
void RegisterAnimator(luabind::Registrar& r);
void RegisterKeyCode(luabind::Registrar& r);
void RegisterSkinnedMeshRenderer(luabind::Registrar& r);
void RegisterSpace(luabind::Registrar& r);
void RegisterSpriteRenderer(luabind::Registrar& r);
void RegisterLight(luabind::Registrar& r);
void RegisterCamera(luabind::Registrar& r);
void RegisterAudioSource(luabind::Registrar& r);
void RegisterLineRenderer(luabind::Registrar& r);
void RegisterTrailRenderer(luabind::Registrar& r);
void RegisterTrackedReference(luabind::Registrar& r);
void RegisterCollider(luabind::Registrar& r);
void RegisterTexture(luabind::Registrar& r);
void RegisterTexture2D(luabind::Registrar& r);
void RegisterShader(luabind::Registrar& r);
void RegisterRenderer(luabind::Registrar& r);
void RegisterWebRequest(luabind::Registrar& r);
void RegisterClearFlags(luabind::Registrar& r);
void RegisterAudioClip(luabind::Registrar& r);
void RegisterAssetBundle(luabind::Registrar& r);
void RegisterParticleSystem(luabind::Registrar& r);
void RegisterAsyncOperation(luabind::Registrar& r);
void RegisterLightType(luabind::Registrar& r);
void RegisterSleepTimeout(luabind::Registrar& r);
void RegisterBlendMode(luabind::Registrar& r);
void RegisterQueueMode(luabind::Registrar& r);
void RegisterPlayMode(luabind::Registrar& r);
void RegisterWrapMode(luabind::Registrar& r);
void RegisterScreenOrientation(luabind::Registrar& r);
void RegisterRuntimePlatform(luabind::Registrar& r);
void RegisterNetworkReachability(luabind::Registrar& r);
void RegisterTextureFormat(luabind::Registrar& r);
// The widget toolkit's nested types.
void RegisterMethod(luabind::Registrar& r);
void RegisterStyle(luabind::Registrar& r);
void RegisterPivot(luabind::Registrar& r);
void RegisterAlignment(luabind::Registrar& r);
void RegisterFlip(luabind::Registrar& r);
void RegisterMouseOrTouch(luabind::Registrar& r);
void RegisterOverflow(luabind::Registrar& r);
// The class library's.
void RegisterMemoryStream(luabind::Registrar& r);
void RegisterBinaryReader(luabind::Registrar& r);
void RegisterBinaryWriter(luabind::Registrar& r);
void RegisterFileInfo(luabind::Registrar& r);
void RegisterRegex(luabind::Registrar& r);
// The program's own.
void RegisterDisconnectAction(luabind::Registrar& r);
void RegisterPlatformType(luabind::Registrar& r);
void RegisterTalkingAdCustomeEvent(luabind::Registrar& r);
void RegisterPlatformAction(luabind::Registrar& r);
void RegisterLocalResType(luabind::Registrar& r);
void RegisterConnectionState(luabind::Registrar& r);
void RegisterDynamicUpdateInfo(luabind::Registrar& r);  // "DynamicDownload.DynamicUpdateInfo"
void RegisterAudioManager(luabind::Registrar& r);
void RegisterLocalTag(luabind::Registrar& r);
void RegisterSDKUtilCenter(luabind::Registrar& r);
void RegisterAudioPlay(luabind::Registrar& r);
void RegisterDeviceInterface(luabind::Registrar& r);
void RegisterWebViewUi(luabind::Registrar& r);
}  // namespace binder
