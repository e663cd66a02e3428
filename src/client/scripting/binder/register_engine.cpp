// The engine's types as the scripts see them (module "OstavEngine"). The static libraries read the
// current world's services at call time, so a script never holds a service of a world that is gone.

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/scripting/binder/lua_binder.h"
#include "engine/app/application.h"
#include "engine/app/screen.h"
#include "engine/app/handheld.h"
#include "engine/app/system_info.h"
#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/assets/shader.h"
#include "engine/assets/texture.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/web/web_request.h"
#include "engine/prefs/preference_store.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

using engine::World;

// Stateless free functions stand between the scripts and the engine, and the Register routines
// hand them to the registrar as template arguments. Those behind static members go through the
// five short accessors here or straight to the current world, while those behind methods take the
// bound object as their first parameter. RegisterEngine binds a whole group in one call, and each
// later Register routine binds a single type. Each Begin call on the registrar is closed by its
// End before the next one opens, an order that new entries have to keep.
engine::Application& App() { return World::Current().application(); }
engine::Screen& Scr() { return World::Current().screen(); }
engine::SystemInfo& Sys() { return World::Current().systemInfo(); }
engine::PreferenceStore& Prefs() { return World::Current().prefs(); }
// The frame clock is handed out const, so the time setters below cannot write through it and call
// the world instead.
const engine::FrameTime& Clock() { return World::Current().time(); }

// --- Application
engine::RuntimePlatform AppPlatform() { return App().platform(); }
bool AppIsMobilePlatform() { return App().isMobilePlatform(); }
bool AppIsEditor() { return App().isEditor(); }
std::string AppPersistentDataPath() { return App().persistentDataPath(); }
std::string AppTemporaryCachePath() { return App().temporaryCachePath(); }
std::string AppStreamingAssetsPath() { return App().streamingAssetsPath(); }
std::string AppDataPath() { return App().dataPath(); }
std::string AppVersion() { return App().version(); }
int32_t AppTargetFrameRate() { return App().targetFrameRate(); }
void AppSetTargetFrameRate(int32_t rate) { App().set_targetFrameRate(rate); }
engine::BackgroundLoadingPriority AppLoadingPriority() { return App().backgroundLoadingPriority(); }
void AppSetLoadingPriority(engine::BackgroundLoadingPriority p) { App().set_backgroundLoadingPriority(p); }
bool AppRunInBackground() { return App().runInBackground(); }
void AppSetRunInBackground(bool run) { App().set_runInBackground(run); }
bool AppIsFocused() { return App().isFocused(); }
// Quitting is asked of the world, unlike its neighbours, which go to the application service.
void AppQuit() { World::Current().Quit(); }
void AppOpenURL(const std::string& url) { App().OpenURL(url); }
engine::NetworkReachability AppReachability() { return App().internetReachability(); }
// The low-memory warning's listeners are the application's; a listener made by a script stops with its state.
double AppAddLowMemoryCallback(std::function<void()> callback) {
  // The listener id travels to Lua as a double, which holds whole numbers exactly up to 2^53
  // (9007199254740992). Ids below that come back unchanged in the removal call.
  return static_cast<double>(App().AddLowMemoryListener(std::move(callback)));
}
// Expects an id that AddLowMemoryCallback returned. The cast drops any fraction, so 3.7 would
// remove listener 3.
void AppRemoveLowMemoryCallback(double id) { App().RemoveLowMemoryListener(static_cast<uint64_t>(id)); }
// This platform has no advertising identifier: the request is refused and the call-back never runs.
bool AppRequestAdvertisingIdentifier(std::function<void(std::string, bool, std::string)>) { return false; }

// --- Physics
bool PhysicsRaycast(engine::Vector3 origin, engine::Vector3 direction, float maxDistance, int32_t layerMask) {
  // The direction may have any length; it is brought to length 1 so that maxDistance is a true
  // distance along the ray. For (3, 0, 4) the dot product is 25 and the length 5, so the ray runs
  // along (0.6, 0, 0.8).
  const float length = std::sqrt(engine::Vector3::Dot(direction, direction));
  // Written as a negated test so that a NaN length is turned away as well as zero: both give false
  // here, before the division below.
  if (!(length > 0)) return false;
  // Only whether something was hit reaches the script; the details of the hit are dropped.
  return engine::Physics::Raycast({origin, direction * (1 / length)}, maxDistance, layerMask).has_value();
}

// --- Image conversion
std::vector<uint8_t> ImageEncodeToPNG(const std::shared_ptr<engine::Texture2D>& texture) {
  // A nil texture is reported as an exception rather than a false or empty result, and before the
  // pointer is used.
  if (!texture) throw std::invalid_argument("no texture to encode");
  return texture->EncodeToPNG();
}
bool ImageLoadImage(const std::shared_ptr<engine::Texture2D>& texture, const std::vector<uint8_t>& bytes) {
  // The throw keeps a missing texture apart from a failed load, which comes back as the bool of
  // LoadImage.
  if (!texture) throw std::invalid_argument("no texture to load into");
  return texture->LoadImage(bytes);
}
std::shared_ptr<engine::Object> ResourcesLoad(const std::string& path) { return engine::Resources::Load(path); }

// --- Time
float TimeDelta() { return Clock().deltaTime; }
float TimeUnscaledDelta() { return Clock().unscaledDeltaTime; }
float TimeFixedDelta() { return Clock().fixedDeltaTime; }
// Goes to the world because Clock() is const; the maximum delta and the time scale are set the
// same way.
void TimeSetFixedDelta(float seconds) { World::Current().set_fixedDeltaTime(seconds); }
float TimeMaximumDelta() { return Clock().maximumDeltaTime; }
void TimeSetMaximumDelta(float seconds) { World::Current().set_maximumDeltaTime(seconds); }
float TimeScale() { return Clock().timeScale; }
void TimeSetScale(float scale) { World::Current().set_timeScale(scale); }
// Running totals are returned as double and the per-frame steps as float. A float total would grow
// coarse: from 131072 seconds, about a day and a half, neighbouring float values lie 1/64 second
// apart, about the length of a frame at 60 per second.
double TimeTime() { return Clock().time; }
double TimeUnscaledTime() { return Clock().unscaledTime; }
double TimeFixedTime() { return Clock().fixedTime; }
// Asked of the world itself, not read from the FrameTime that the other getters use.
double TimeRealtimeSinceStartup() { return World::Current().realtimeSinceStartup(); }
int32_t TimeFrameCount() { return Clock().frameCount; }

// --- Screen
int32_t ScreenWidth() { return Scr().width(); }
int32_t ScreenHeight() { return Scr().height(); }
float ScreenDpi() { return Scr().dpi(); }
engine::ScreenOrientation ScreenOrientationGet() { return Scr().orientation(); }
void ScreenOrientationSet(engine::ScreenOrientation o) { Scr().set_orientation(o); }
bool ScreenAutoPortrait() { return Scr().autorotateToPortrait(); }
void ScreenSetAutoPortrait(bool on) { Scr().set_autorotateToPortrait(on); }
bool ScreenAutoPortraitUpsideDown() { return Scr().autorotateToPortraitUpsideDown(); }
void ScreenSetAutoPortraitUpsideDown(bool on) { Scr().set_autorotateToPortraitUpsideDown(on); }
bool ScreenAutoLandscapeLeft() { return Scr().autorotateToLandscapeLeft(); }
void ScreenSetAutoLandscapeLeft(bool on) { Scr().set_autorotateToLandscapeLeft(on); }
bool ScreenAutoLandscapeRight() { return Scr().autorotateToLandscapeRight(); }
void ScreenSetAutoLandscapeRight(bool on) { Scr().set_autorotateToLandscapeRight(on); }
int32_t ScreenSleepTimeout() { return Scr().sleepTimeout(); }
void ScreenSetSleepTimeout(int32_t t) { Scr().set_sleepTimeout(t); }
bool ScreenFullScreen() { return Scr().fullScreen(); }
void ScreenSetFullScreen(bool on) { Scr().set_fullScreen(on); }

// --- System information
std::string SysDeviceId() { return Sys().deviceUniqueIdentifier(); }
std::string SysDeviceModel() { return Sys().deviceModel(); }
int32_t SysMemory() { return Sys().systemMemorySize(); }
int32_t SysGraphicsMemory() { return Sys().graphicsMemorySize(); }
std::string SysOperatingSystem() { return Sys().operatingSystem(); }

// --- Player preferences; the defaults are optional as in the store.
int32_t PrefsGetInt(const std::string& key) { return Prefs().GetInt(key); }
// A function pointer carries no default arguments, so the optional fallback needs a function of
// its own. This one and PrefsGetInt are both bound as "GetInt"; without a fallback the store's own
// default applies. The float and string getters are paired in the same way.
int32_t PrefsGetIntOr(const std::string& key, int32_t fallback) { return Prefs().GetInt(key, fallback); }
float PrefsGetFloat(const std::string& key) { return Prefs().GetFloat(key); }
float PrefsGetFloatOr(const std::string& key, float fallback) { return Prefs().GetFloat(key, fallback); }
std::string PrefsGetString(const std::string& key) { return Prefs().GetString(key); }
std::string PrefsGetStringOr(const std::string& key, const std::string& fallback) {
  return Prefs().GetString(key, fallback);
}
void PrefsSetInt(const std::string& key, int32_t value) { Prefs().SetInt(key, value); }
void PrefsSetFloat(const std::string& key, float value) { Prefs().SetFloat(key, value); }
void PrefsSetString(const std::string& key, const std::string& value) { Prefs().SetString(key, value); }
bool PrefsHasKey(const std::string& key) { return Prefs().HasKey(key); }
void PrefsDeleteKey(const std::string& key) { Prefs().DeleteKey(key); }
void PrefsDeleteAll() { Prefs().DeleteAll(); }
void PrefsSave() { Prefs().Save(); }

// Wrappers for members the DSL cannot take directly (overloads and defaulted parameters).
void WenkCancelInvoke(engine::WenkBehaviour* self) { self->CancelInvoke(); }
// Shares the script name "CancelInvoke" with the function above. This one passes a name on to the
// engine, and the other calls the form without arguments.
void WenkCancelInvokeNamed(engine::WenkBehaviour* self, const std::string& name) { self->CancelInvoke(name); }
bool WenkIsInvoking(engine::WenkBehaviour* self, const std::string& name) { return self->IsInvoking(name); }
void WenkInvoke(engine::WenkBehaviour* self, const std::string& name, float delay) { self->Invoke(name, delay); }
void WenkInvokeRepeating(engine::WenkBehaviour* self, const std::string& name, float delay, float repeat) {
  self->InvokeRepeating(name, delay, repeat);
}

}  // namespace

// The engine's object root is the binding layer's own (registered when the state starts).
void RegisterEngine(luabind::Registrar& r) {
  // The next three classes go base first: Behaviour names Component as its base, and WenkBehaviour
  // names Behaviour. Members such as gameObject and transform are therefore listed once, here.
  r.BeginClass<engine::Component, engine::Object>("Component")
      .ReadOnly<&engine::Component::gameObject>("gameObject")
      .ReadOnly<&engine::Component::transform>("transform")
      .EndClass();
  r.BeginClass<engine::Behaviour, engine::Component>("Behaviour")
      .Variable<&engine::Behaviour::enabled, &engine::Behaviour::set_enabled>("enabled")
      .ReadOnly<&engine::Behaviour::isActiveAndEnabled>("isActiveAndEnabled")
      .EndClass();
  // StopAllCoroutines is bound straight from the class, and the rest go through the Wenk wrappers,
  // whose first parameter is the object the script calls the method on. The two CancelInvoke
  // entries differ by one argument, the name.
  r.BeginClass<engine::WenkBehaviour, engine::Behaviour>("WenkBehaviour")
      .Function<&engine::WenkBehaviour::StopAllCoroutines>("StopAllCoroutines")
      .Function<&WenkInvoke>("Invoke")
      .Function<&WenkInvokeRepeating>("InvokeRepeating")
      .Function<&WenkCancelInvoke>("CancelInvoke")
      .Function<&WenkCancelInvokeNamed>("CancelInvoke")
      .Function<&WenkIsInvoking>("IsInvoking")
      .EndClass();

  // The functions given here take no object, so scripts use Application as a table of members and
  // never need an instance. An entry with a getter and a setter is writable, and one with a getter
  // alone is not.
  r.BeginStaticClass("Application")
      .ReadOnly<&AppPlatform>("platform")
      .ReadOnly<&AppIsMobilePlatform>("isMobilePlatform")
      .ReadOnly<&AppIsEditor>("isEditor")
      .ReadOnly<&AppPersistentDataPath>("persistentDataPath")
      .ReadOnly<&AppTemporaryCachePath>("temporaryCachePath")
      .ReadOnly<&AppStreamingAssetsPath>("streamingAssetsPath")
      .ReadOnly<&AppDataPath>("dataPath")
      .ReadOnly<&AppVersion>("version")
      .Variable<&AppTargetFrameRate, &AppSetTargetFrameRate>("targetFrameRate")
      .Variable<&AppLoadingPriority, &AppSetLoadingPriority>("backgroundLoadingPriority")
      .Variable<&AppRunInBackground, &AppSetRunInBackground>("runInBackground")
      .ReadOnly<&AppIsFocused>("isFocused")
      .ReadOnly<&AppReachability>("internetReachability")
      .Function<&AppQuit>("Quit")
      .Function<&AppOpenURL>("OpenURL")
      .Function<&AppAddLowMemoryCallback>("AddLowMemoryCallback")
      .Function<&AppRemoveLowMemoryCallback>("RemoveLowMemoryCallback")
      .Function<&AppRequestAdvertisingIdentifier>("RequestAdvertisingIdentifierAsync")
      .EndClass();

  r.BeginStaticClass("Physics").Function<&PhysicsRaycast>("Raycast").EndClass();

  // Only fixedDeltaTime, maximumDeltaTime and timeScale can be assigned. The totals, the current
  // steps and the frame count have no setter, so a script can influence them only through those
  // three.
  r.BeginStaticClass("Time")
      .ReadOnly<&TimeDelta>("deltaTime")
      .ReadOnly<&TimeUnscaledDelta>("unscaledDeltaTime")
      .Variable<&TimeFixedDelta, &TimeSetFixedDelta>("fixedDeltaTime")
      .Variable<&TimeMaximumDelta, &TimeSetMaximumDelta>("maximumDeltaTime")
      .Variable<&TimeScale, &TimeSetScale>("timeScale")
      .ReadOnly<&TimeTime>("time")
      .ReadOnly<&TimeUnscaledTime>("unscaledTime")
      .ReadOnly<&TimeFixedTime>("fixedTime")
      .ReadOnly<&TimeRealtimeSinceStartup>("realtimeSinceStartup")
      .ReadOnly<&TimeFrameCount>("frameCount")
      .EndClass();

  // Width, height and dpi are read-only; orientation, the four autorotation switches, the sleep
  // timeout and full screen each have a setter that passes the value on unchanged.
  r.BeginStaticClass("Screen")
      .ReadOnly<&ScreenWidth>("width")
      .ReadOnly<&ScreenHeight>("height")
      .ReadOnly<&ScreenDpi>("dpi")
      .Variable<&ScreenOrientationGet, &ScreenOrientationSet>("orientation")
      .Variable<&ScreenAutoPortrait, &ScreenSetAutoPortrait>("autorotateToPortrait")
      .Variable<&ScreenAutoPortraitUpsideDown, &ScreenSetAutoPortraitUpsideDown>("autorotateToPortraitUpsideDown")
      .Variable<&ScreenAutoLandscapeLeft, &ScreenSetAutoLandscapeLeft>("autorotateToLandscapeLeft")
      .Variable<&ScreenAutoLandscapeRight, &ScreenSetAutoLandscapeRight>("autorotateToLandscapeRight")
      .Variable<&ScreenSleepTimeout, &ScreenSetSleepTimeout>("sleepTimeout")
      .Variable<&ScreenFullScreen, &ScreenSetFullScreen>("fullScreen")
      .EndClass();

  r.BeginStaticClass("Resources").Function<&ResourcesLoad>("Load").EndClass();

  // Bound with BeginClass and the engine type, but its getters take no object: each reads the
  // current world's service, whichever way the script reached the class.
  r.BeginClass<engine::SystemInfo>("SystemInfo")
      .ReadOnly<&SysDeviceId>("deviceUniqueIdentifier")
      .ReadOnly<&SysDeviceModel>("deviceModel")
      .ReadOnly<&SysMemory>("systemMemorySize")
      .ReadOnly<&SysGraphicsMemory>("graphicsMemorySize")
      .ReadOnly<&SysOperatingSystem>("operatingSystem")
      .EndClass();

  // The same arrangement as SystemInfo, with functions that take no object. Each getter name is
  // entered twice, so GetInt("k") fits PrefsGetInt and GetInt("k", 5) fits PrefsGetIntOr, where 5
  // is the fallback.
  r.BeginClass<engine::PreferenceStore>("PlayerPrefs")
      .Function<&PrefsGetInt>("GetInt")
      .Function<&PrefsGetIntOr>("GetInt")
      .Function<&PrefsGetFloat>("GetFloat")
      .Function<&PrefsGetFloatOr>("GetFloat")
      .Function<&PrefsGetString>("GetString")
      .Function<&PrefsGetStringOr>("GetString")
      .Function<&PrefsSetInt>("SetInt")
      .Function<&PrefsSetFloat>("SetFloat")
      .Function<&PrefsSetString>("SetString")
      .Function<&PrefsHasKey>("HasKey")
      .Function<&PrefsDeleteKey>("DeleteKey")
      .Function<&PrefsDeleteAll>("DeleteAll")
      .Function<&PrefsSave>("Save")
      .EndClass();

  // No members of its own are bound. The entry makes the type known with Object as its base, so
  // what a script can do with a controller is what Object offers.
  r.BeginClass<engine::RuntimeAnimatorController, engine::Object>("AnimatorController").EndClass();
  r.BeginStaticClass("ImageConversion")
      .Function<&ImageEncodeToPNG>("EncodeToPNG")
      .Function<&ImageLoadImage>("LoadImage")
      .EndClass();
  r.BeginClass<engine::Handheld>("Handheld").Function<&engine::Handheld::Vibrate>("Vibrate").EndClass();
}

namespace {
// Transform::SetParent has a further parameter with a default, which a member pointer cannot
// carry. This wrapper makes the call with the parent alone, so the engine's default decides the
// rest.
void SetParentKeepWorld(engine::Transform* self, const std::shared_ptr<engine::Transform>& parent) {
  self->SetParent(parent);
}
std::shared_ptr<engine::Transform> TransformFind(engine::Transform* self, const std::string& path) {
  return self->Find(path);
}
}  // namespace

// Lazily bound engine types (their openers are in register_preloads.cpp).
void RegisterTransform(luabind::Registrar& r) {
  using engine::Transform;
  // The world-space eulerAngles and lossyScale have no setter here, so a script turns an object
  // through rotation or localEulerAngles and scales it through localScale. SetParent is entered
  // twice, with the short form through the wrapper. NilAt counts the parameters of the C++
  // function: the parent is the second one in the wrapper, after self, and the first in the
  // member, so NilAt<2> and NilAt<1> both let the parent be nil, which a script needs to detach an
  // object.
  r.BeginClass<Transform, engine::Component>("Transform")
      .Variable<&Transform::localPosition, &Transform::set_localPosition>("localPosition")
      .Variable<&Transform::localRotation, &Transform::set_localRotation>("localRotation")
      .Variable<&Transform::localScale, &Transform::set_localScale>("localScale")
      .Variable<&Transform::localEulerAngles, &Transform::set_localEulerAngles>("localEulerAngles")
      .Variable<&Transform::position, &Transform::set_position>("position")
      .Variable<&Transform::rotation, &Transform::set_rotation>("rotation")
      .ReadOnly<&Transform::lossyScale>("lossyScale")
      .ReadOnly<&Transform::eulerAngles>("eulerAngles")
      .ReadOnly<&Transform::parent>("parent")
      .ReadOnly<&Transform::childCount>("childCount")
      .ReadOnly<&Transform::root>("root")
      .Function<&Transform::TransformPoint>("TransformPoint")
      .Function<&Transform::InverseTransformPoint>("InverseTransformPoint")
      .Function<&SetParentKeepWorld, luabind::NilAt<2>>("SetParent")
      .Function<&Transform::SetParent, luabind::NilAt<1>>("SetParent")
      .Function<&Transform::GetChild>("GetChild")
      .Function<&TransformFind>("Find")
      .Function<&Transform::GetSiblingIndex>("GetSiblingIndex")
      .Function<&Transform::SetSiblingIndex>("SetSiblingIndex")
      .Function<&Transform::SetAsLastSibling>("SetAsLastSibling")
      .Function<&Transform::SetAsFirstSibling>("SetAsFirstSibling")
      .Function<&Transform::Translate>("Translate")
      .Function<&Transform::Rotate>("Rotate")
      .EndClass();
}

namespace {
// Components are looked up by type name in a string, and the result is typed as the Component
// base.
std::shared_ptr<engine::Component> GetComponentByName(engine::SceneObject* self, const std::string& typeName) {
  return self->GetComponent(typeName);
}
std::shared_ptr<engine::Component> AddComponentByName(engine::SceneObject* self, const std::string& typeName) {
  return self->AddComponent(typeName);
}
std::shared_ptr<engine::SceneObject> FindChild(engine::SceneObject* self, const std::string& path) {
  return self->FindChild(path);
}
}  // namespace

void RegisterGameObject(luabind::Registrar& r) {
  using engine::SceneObject;
  // Scripts know SceneObject by the name "GameObject". Both active flags are read-only, and a
  // script switches an object on or off through SetActive. GetComponent, AddComponent and
  // FindChild go through the wrappers above, whose self parameter is the object itself.
  r.BeginClass<SceneObject, engine::Object>("GameObject")
      .ReadOnly<&SceneObject::transform>("transform")
      .Variable<&SceneObject::layer, &SceneObject::set_layer>("layer")
      .Variable<&SceneObject::tag, &SceneObject::set_tag>("tag")
      .ReadOnly<&SceneObject::activeSelf>("activeSelf")
      .ReadOnly<&SceneObject::activeInHierarchy>("activeInHierarchy")
      .Function<&SceneObject::SetActive>("SetActive")
      .Function<&GetComponentByName>("GetComponent")
      .Function<&AddComponentByName>("AddComponent")
      .Function<&FindChild>("FindChild")
      .EndClass();
}

namespace {
bool BundleContains(engine::AssetBundle* self, const std::string& name) { return self->Contains(name); }
std::shared_ptr<std::vector<std::string>> BundleNames(engine::AssetBundle* self) {
  // The names are put into a vector of their own under shared ownership, so a list held by a
  // script stays valid after the bundle is unloaded.
  return std::make_shared<std::vector<std::string>>(self->GetAllAssetNames());
}
std::shared_ptr<engine::Object> BundleLoadAsset(engine::AssetBundle* self, const std::string& name) {
  return self->LoadAsset(name);
}
}  // namespace

void RegisterAssetBundle(luabind::Registrar& r) {
  using engine::AssetBundle;
  // Contains, GetAllAssetNames and LoadAsset go through wrappers, while Unload is the member
  // itself, so a change to its parameters changes what scripts have to pass.
  r.BeginClass<AssetBundle, engine::Object>("AssetBundle")
      .Function<&BundleContains>("Contains")
      .Function<&BundleNames>("GetAllAssetNames")
      .Function<&BundleLoadAsset>("LoadAsset")
      .Function<&AssetBundle::Unload>("Unload")
      .EndClass();
}

namespace {
// The call-back gets the operation; a failure in it is logged by whoever completes the operation.
void OperationOnCompleted(const std::shared_ptr<engine::AsyncOperation>& self,
                          std::function<void(std::shared_ptr<engine::AsyncOperation>)> callback) {
  // The operation stores the call-back, so capturing self strongly would make the operation own
  // itself through its own listener, and while that listener was stored it could not be freed. The
  // weak pointer breaks that cycle, and self is taken as a shared_ptr because a weak pointer
  // cannot be made from a raw one.
  std::weak_ptr<engine::AsyncOperation> weak = self;
  self->OnCompleted([weak, callback = std::move(callback)] {
    // If the operation is already gone the call-back is skipped. Otherwise op keeps it alive until
    // the call-back returns, even if the script drops its last reference inside it.
    if (auto op = weak.lock()) callback(op);
  });
}
}  // namespace

void RegisterAsyncOperation(luabind::Registrar& r) {
  using engine::AsyncOperation;
  // Has no base class. WebRequest below builds on this entry, so whatever is bound here also
  // serves web requests.
  r.BeginClass<AsyncOperation>("AsyncOperation")
      .ReadOnly<&AsyncOperation::isDone>("isDone")
      .ReadOnly<&AsyncOperation::progress>("progress")
      .Function<&OperationOnCompleted>("OnCompleted")
      .EndClass();
}

void RegisterRuntimePlatform(luabind::Registrar& r) {
  using P = engine::RuntimePlatform;
  // These are the values Application.platform yields. The numbers come from the C++ enum and are
  // not repeated here, so a platform added there stays without a name in Lua until it gets a line.
  r.BeginEnum<P>("RuntimePlatform")
      .EnumValue("OSXEditor", P::OSXEditor)
      .EnumValue("OSXPlayer", P::OSXPlayer)
      .EnumValue("WindowsPlayer", P::WindowsPlayer)
      .EnumValue("WindowsEditor", P::WindowsEditor)
      .EnumValue("IPhonePlayer", P::IPhonePlayer)
      .EnumValue("Android", P::Android)
      .EnumValue("LinuxPlayer", P::LinuxPlayer)
      .EnumValue("LinuxEditor", P::LinuxEditor)
      .EndEnum();
}

void RegisterScreenOrientation(luabind::Registrar& r) {
  using O = engine::ScreenOrientation;
  // The type of Screen.orientation in both directions: its getter returns it and its setter takes
  // it.
  r.BeginEnum<O>("ScreenOrientation")
      .EnumValue("Unknown", O::Unknown)
      .EnumValue("Portrait", O::Portrait)
      .EnumValue("PortraitUpsideDown", O::PortraitUpsideDown)
      .EnumValue("LandscapeLeft", O::LandscapeLeft)
      .EnumValue("LandscapeRight", O::LandscapeRight)
      .EnumValue("AutoRotation", O::AutoRotation)
      .EndEnum();
}

void RegisterSleepTimeout(luabind::Registrar& r) {
  // Constants of a static class and not an enum, because the setter behind Screen.sleepTimeout
  // takes an int32_t. A script can assign SleepTimeout.NeverSleep to it or a number of its own.
  r.BeginStaticClass("SleepTimeout")
      .Constant("NeverSleep", engine::SleepTimeout::NeverSleep)
      .Constant("SystemSetting", engine::SleepTimeout::SystemSetting)
      .EndClass();
}

namespace {
std::shared_ptr<engine::WebRequest> WebGet(const std::string& url) {
  auto request = engine::WebRequest::Get(url);
  // Sent before it is returned, so the script gets a request already under way and has no separate
  // send step. It attaches its OnCompleted listener afterwards.
  request->SendWebRequest();
  return request;
}
std::string WebText(const engine::WebRequest* w) { return w->text(); }
// Returned by value, so each read of bytes gives the script its own buffer. For a large download
// it pays to read it once and keep the result.
std::vector<uint8_t> WebBytes(const engine::WebRequest* w) { return w->data(); }
// HTTP status codes have three digits, so the narrowing to int32_t does not change them.
int32_t WebResponseCode(const engine::WebRequest* w) { return static_cast<int32_t>(w->responseCode()); }
}  // namespace

void RegisterWebRequest(luabind::Registrar& r) {
  using engine::WebRequest;
  // isDone, progress and OnCompleted come from the AsyncOperation base. The factory is WebGet, so
  // creating a WebRequest from a script takes a url and starts the transfer at once; text, bytes
  // and responseCode go through the small wrappers above.
  r.BeginClass<WebRequest, engine::AsyncOperation>("WebRequest")
      .Factory<&WebGet>()
      .ReadOnly<&WebRequest::url>("url")
      .ReadOnly<&WebRequest::error>("error")
      .ReadOnly<&WebText>("text")
      .ReadOnly<&WebBytes>("bytes")
      .ReadOnly<&WebResponseCode>("responseCode")
      .Function<&WebRequest::Abort>("Abort")
      .EndClass();
}

// An empty entry like AnimatorController: scripts can hold a shader and pass it on, with the
// members of Object only.
void RegisterShader(luabind::Registrar& r) { r.BeginClass<engine::Shader, engine::Object>("Shader").EndClass(); }

void RegisterKeyCode(luabind::Registrar& r) {
  using K = engine::KeyCode;
  // The enum stays open when this statement ends. The loops below add to it through r, and the
  // last line closes it, so no other class or enum may be begun in between.
  r.BeginEnum<K>("KeyCode").EnumValue("None", K::None).EnumValue("Return", K::Return).EnumValue("Escape", K::Escape)
      .EnumValue("Space", K::Space);
  // The position in the array is the digit, so the order must stay 0 to 9.
  static constexpr const char* kDigits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                            "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
  // Relies on the ten digit keys being consecutive in KeyCode from Alpha0 on. At i = 7 the name is
  // "Alpha7" and the value Alpha0 + 7.
  for (int i = 0; i < 10; ++i) r.EnumValue(kDigits[i], static_cast<K>(static_cast<int>(K::Alpha0) + i));
  for (char c = 'A'; c <= 'Z'; ++c) {
    // Counts on the letters being consecutive both in the character set and in KeyCode. For 'D'
    // the offset is 'D' - 'A' = 3, so "D" gets the value K::A + 3. The string constructor turns
    // the single character into a name.
    r.EnumValue(std::string(1, c), static_cast<K>(static_cast<int>(K::A) + (c - 'A')));
  }
  // Ends the enum opened at the top. A new key has to be added before EndEnum.
  r.EnumValue("Mouse0", K::Mouse0).EnumValue("Mouse1", K::Mouse1).EnumValue("Mouse2", K::Mouse2).EndEnum();
}

void RegisterSpace(luabind::Registrar& r) {
  r.BeginEnum<engine::Space>("Space").EnumValue("World", engine::Space::World).EnumValue("Self", engine::Space::Self).EndEnum();
}

void RegisterNetworkReachability(luabind::Registrar& r) {
  using N = engine::NetworkReachability;
  // The type Application.internetReachability yields. It tells a carrier connection from a local
  // network, so a script can hold back a large download on the former.
  r.BeginEnum<N>("NetworkReachability")
      .EnumValue("NotReachable", N::NotReachable)
      .EnumValue("ReachableViaCarrierDataNetwork", N::ReachableViaCarrierDataNetwork)
      .EnumValue("ReachableViaLocalAreaNetwork", N::ReachableViaLocalAreaNetwork)
      .EndEnum();
}

}  // namespace binder
