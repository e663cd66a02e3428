#include "client/scripting/binder/lua_binder.h"

#include "client/scripting/binder/register_effects.h"
#include "client/scripting/binder/register_fishing.h"
#include "client/scripting/binder/register_game.h"
#include "luabind/lua_state.h"
#include "luabind/registrar.h"
#include "luabind/script_logger.h"

namespace {

// Opens `name` in the current module, runs `fill` inside it and closes it again.
template <typename Fill>
void Within(luabind::Registrar& r, const char* name, Fill fill) {
  r.BeginModule(name);
  fill(r);
  r.EndModule();
}

}  // namespace

// The steps and the order of the registrations below are the scripts' contract. A type the system does
// not have yet is simply absent from its place (each place says so).
void LuaBinder::Bind(luabind::LuaState& state) {
  luabind::Registrar r(state);

  // 1. The global table is the root module.
  r.BeginModule("");

  // 2. The root's 78 types.
  luabind::RegisterScriptLogger(r);
  binder::RegisterOstavInput(r);
  binder::RegisterResourceManager(r);
  binder::RegisterCoroutineParam(r);
  binder::RegisterCoroutineParamBytes(r);
  binder::RegisterCommonVariable(r);
  binder::RegisterToolkitClasses(r);
  binder::RegisterSimpleScrollView(r);
  binder::RegisterToolkitTweens(r);
  binder::RegisterTweenValue(r);
  binder::RegisterTypewriterAndToggle(r);
  binder::RegisterCommons(r);
  binder::RegisterConfig(r);
  binder::RegisterPrefs(r);
  binder::RegisterLuaUtilityFunction(r);
  binder::RegisterLuaUtilitySceneHelpers(r);
  binder::RegisterLuaUtilityHelpers(r);
  binder::RegisterEventDelegate(r);
  binder::RegisterHxGameEntry(r);
  binder::RegisterLuaByteDataBuffer(r);
  binder::RegisterUserLostAnalysis(r);
  binder::RegisterToolkitTools(r);
  binder::RegisterPlatform(r);
  binder::RegisterSharedRecords(r);
  binder::RegisterGameConst(r);
  binder::RegisterFullScreenSprite(r);
  binder::RegisterDynamicDownload(r);
  binder::RegisterFloatMessageManager(r);
  binder::RegisterScriptComponents(r);
  binder::RegisterChannelBridge(r);
  binder::RegisterSpriteToolkitClasses(r);
  binder::RegisterCustomTable(r);
  binder::RegisterSpringPanel(r);
  binder::RegisterSDKUtilHandler(r);
  binder::RegisterSerializedData(r);
  binder::RegisterLanguage(r);
  binder::RegisterToolkitBases(r);
  binder::RegisterCachedWenkBehaviour(r);
  binder::RegisterBaseSprite(r);

  // 3. The engine: 13 types, then the factories of four of its tables (the camera's and the audio clip's
  // are plain modules until those types are bound).
  Within(r, "OstavEngine", [](luabind::Registrar& m) {
    binder::RegisterEngine(m);
    Within(m, "Events", binder::RegisterEngineEventFactories);
    Within(m, "Camera", binder::RegisterCameraFactories);
    Within(m, "Application", binder::RegisterApplicationFactories);
    Within(m, "AudioClip", binder::RegisterAudioClipFactories);
  });

  // 4.
  Within(r, "CS", [](luabind::Registrar& m) {
    binder::RegisterDownloadInGame(m);
    binder::RegisterDynamicImage(m);
    binder::RegisterLogicHelper(m);
    Within(m, "DownloadInGame", binder::RegisterDownloadInGameFactories);
  });

  // 5. AudioPlay is bound lazily: here it is a plain module that receives its factory.
  Within(r, "TemplatePlugins", [](luabind::Registrar& m) {
    Within(m, "Utility", [](luabind::Registrar& u) {
      binder::RegisterHelperFunc(u);
      binder::RegisterDESHelper(u);
    });
    Within(m, "AudioMgr", [](luabind::Registrar& a) { Within(a, "AudioPlay", binder::RegisterAudioPlayFactories); });
  });

  // 6.
  Within(r, "Net", binder::RegisterNet);

  // 7. The tweener's table, for its two lazily bound enumerations.
  Within(r, "GlivTweener", [](luabind::Registrar&) {});

  // 8. SDKUtilCenter is bound lazily: here it is a plain module that receives its factory.
  Within(r, "Varlin", [](luabind::Registrar& m) {
    Within(m, "Q9", [](luabind::Registrar& q) {
      binder::RegisterGGameNetwork(q);
      binder::RegisterGame(q);
      binder::RegisterCChatServerNetwork(q);
    });
    Within(m, "Utils", [](luabind::Registrar& u) {
      Within(u, "Sdk", [](luabind::Registrar& s) {
        Within(s, "Ostav", [](luabind::Registrar& o) {
          binder::RegisterSDKUtilRequestResults(o);
          Within(o, "SDKUtilCenter", binder::RegisterSdkCenterFactories);
        });
      });
    });
  });

  // 9.
  Within(r, "GlivWidget", binder::RegisterWidgetFactories);

  // 10.
  Within(r, "Std", binder::RegisterClassLibrary);

  // 11. Parents of lazily bound nested types: the text layout's (a plain module), DynamicDownload's and
  // the basic sprite's.
  Within(r, "GlivText", [](luabind::Registrar&) {});
  Within(r, "DynamicDownload", [](luabind::Registrar&) {});
  Within(r, "GlivBasicSprite", [](luabind::Registrar&) {});

  // 12. The toolkit's factories in their tables, the list's cell filler, then the event delegate's and the
  // toggle's.
  Within(r, "GlivCamera", binder::RegisterEventCameraFactories);
  Within(r, "GlivLabel", binder::RegisterLabelFactories);
  Within(r, "GlivPanel", binder::RegisterPanelFactories);
  Within(r, "GlivDrawCall", binder::RegisterDrawCallFactories);
  Within(r, "GlivGrid", binder::RegisterGridFactories);
  Within(r, "GlivTable", binder::RegisterTableFactories);
  Within(r, "GlivWrapContent", binder::RegisterWrapContentFactories);
  Within(r, "GlivInput", binder::RegisterInputFieldFactories);
  Within(r, "GlivScrollView", binder::RegisterScrollViewFactories);
  Within(r, "GlivEventListener", binder::RegisterEventListenerFactories);
  Within(r, "GlivProgressBar", binder::RegisterProgressBarFactories);
  Within(r, "GlivSpringPanel", binder::RegisterSpringPanelFactories);
  Within(r, "GlivCenterOnChild", binder::RegisterCenterOnChildFactories);
  Within(r, "UISimpleScrollView", binder::RegisterSimpleScrollViewFactories);
  Within(r, "GlivEventDelegate", binder::RegisterEventDelegateFactories);
  Within(r, "GlivToggle", binder::RegisterToggleFactories);

  // 13.
  r.EndModule();

  // 14.
  binder::AddPreloads(r);
}
