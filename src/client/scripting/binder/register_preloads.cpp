// The 85 lazily bound types, in the registry's order: one opener each, registered under the type's dotted
// name; the class table is built when a script first requires the name or the native side first hands the
// scripts such a value. Entries of types the system does not have yet are marked where they belong.

#include <lua.hpp>

#include "client/net/net_enums.h"
#include "client/platform/device/device_interface.h"
#include "client/platform/sdk/sdk_util_center.h"
#include "client/platform/webview/web_view_ui.h"
#include "client/resources/manager/local_res_type.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/binder/register_effects.h"
#include "client/scripting/binder/register_fishing.h"
#include "client/scripting/binder/register_flipbooks.h"
#include "client/core/scheduler/component_utilities.h"
#include "client/ui/sound/audio_manager.h"
#include "client/ui/sound/audio_play.h"
#include "client/update/controller/dynamic_update_info.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/app/screen.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/material.h"
#include "engine/assets/shader.h"
#include "engine/assets/texture.h"
#include "engine/audio/audio_source.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/core/async_operation.h"
#include "engine/core/scene_object.h"
#include "engine/core/tracked_reference.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/io/file_system.h"
#include "engine/io/stream.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/text/regex.h"
#include "engine/web/web_request.h"
#include "luabind/registrar.h"
#include "widgets/core/pivot.h"
#include "widgets/input/event_camera.h"
#include "widgets/sprites/basic_sprite.h"
#include "widgets/text/label.h"
#include "widgets/tweens/easing.h"
#include "widgets/tweens/tweener.h"

namespace binder {

namespace {

// The names are arrays and not literals because LuaOpen takes them as template arguments, and C++
// does not accept a string literal there, whereas a constexpr array with static storage is
// allowed. Each constant holds the part of a dotted name before the last dot, and one constant
// serves every type below that path.
constexpr char kOstavEnginePath[] = "OstavEngine";
constexpr char kGlivTweenerPath[] = "GlivTweener";
// A path need not be a C++ namespace. Here it is a widget's script name acting as the parent of an
// enum, so that scripts write GlivWidget.Pivot although the C++ type is widgets::Pivot.
constexpr char kGlivWidgetPath[] = "GlivWidget";
constexpr char kNetPath[] = "Net";
constexpr char kVarlinUtilsSdkOstavPath[] = "Varlin.Utils.Sdk.Ostav";
constexpr char kCSPath[] = "CS";
constexpr char kGlivTextPath[] = "GlivText";
constexpr char kStdIOPath[] = "Std.IO";
constexpr char kDynamicDownloadPath[] = "DynamicDownload";
// A path may have several levels: this one has three, and with the name "Regex" it gives
// "Std.Text.RegularExpressions.Regex". The split is at the last dot, so the type's own name must
// not be included here.
constexpr char kStdTextRegularExpressionsPath[] = "Std.Text.RegularExpressions";
constexpr char kGlivBasicSpritePath[] = "GlivBasicSprite";
constexpr char kTemplatePluginsAudioMgrPath[] = "TemplatePlugins.AudioMgr";
constexpr char kTemplatePluginsUtilityPath[] = "TemplatePlugins.Utility";
constexpr char kGlivCameraPath[] = "GlivCamera";
constexpr char kGlivLabelPath[] = "GlivLabel";

// The second group holds the last segment of each dotted name, sorted in byte order, which is why
// capitals such as kCONNECTION_STATE come before kCamera. The order has no effect on registration;
// it only makes an entry easy to find.
constexpr char kAlignment[] = "Alignment";
constexpr char kAnimation[] = "Animation";
constexpr char kAnimationBlendMode[] = "AnimationBlendMode";
constexpr char kAnimationClip[] = "AnimationClip";
constexpr char kAnimationState[] = "AnimationState";
constexpr char kAnimator[] = "Animator";
constexpr char kAssetBundle[] = "AssetBundle";
constexpr char kAsyncOperation[] = "AsyncOperation";
constexpr char kAudioClip[] = "AudioClip";
constexpr char kAudioManager[] = "AudioManager";
constexpr char kAudioPlay[] = "AudioPlay";
constexpr char kAudioSource[] = "AudioSource";
constexpr char kBinaryReader[] = "BinaryReader";
constexpr char kBinaryWriter[] = "BinaryWriter";
constexpr char kBoxCollider[] = "BoxCollider";
constexpr char kCONNECTION_STATE[] = "CONNECTION_STATE";
constexpr char kCamera[] = "Camera";
constexpr char kCameraClearFlags[] = "CameraClearFlags";
constexpr char kCollider[] = "Collider";
constexpr char kDISCONNECT_ACTION[] = "DISCONNECT_ACTION";
constexpr char kDeviceInterface[] = "DeviceInterface";
constexpr char kDynamicUpdateInfo[] = "DynamicUpdateInfo";
constexpr char kFileInfo[] = "FileInfo";
constexpr char kFlip[] = "Flip";
// This is the name scripts use, while the C++ type is engine::SceneObject. The constants follow
// the script side, so searching for the C++ class name will not lead here.
constexpr char kGameObject[] = "GameObject";
constexpr char kKeyCode[] = "KeyCode";
constexpr char kLOCAL_RES_TYPE[] = "LOCAL_RES_TYPE";
constexpr char kLight[] = "Light";
constexpr char kLightType[] = "LightType";
constexpr char kLineRenderer[] = "LineRenderer";
constexpr char kLocalTag[] = "LocalTag";
constexpr char kMaterial[] = "Material";
constexpr char kMemoryStream[] = "MemoryStream";
constexpr char kMeshRenderer[] = "MeshRenderer";
// Very general names such as Method, Style, Flip or Space are unambiguous only together with their
// path. A second type with the same last segment could share the constant under another path.
constexpr char kMethod[] = "Method";
constexpr char kMouseOrTouch[] = "MouseOrTouch";
constexpr char kNetworkReachability[] = "NetworkReachability";
constexpr char kOverflow[] = "Overflow";
constexpr char kParticleSystem[] = "ParticleSystem";
constexpr char kPivot[] = "Pivot";
constexpr char kPlatformAction[] = "PlatformAction";
constexpr char kPlatformType[] = "PlatformType";
constexpr char kPlayMode[] = "PlayMode";
constexpr char kQueueMode[] = "QueueMode";
constexpr char kRegex[] = "Regex";
constexpr char kRenderTexture[] = "RenderTexture";
constexpr char kRenderer[] = "Renderer";
constexpr char kRigidbody[] = "Rigidbody";
constexpr char kRuntimePlatform[] = "RuntimePlatform";
constexpr char kSDKUtilCenter[] = "SDKUtilCenter";
constexpr char kScreenOrientation[] = "ScreenOrientation";
constexpr char kShader[] = "Shader";
constexpr char kSkinnedMeshRenderer[] = "SkinnedMeshRenderer";
constexpr char kSleepTimeout[] = "SleepTimeout";
constexpr char kSpace[] = "Space";
constexpr char kSpriteRenderer[] = "SpriteRenderer";
constexpr char kStyle[] = "Style";
constexpr char kTalkingAd_CustomeEvent[] = "TalkingAd_CustomeEvent";
constexpr char kTexture[] = "Texture";
constexpr char kTexture2D[] = "Texture2D";
constexpr char kTextureFormat[] = "TextureFormat";
constexpr char kTrackedReference[] = "TrackedReference";
constexpr char kTrailRenderer[] = "TrailRenderer";
constexpr char kTransform[] = "Transform";
constexpr char kWebRequest[] = "WebRequest";
constexpr char kWebViewUi[] = "WebViewUi";
constexpr char kWrapMode[] = "WrapMode";

}  // namespace

// Only records openers; none of the Register functions passed here runs during this call. As a
// result, a wrong binding shows up when a script first needs that type and not at startup, so a
// changed entry should be tested by actually requiring its name.
void AddPreloads(luabind::Registrar& r) {
  // The pattern for the direct entries: the C++ type lets native values find their class, the
  // string is the key a script requires, and LuaOpen carries path, name and Register function.
  // Here "OstavEngine" and "MeshRenderer" joined by a dot equal the key. The compiler does not
  // compare them, so a mismatch builds cleanly and leaves the key and the opened path disagreeing.
  r.Preload<engine::MeshRenderer>("OstavEngine.MeshRenderer", LuaOpen<kOstavEnginePath, kMeshRenderer, RegisterMeshRenderer>);
  r.Preload<engine::Transform>("OstavEngine.Transform", LuaOpen<kOstavEnginePath, kTransform, RegisterTransform>);
  // The C++ and script names differ here: a native engine::SceneObject reaches scripts as
  // OstavEngine.GameObject. The template argument handles the native side and the string the
  // script side, so either can be renamed without the other.
  r.Preload<engine::SceneObject>("OstavEngine.GameObject", LuaOpen<kOstavEnginePath, kGameObject, RegisterGameObject>);
  r.Preload<engine::Material>("OstavEngine.Material", LuaOpen<kOstavEnginePath, kMaterial, RegisterMaterial>);
  r.Preload<engine::BoxCollider>("OstavEngine.BoxCollider", LuaOpen<kOstavEnginePath, kBoxCollider, RegisterBoxCollider>);
  r.Preload<engine::Animation>("OstavEngine.Animation", LuaOpen<kOstavEnginePath, kAnimation, RegisterAnimation>);
  r.Preload<engine::AnimationClip>("OstavEngine.AnimationClip", LuaOpen<kOstavEnginePath, kAnimationClip, RegisterAnimationClip>);
  r.Preload<engine::AnimationState>("OstavEngine.AnimationState", LuaOpen<kOstavEnginePath, kAnimationState, RegisterAnimationState>);
  r.Preload<engine::RenderTexture>("OstavEngine.RenderTexture", LuaOpen<kOstavEnginePath, kRenderTexture, RegisterRenderTexture>);
  r.Preload<engine::Rigidbody>("OstavEngine.Rigidbody", LuaOpen<kOstavEnginePath, kRigidbody, RegisterRigidbody>);
  r.Preload<engine::Animator>("OstavEngine.Animator", LuaOpen<kOstavEnginePath, kAnimator, RegisterAnimator>);
  // Enums go through the same Preload call as classes. What differs is the Register function
  // behind the opener, which fills a table of named values instead of methods. OstavInput.GetKey
  // takes this type, so scripts need this table to name a key by code.
  r.Preload<engine::KeyCode>("OstavEngine.KeyCode", LuaOpen<kOstavEnginePath, kKeyCode, RegisterKeyCode>);
  r.Preload<engine::SkinnedMeshRenderer>("OstavEngine.SkinnedMeshRenderer", LuaOpen<kOstavEnginePath, kSkinnedMeshRenderer, RegisterSkinnedMeshRenderer>);
  r.Preload<engine::Space>("OstavEngine.Space", LuaOpen<kOstavEnginePath, kSpace, RegisterSpace>);
  r.Preload<engine::SpriteRenderer>("OstavEngine.SpriteRenderer", LuaOpen<kOstavEnginePath, kSpriteRenderer, RegisterSpriteRenderer>);
  r.Preload<engine::Light>("OstavEngine.Light", LuaOpen<kOstavEnginePath, kLight, RegisterLight>);
  r.Preload<engine::Camera>("OstavEngine.Camera", LuaOpen<kOstavEnginePath, kCamera, RegisterCamera>);
  r.Preload<engine::AudioSource>("OstavEngine.AudioSource", LuaOpen<kOstavEnginePath, kAudioSource, RegisterAudioSource>);
  r.Preload<engine::LineRenderer>("OstavEngine.LineRenderer", LuaOpen<kOstavEnginePath, kLineRenderer, RegisterLineRenderer>);
  r.Preload<engine::TrailRenderer>("OstavEngine.TrailRenderer", LuaOpen<kOstavEnginePath, kTrailRenderer, RegisterTrailRenderer>);
  r.Preload<engine::TrackedReference>("OstavEngine.TrackedReference", LuaOpen<kOstavEnginePath, kTrackedReference, RegisterTrackedReference>);
  r.Preload<engine::Collider>("OstavEngine.Collider", LuaOpen<kOstavEnginePath, kCollider, RegisterCollider>);
  r.Preload<engine::Texture>("OstavEngine.Texture", LuaOpen<kOstavEnginePath, kTexture, RegisterTexture>);
  r.Preload<engine::Texture2D>("OstavEngine.Texture2D", LuaOpen<kOstavEnginePath, kTexture2D, RegisterTexture2D>);
  r.Preload<engine::Shader>("OstavEngine.Shader", LuaOpen<kOstavEnginePath, kShader, RegisterShader>);
  r.Preload<engine::Renderer>("OstavEngine.Renderer", LuaOpen<kOstavEnginePath, kRenderer, RegisterRenderer>);
  r.Preload<engine::WebRequest>("OstavEngine.WebRequest", LuaOpen<kOstavEnginePath, kWebRequest, RegisterWebRequest>);
  // The Register function is called RegisterClearFlags, without the Camera prefix. Its C++ name
  // has no influence on the script name, which is set by the key and the constants, so look at
  // those and not at the function when tracing a type.
  r.Preload<engine::CameraClearFlags>("OstavEngine.CameraClearFlags", LuaOpen<kOstavEnginePath, kCameraClearFlags, RegisterClearFlags>);
  r.Preload<engine::AudioClip>("OstavEngine.AudioClip", LuaOpen<kOstavEnginePath, kAudioClip, RegisterAudioClip>);
  r.Preload<engine::AssetBundle>("OstavEngine.AssetBundle", LuaOpen<kOstavEnginePath, kAssetBundle, RegisterAssetBundle>);
  r.Preload<engine::ParticleSystem>("OstavEngine.ParticleSystem", LuaOpen<kOstavEnginePath, kParticleSystem, RegisterParticleSystem>);
  // Some types are added by their own function, which receives the same registrar. It is called at
  // this point so that its entry keeps its place in the sequence; gathering such calls at the end
  // would change the registration order.
  AddSpriteRendererAnimaPreload(r);
  r.Preload<engine::AsyncOperation>("OstavEngine.AsyncOperation", LuaOpen<kOstavEnginePath, kAsyncOperation, RegisterAsyncOperation>);
  r.Preload<engine::LightType>("OstavEngine.LightType", LuaOpen<kOstavEnginePath, kLightType, RegisterLightType>);
  r.Preload<engine::SleepTimeout>("OstavEngine.SleepTimeout", LuaOpen<kOstavEnginePath, kSleepTimeout, RegisterSleepTimeout>);
  // Three different names meet here: the C++ type is widgets::EaseMethod, the script name is
  // GlivTweener.Method and the function is RegisterMethod. The enum is not nested in the tweener
  // in C++, although scripts see it that way.
  r.Preload<widgets::EaseMethod>("GlivTweener.Method", LuaOpen<kGlivTweenerPath, kMethod, RegisterMethod>);
  // In contrast to the entry above, this enum is nested in its C++ class as well, so
  // widgets::Tweener::Style and GlivTweener.Style have the same structure.
  r.Preload<widgets::Tweener::Style>("GlivTweener.Style", LuaOpen<kGlivTweenerPath, kStyle, RegisterStyle>);
  r.Preload<widgets::Pivot>("GlivWidget.Pivot", LuaOpen<kGlivWidgetPath, kPivot, RegisterPivot>);
  r.Preload<Net::DISCONNECT_ACTION>("Net.DISCONNECT_ACTION", LuaOpen<kNetPath, kDISCONNECT_ACTION, RegisterDisconnectAction>);
  // The dotted key mirrors the C++ namespace path exactly, with dots for the double colons. The
  // opener leads to RegisterPlatformType, and since that table has close to a hundred rows,
  // building it on demand spares scripts that never use it the cost.
  r.Preload<Varlin::Utils::Sdk::Ostav::PlatformType>("Varlin.Utils.Sdk.Ostav.PlatformType", LuaOpen<kVarlinUtilsSdkOstavPath, kPlatformType, RegisterPlatformType>);
  // Another shortened function name: RegisterBlendMode fills the table that scripts know as
  // AnimationBlendMode.
  r.Preload<engine::AnimationBlendMode>("OstavEngine.AnimationBlendMode", LuaOpen<kOstavEnginePath, kAnimationBlendMode, RegisterBlendMode>);
  r.Preload<engine::QueueMode>("OstavEngine.QueueMode", LuaOpen<kOstavEnginePath, kQueueMode, RegisterQueueMode>);
  r.Preload<engine::PlayMode>("OstavEngine.PlayMode", LuaOpen<kOstavEnginePath, kPlayMode, RegisterPlayMode>);
  r.Preload<engine::WrapMode>("OstavEngine.WrapMode", LuaOpen<kOstavEnginePath, kWrapMode, RegisterWrapMode>);
  r.Preload<engine::ScreenOrientation>("OstavEngine.ScreenOrientation", LuaOpen<kOstavEnginePath, kScreenOrientation, RegisterScreenOrientation>);
  r.Preload<engine::RuntimePlatform>("OstavEngine.RuntimePlatform", LuaOpen<kOstavEnginePath, kRuntimePlatform, RegisterRuntimePlatform>);
  // The two remaining SDK enums share the path constant with PlatformType, so all three land in
  // the same parent table. Changing kVarlinUtilsSdkOstavPath moves them and SDKUtilCenter
  // together, and the literal keys in these entries would have to follow.
  r.Preload<Varlin::Utils::Sdk::Ostav::TalkingAd_CustomeEvent>("Varlin.Utils.Sdk.Ostav.TalkingAd_CustomeEvent", LuaOpen<kVarlinUtilsSdkOstavPath, kTalkingAd_CustomeEvent, RegisterTalkingAdCustomeEvent>);
  r.Preload<Varlin::Utils::Sdk::Ostav::PlatformAction>("Varlin.Utils.Sdk.Ostav.PlatformAction", LuaOpen<kVarlinUtilsSdkOstavPath, kPlatformAction, RegisterPlatformAction>);
  r.Preload<CS::LOCAL_RES_TYPE>("CS.LOCAL_RES_TYPE", LuaOpen<kCSPath, kLOCAL_RES_TYPE, RegisterLocalResType>);
  r.Preload<engine::NetworkReachability>("OstavEngine.NetworkReachability", LuaOpen<kOstavEnginePath, kNetworkReachability, RegisterNetworkReachability>);
  r.Preload<Net::CONNECTION_STATE>("Net.CONNECTION_STATE", LuaOpen<kNetPath, kCONNECTION_STATE, RegisterConnectionState>);
  // Alignment is nested in widgets::Label in C++, just like Overflow further down, yet scripts
  // find it under GlivText and Overflow under GlivLabel. The two paths are not interchangeable.
  r.Preload<widgets::Label::Alignment>("GlivText.Alignment", LuaOpen<kGlivTextPath, kAlignment, RegisterAlignment>);
  // This and the three entries after it place engine classes under "Std.IO", so scripts see a
  // standard-library style path while the implementations live in the engine namespace.
  r.Preload<engine::MemoryStream>("Std.IO.MemoryStream", LuaOpen<kStdIOPath, kMemoryStream, RegisterMemoryStream>);
  r.Preload<engine::BinaryReader>("Std.IO.BinaryReader", LuaOpen<kStdIOPath, kBinaryReader, RegisterBinaryReader>);
  r.Preload<engine::BinaryWriter>("Std.IO.BinaryWriter", LuaOpen<kStdIOPath, kBinaryWriter, RegisterBinaryWriter>);
  r.Preload<engine::FileInfo>("Std.IO.FileInfo", LuaOpen<kStdIOPath, kFileInfo, RegisterFileInfo>);
  r.Preload<DynamicUpdateInfo>("DynamicDownload.DynamicUpdateInfo", LuaOpen<kDynamicDownloadPath, kDynamicUpdateInfo, RegisterDynamicUpdateInfo>);
  // The longest path in use. The key has four segments, of which the first three come from the
  // path constant and the last from kRegex.
  r.Preload<engine::Regex>("Std.Text.RegularExpressions.Regex", LuaOpen<kStdTextRegularExpressionsPath, kRegex, RegisterRegex>);
  r.Preload<widgets::BasicSprite::Flip>("GlivBasicSprite.Flip", LuaOpen<kGlivBasicSpritePath, kFlip, RegisterFlip>);
  r.Preload<TemplatePlugins::AudioMgr::AudioManager>("TemplatePlugins.AudioMgr.AudioManager", LuaOpen<kTemplatePluginsAudioMgrPath, kAudioManager, RegisterAudioManager>);
  r.Preload<TemplatePlugins::Utility::LocalTag>("TemplatePlugins.Utility.LocalTag", LuaOpen<kTemplatePluginsUtilityPath, kLocalTag, RegisterLocalTag>);
  // Adds the curve type and then the keyframe type through their own functions. Nothing is opened
  // yet, so a curve binding that refers to keyframes does not depend on this order.
  AddAnimationCurvePreload(r);
  AddKeyframePreload(r);
  r.Preload<widgets::MouseOrTouch>("GlivCamera.MouseOrTouch", LuaOpen<kGlivCameraPath, kMouseOrTouch, RegisterMouseOrTouch>);
  r.Preload<engine::TextureFormat>("OstavEngine.TextureFormat", LuaOpen<kOstavEnginePath, kTextureFormat, RegisterTextureFormat>);
  // This entry binds the full class under a name that may already be in use as a plain module for
  // EventResultListener. Its opener runs RegisterSDKUtilCenter, which registers that factory
  // again, so scripts holding to the dotted name find it in either state.
  r.Preload<Varlin::Utils::Sdk::Ostav::SDKUtilCenter>("Varlin.Utils.Sdk.Ostav.SDKUtilCenter", LuaOpen<kVarlinUtilsSdkOstavPath, kSDKUtilCenter, RegisterSDKUtilCenter>);
  // Begins a run of five types that are added through their own functions. Their keys and C++
  // types are set inside those functions, so a search of this function for a dotted name will not
  // find them.
  AddFishPreload(r);
  AddGlivTrackSceneObjPreload(r);
  AddBGCameraPreload(r);
  AddFlyObjectPreload(r);
  AddSyncRendererQueuePreload(r);
  r.Preload<TemplatePlugins::AudioMgr::AudioPlay>("TemplatePlugins.AudioMgr.AudioPlay", LuaOpen<kTemplatePluginsAudioMgrPath, kAudioPlay, RegisterAudioPlay>);
  // Leads to RegisterDeviceInterface. Scripts that never touch device services never cause that
  // class table to be built.
  r.Preload<CS::DeviceInterface>("CS.DeviceInterface", LuaOpen<kCSPath, kDeviceInterface, RegisterDeviceInterface>);
  AddFrameLerpAlphaPreload(r);
  AddFrameLerpPositionPreload(r);
  AddFrameLerpScalePreload(r);
  AddFrameLerpTweenerPreload(r);
  // The panel can reach scripts in two ways, by requiring "CS.WebViewUi" or by being handed over
  // from native code. The template argument covers the second case, where no script has mentioned
  // the name before the value arrives.
  r.Preload<CS::WebViewUi>("CS.WebViewUi", LuaOpen<kCSPath, kWebViewUi, RegisterWebViewUi>);
  AddBackGroundColorChangePreload(r);
  AddGlivFollowSceneObjPreload(r);
  AddIconMoveHandlerPreload(r);
  AddMoveEffectPreload(r);
  // The counterpart of GlivText.Alignment above: the same C++ class, widgets::Label, is the owner,
  // but the script parent is GlivLabel.
  r.Preload<widgets::Label::Overflow>("GlivLabel.Overflow", LuaOpen<kGlivLabelPath, kOverflow, RegisterOverflow>);
  AddCameraGrabTexturePreload(r);
  // New types can be appended after this call without disturbing the order of existing entries. A
  // direct entry also needs a name constant, and a path constant if its parent is not listed yet.
  AddLuaPhysicsBehaviourPreload(r);
}

}  // namespace binder
