// The lazily bound types: one opener each, registered under the type's dotted name; the class table is
// built when a script first requires the name or the native side first hands the scripts such a value.

#include <lua.hpp>

#include "client/net/net_enums.h"
#include "client/platform/device/device_interface.h"
#include "client/platform/sdk/sdk_util_center.h"
#include "client/platform/webview/web_view_ui.h"
#include "client/resources/manager/local_res_type.h"
#include "client/ui/sound/audio_manager.h"
#include "client/ui/sound/audio_play.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/update/controller/dynamic_update_info.h"
#include "client/core/scheduler/component_utilities.h"
#include "client/update/controller/dynamic_update_info.h"
#include "engine/app/application.h"
#include "engine/app/screen.h"
#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/core/async_operation.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/io/stream.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

constexpr char kEngine[] = "OstavEngine";
constexpr char kNet[] = "Net";
constexpr char kCS[] = "CS";
constexpr char kUtility[] = "TemplatePlugins.Utility";
constexpr char kSdk[] = "Varlin.Utils.Sdk.Ostav";
constexpr char kAudioMgr[] = "TemplatePlugins.AudioMgr";
constexpr char kIO[] = "Std.IO";
constexpr char kDynamicDownload[] = "DynamicDownload";

constexpr char kTransform[] = "Transform";
constexpr char kGameObject[] = "GameObject";
constexpr char kAssetBundle[] = "AssetBundle";
constexpr char kAsyncOperation[] = "AsyncOperation";
constexpr char kSleepTimeout[] = "SleepTimeout";
constexpr char kDisconnectAction[] = "DISCONNECT_ACTION";
constexpr char kScreenOrientation[] = "ScreenOrientation";
constexpr char kRuntimePlatform[] = "RuntimePlatform";
constexpr char kConnectionState[] = "CONNECTION_STATE";
constexpr char kDynamicUpdateInfo[] = "DynamicUpdateInfo";
constexpr char kLocalTag[] = "LocalTag";
constexpr char kDeviceInterface[] = "DeviceInterface";
constexpr char kPlatformType[] = "PlatformType";
constexpr char kTalkingAdCustomeEvent[] = "TalkingAd_CustomeEvent";
constexpr char kPlatformAction[] = "PlatformAction";
constexpr char kSDKUtilCenter[] = "SDKUtilCenter";
constexpr char kWebViewUi[] = "WebViewUi";
constexpr char kAudioSource[] = "AudioSource";
constexpr char kAudioClip[] = "AudioClip";
constexpr char kLocalResType[] = "LOCAL_RES_TYPE";
constexpr char kAudioManager[] = "AudioManager";
constexpr char kAudioPlay[] = "AudioPlay";
constexpr char kMemoryStream[] = "MemoryStream";
constexpr char kBinaryReader[] = "BinaryReader";

}  // namespace

void AddPreloads(luabind::Registrar& r) {
  r.Preload<engine::Transform>("OstavEngine.Transform", LuaOpen<kEngine, kTransform, RegisterTransform>);
  r.Preload<engine::SceneObject>("OstavEngine.GameObject", LuaOpen<kEngine, kGameObject, RegisterGameObject>);
  r.Preload<engine::AudioSource>("OstavEngine.AudioSource", LuaOpen<kEngine, kAudioSource, RegisterAudioSource>);
  r.Preload<engine::AudioClip>("OstavEngine.AudioClip", LuaOpen<kEngine, kAudioClip, RegisterAudioClip>);
  r.Preload<engine::AssetBundle>("OstavEngine.AssetBundle", LuaOpen<kEngine, kAssetBundle, RegisterAssetBundle>);
  r.Preload<engine::AsyncOperation>("OstavEngine.AsyncOperation",
                                    LuaOpen<kEngine, kAsyncOperation, RegisterAsyncOperation>);
  r.Preload<engine::SleepTimeout>("OstavEngine.SleepTimeout", LuaOpen<kEngine, kSleepTimeout, RegisterSleepTimeout>);
  r.Preload<Net::DISCONNECT_ACTION>("Net.DISCONNECT_ACTION",
                                    LuaOpen<kNet, kDisconnectAction, RegisterDisconnectAction>);
  r.Preload<Varlin::Utils::Sdk::Ostav::PlatformType>("Varlin.Utils.Sdk.Ostav.PlatformType",
                                                     LuaOpen<kSdk, kPlatformType, RegisterPlatformType>);
  r.Preload<engine::ScreenOrientation>("OstavEngine.ScreenOrientation",
                                       LuaOpen<kEngine, kScreenOrientation, RegisterScreenOrientation>);
  r.Preload<engine::RuntimePlatform>("OstavEngine.RuntimePlatform",
                                     LuaOpen<kEngine, kRuntimePlatform, RegisterRuntimePlatform>);
  r.Preload<Varlin::Utils::Sdk::Ostav::TalkingAd_CustomeEvent>(
      "Varlin.Utils.Sdk.Ostav.TalkingAd_CustomeEvent",
      LuaOpen<kSdk, kTalkingAdCustomeEvent, RegisterTalkingAdCustomeEvent>);
  r.Preload<Varlin::Utils::Sdk::Ostav::PlatformAction>("Varlin.Utils.Sdk.Ostav.PlatformAction",
                                                       LuaOpen<kSdk, kPlatformAction, RegisterPlatformAction>);
  r.Preload<Net::CONNECTION_STATE>("Net.CONNECTION_STATE", LuaOpen<kNet, kConnectionState, RegisterConnectionState>);
  r.Preload<CS::LOCAL_RES_TYPE>("CS.LOCAL_RES_TYPE", LuaOpen<kCS, kLocalResType, RegisterLocalResType>);
  r.Preload<DynamicUpdateInfo>("DynamicDownload.DynamicUpdateInfo",
                               LuaOpen<kDynamicDownload, kDynamicUpdateInfo, RegisterDynamicUpdateInfo>);
  r.Preload<TemplatePlugins::AudioMgr::AudioManager>("TemplatePlugins.AudioMgr.AudioManager",
                                                     LuaOpen<kAudioMgr, kAudioManager, RegisterAudioManager>);
  r.Preload<TemplatePlugins::Utility::LocalTag>("TemplatePlugins.Utility.LocalTag",
                                                LuaOpen<kUtility, kLocalTag, RegisterLocalTag>);
  r.Preload<Varlin::Utils::Sdk::Ostav::SDKUtilCenter>("Varlin.Utils.Sdk.Ostav.SDKUtilCenter",
                                                      LuaOpen<kSdk, kSDKUtilCenter, RegisterSDKUtilCenter>);
  r.Preload<TemplatePlugins::AudioMgr::AudioPlay>("TemplatePlugins.AudioMgr.AudioPlay",
                                                  LuaOpen<kAudioMgr, kAudioPlay, RegisterAudioPlay>);
  r.Preload<CS::DeviceInterface>("CS.DeviceInterface", LuaOpen<kCS, kDeviceInterface, RegisterDeviceInterface>);
  r.Preload<CS::WebViewUi>("CS.WebViewUi", LuaOpen<kCS, kWebViewUi, RegisterWebViewUi>);
  r.Preload<engine::MemoryStream>("Std.IO.MemoryStream", LuaOpen<kIO, kMemoryStream, RegisterMemoryStream>);
  r.Preload<engine::BinaryReader>("Std.IO.BinaryReader", LuaOpen<kIO, kBinaryReader, RegisterBinaryReader>);
}

}  // namespace binder
