// The shell's static libraries and records as the scripts see them.

#include <memory>

#include "client/scripting/binder/lua_binder.h"
#include "client/core/config/base_config.h"
#include "client/core/config/common.h"
#include "client/core/common_variable.h"
#include "client/core/config/platform.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/prefs/language_manager.h"
#include "client/core/versions/commons.h"
#include "engine/io/stream.h"
#include "engine/tasks/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

// The scripts hold the singleton without owning it: it lives until the process state is reset, which
// only happens between script states.
std::shared_ptr<LanguageManager> LanguageInstance() {
  // This is the aliasing constructor: the owner is an empty shared_ptr and only the address is
  // real. The result tests as non-null, yet its use count is zero and no copy ever deletes the
  // singleton. Building a shared_ptr from the address alone would delete it when the last script
  // reference went away.
  return std::shared_ptr<LanguageManager>(std::shared_ptr<void>(), &LanguageManager::Instance());
}

using CV = CommonVariable;

// Overload sets the scripts can express; the stream and span forms have no script value.
void DelFilesAll(const std::string& folder, const std::string& type) { CV::DelFiles(folder, type); }
// Fixes the ByteBuffer overload of CreateFile, so the registration can name one function without a
// cast. The bool result goes back to the script unchanged.
bool CreateFileBuffer(const std::string& name, const ByteBuffer& buffer) { return CV::CreateFile(name, buffer); }
// Takes the source buffer by const reference and returns a separate ByteBuffer by value, so the
// script must use the result and not expect its argument to change. The index, length and
// makeAssets arguments are passed on as they come.
ByteBuffer SetDataPwdBuffer(const ByteBuffer& buffer, int32_t index, int32_t length, bool makeAssets) {
  return CV::SetDataPwd(buffer, index, length, makeAssets);
}
// Accepts nil: the registration marks the first argument with NilAt<1>, so an empty pointer can
// arrive here.
std::string GetMD5FromStream(const std::shared_ptr<engine::Stream>& stream) {
  // An empty handle becomes a null stream pointer, which leaves that case to the native function.
  // Otherwise the native side borrows the std::istream inside the engine stream, and the script's
  // handle keeps owning it.
  return CV::GetMD5FromFileStream(stream ? &stream->istream() : nullptr);
}
// Unlike GetMD5FromStream, this one refuses a missing argument, because the native function takes
// the stream by reference and there is no null form to pass.
std::string ReadStringFrom(const std::shared_ptr<engine::BinaryReader>& reader) {
  // Must come before the dereference below. The message starts with the script name ReadString,
  // not with the name of this wrapper.
  if (!reader) throw std::invalid_argument("ReadString: no reader");
  return CV::ReadString(reader->istream());
}

// The scripts hold native tasks as routines: starting one hands its task to the host and remembers the
// running task, so the purchase host can stop it through the routine.
engine::Task TakeTask(const std::shared_ptr<engine::Routine>& routine, const char* operation) {
  // The operation text is the script-visible name of the caller, so a nil passed to
  // StartPurchaseCoroutine is reported as "StartPurchaseCoroutine: no routine".
  if (!routine) throw std::invalid_argument(std::string(operation) + ": no routine");
  // From here the task belongs to whichever host the caller passes it to. The routine object stays
  // with the script as the place where the running coroutine is recorded.
  return routine->Take();
}
// Dereferences routine without a check. That holds because the callers below put TakeTask in the
// second argument, and arguments are evaluated before this body is entered, so an empty routine
// has already thrown. A new caller has to keep that shape or make its own check.
std::shared_ptr<engine::Coroutine> Started(const std::shared_ptr<engine::Routine>& routine,
                                           std::shared_ptr<engine::Coroutine> running) {
  // Runs only after the host's start call has returned, so code that executes during that call
  // cannot yet find this coroutine through routine->running().
  routine->SetRunning(running);
  return running;
}
// The one-argument form, with no component named; the choice of host is left to Commons.
std::shared_ptr<engine::Coroutine> StartCoroutine(std::shared_ptr<engine::Routine> routine) {
  return Started(routine, Commons::StartCoroutine(TakeTask(routine, "StartCoroutine")));
}
// The component is optional and registered with NilAt<2>. The routine is still required and goes
// through the same check as in the other start functions.
std::shared_ptr<engine::Coroutine> StartCoroutineWith(std::shared_ptr<engine::Routine> routine,
                                                      std::shared_ptr<engine::WenkBehaviour> component) {
  // A nil component becomes a null raw pointer. The pointer is borrowed: this wrapper's shared_ptr
  // keeps the component alive only until the call returns.
  return Started(routine, Commons::StartCoroutine(TakeTask(routine, "StartCoroutine"), component.get()));
}
// Takes the same steps as StartCoroutine but hands the task to the native NotStop variant. The
// running coroutine is still recorded on the routine and returned.
std::shared_ptr<engine::Coroutine> StartCoroutineNotStop(std::shared_ptr<engine::Routine> routine) {
  return Started(routine, Commons::StartCoroutine_NotStop(TakeTask(routine, "StartCoroutine_NotStop")));
}
// Works as a pair with StopPurchaseCoroutine. Starting routine R yields coroutine C and stores C
// on R; when the script later passes R to the stop call, C is read back from it. A script
// therefore has to keep the routine, not just the returned handle.
std::shared_ptr<engine::Coroutine> StartPurchaseCoroutine(std::shared_ptr<engine::Routine> routine) {
  return Started(routine, Commons::StartPurchaseCoroutine(TakeTask(routine, "StartPurchaseCoroutine")));
}
// A native task the scripts received already running (an operation, such as a resource load): the host
// task waits for it, so the handle ends with it.
engine::Task AwaitOperation(std::shared_ptr<engine::AsyncOperation> operation) { co_await operation; }
// There is no routine to record the result on, so Started is not used and the returned handle is
// the script's only link to the waiting task.
std::shared_ptr<engine::Coroutine> StartCoroutineOnOperation(std::shared_ptr<engine::AsyncOperation> operation) {
  // Checked here so the error reaches the caller at once. Inside AwaitOperation it would surface
  // in the coroutine, away from the script line that passed nil.
  if (!operation) throw std::invalid_argument("StartCoroutine: no routine");
  // AwaitOperation takes the operation by value, so the coroutine frame holds its own reference
  // and the operation stays alive for as long as it is awaited.
  return Commons::StartCoroutine(AwaitOperation(std::move(operation)));
}
// Takes the coroutine handle that the start functions return, whereas the purchase version below
// takes the routine. Both script names also have a form without arguments, bound directly to
// Commons.
void StopCoroutine(std::shared_ptr<engine::Coroutine> handle) { Commons::StopCoroutine(handle); }
void StopPurchaseCoroutine(std::shared_ptr<engine::Routine> routine) {
  // A nil routine is turned into a null handle, not an error, and Commons receives it like any
  // other value.
  Commons::StopPurchaseCoroutine(routine ? routine->running() : nullptr);
}

// Common::ClearChildren is overloaded, so its bare address would be ambiguous in the registration.
// This and the next wrapper give each overload a name of its own, and both are bound as
// ClearChildren.
void ClearChildrenOfObject(const std::shared_ptr<engine::SceneObject>& obj) { Common::ClearChildren(obj); }
void ClearChildrenOfTransform(const std::shared_ptr<engine::Transform>& t) { Common::ClearChildren(t); }

}  // namespace

void RegisterCommons(luabind::Registrar& r) {
  // StartCoroutine is registered three times, for a routine, for an operation and for a routine
  // with a component, so the argument types and count tell them apart. The static_casts pick the
  // overloads without arguments from the overloaded stop functions. NilAt counts from one:
  // NilAt<2> is the component, the second parameter of StartCoroutineWith. The behaviour hosts are
  // read-only, so a script can look at them but not replace them, while MainBehaviour has a setter
  // and may be nil.
  r.BeginStaticClass("Commons")
      .Function<&Commons::LoadVersion>("LoadVersion")
      .Function<&Commons::BuglyLoadVersion>("BuglyLoadVersion")
      .Function<&Commons::SaveVersion>("SaveVersion")
      .Function<&Commons::CleanVersion>("CleanVersion")
      .Function<&StartCoroutine>("StartCoroutine")
      .Function<&StartCoroutineOnOperation>("StartCoroutine")
      .Function<&StartCoroutineWith, luabind::NilAt<2>>("StartCoroutine")
      .Function<&StartCoroutineNotStop>("StartCoroutine_NotStop")
      .Function<&StopCoroutine>("StopCoroutine")
      .Function<static_cast<void (*)()>(&Commons::StopCoroutine)>("StopCoroutine")
      .Function<&StartPurchaseCoroutine>("StartPurchaseCoroutine")
      .Function<&StopPurchaseCoroutine>("StopPurchaseCoroutine")
      .Function<static_cast<void (*)()>(&Commons::StopPurchaseCoroutine)>("StopPurchaseCoroutine")
      .Variable<&Commons::skinID>("skinID")
      .Variable<&Commons::localIpAddr>("localIpAddr")
      .Variable<&Commons::nVersion>("nVersion")
      .Variable<&Commons::Revision>("Revision")
      .NullableVariable<&Commons::MainBehaviour, &Commons::set_MainBehaviour>("MainBehaviour")
      .Variable<&Commons::version, &Commons::set_version>("version")
      .ReadOnly<&Commons::CoroutineBehaviour>("CoroutineBehaviour")
      .ReadOnly<&Commons::CoroutineBehaviour1>("CoroutineBehaviour1")
      .ReadOnly<&Commons::PurchaseBehaviour>("PurchaseBehaviour")
      .ReadOnly<&Commons::IntVersion>("IntVersion")
      .ReadOnly<&Commons::MsgVersion>("MsgVersion")
      .EndClass();
}

void RegisterCommonVariable(luabind::Registrar& r) {
  // Where a native function has forms a script cannot express, the wrapper from above is bound
  // under the native name, as with DelFiles and SetDataPwd. The kind of entry decides what a
  // script may do: Variable allows assignment, current and length pass assignments through their
  // setters, and ReadOnly entries can only be read. Moving an entry between these groups changes
  // what existing scripts are able to do. The HttpPlatform entries are in the read-only group, and
  // the SET_HTTP functions are bound as calls.
  r.BeginStaticClass("CommonVariable")
      .Function<&CV::SET_HTTP_PLATFORM_DN>("SET_HTTP_PLATFORM_DN")
      .Function<&CV::SET_HTTP_PLATFORM_BAk_DN>("SET_HTTP_PLATFORM_BAk_DN")
      .Function<&CV::SET_HTTP_HEADER_API>("SET_HTTP_HEADER_API")
      .Function<&CV::SET_HTTP_HEADER_M>("SET_HTTP_HEADER_M")
      .Function<&CV::SET_HTTP_HEADER_STAT>("SET_HTTP_HEADER_STAT")
      .Function<&CV::CSVExtension>("CSVExtension")
      .Function<&CV::FormatPath>("FormatPath")
      .Function<&CV::GetMD5HashFromFile>("GetMD5HashFromFile")
      .Function<&GetMD5FromStream, luabind::NilAt<1>>("GetMD5FromFileStream")
      .Function<&CV::GetMD5FromBytes>("GetMD5FromBytes")
      .Function<&DelFilesAll>("DelFiles")
      .Function<&CV::GetStackTrace>("GetStackTrace")
      .Function<&CV::DelFolderAllFiles>("DelFolderAllFiles")
      .Function<&CV::DelFolderAllFilesCondition>("DelFolderAllFilesCondition")
      .Function<&CV::CopyFolder>("CopyFolder")
      .Function<&CV::GetNormalBuffer>("GetNormalBuffer")
      .Function<&SetDataPwdBuffer>("SetDataPwd")
      .Function<&CV::GetBuffer>("GetBuffer")
      .Function<&CV::GetStringByFile>("GetStringByFile")
      .Function<&CV::GetStringByBuffer, luabind::NilAt<1>>("GetStringByBuffer")
      .Function<&ReadStringFrom>("ReadString")
      .Function<&CreateFileBuffer>("CreateFile")
      .Function<&CV::Create>("Create")
      .Function<&CV::GetFileMD5>("GetFileMD5")
      .Function<&CV::GetVersion>("GetVersion")
      .Function<&CV::CheckVersion>("CheckVersion")
      .Function<&CV::GetNetworkSize>("GetNetworkSize")
      .Function<&CV::GetNetworkPlatform>("GetNetworkPlatform")
      .Function<&CV::AddLineText>("AddLineText")
      .Function<&CV::CreateDirectory>("CreateDirectory")
      .Variable<&CV::GameId>("GameId")
      .Variable<&CV::ClientKind>("ClientKind")
      .Variable<&CV::TableExtension>("TableExtension")
      .Variable<&CV::LuaExtension>("LuaExtension")
      .Variable<&CV::DynamicExtension>("DynamicExtension")
      .Variable<&CV::StaticExtension>("StaticExtension")
      .Variable<&CV::BreakPointExtension>("BreakPointExtension")
      .Variable<&CV::BreakPointVersion>("BreakPointVersion")
      .Variable<&CV::AddressFileName>("AddressFileName")
      .Variable<&CV::VersionFileName>("VersionFileName")
      .Variable<&CV::RevisionFileName>("RevisionFileName")
      .Variable<&CV::IosPackTimeFileName>("IosPackTimeFileName")
      .Variable<&CV::FileConfigFileName>("FileConfigFileName")
      .Variable<&CV::FPartConfigFileName>("FPartConfigFileName")
      .Variable<&CV::RandConfigFileName>("RandConfigFileName")
      .Variable<&CV::FileListFileName>("FileListFileName")
      .Variable<&CV::FileListFileNameTemp>("FileListFileNameTemp")
      .Variable<&CV::FileConfusedMapping>("FileConfusedMapping")
      .Variable<&CV::FileSplitConfig>("FileSplitConfig")
      .Variable<&CV::FileListSplitDownloaded>("FileListSplitDownloaded")
      .Variable<&CV::PlatformFileName>("PlatformFileName")
      .Variable<&CV::UnpackFileName>("UnpackFileName")
      .Variable<&CV::FileHeader>("FileHeader")
      .Variable<&CV::LayerHide>("LayerHide")
      .Variable<&CV::H5GameUrl>("H5GameUrl")
      .Variable<&CV::IsSubmitEnvironment>("IsSubmitEnvironment")
      .Variable<&CV::HttpDataDownLoadPath>("HttpDataDownLoadPath")
      .Variable<&CV::HttpApplicationDownLoadPath>("HttpApplicationDownLoadPath")
      .Variable<&CV::DataLevelPath>("DataLevelPath")
      .Variable<&CV::DataResourcePath>("DataResourcePath")
      .Variable<&CV::DataDependicesPath>("DataDependicesPath")
      .Variable<&CV::DataTablePath>("DataTablePath")
      .Variable<&CV::DataCurvePath>("DataCurvePath")
      .Variable<&CV::DataSkillEffectPath>("DataSkillEffectPath")
      .Variable<&CV::DataNavPath>("DataNavPath")
      .Variable<&CV::DataLuaPath>("DataLuaPath")
      .Variable<&CV::PersistentBuildPath>("PersistentBuildPath")
      .Variable<&CV::UISound>("UISound")
      .Variable<&CV::current, &CV::set_current>("current")
      .Variable<&CV::length, &CV::set_length>("length")
      .ReadOnly<&CV::DESFileKey>("DESFileKey")
      .ReadOnly<&CV::DESStringKey>("DESStringKey")
      .ReadOnly<&CV::abExt>("abExt")
      .ReadOnly<&CV::abOffset>("abOffset")
      .ReadOnly<&CV::_activity>("_activity")
      .ReadOnly<&CV::HttpHeader>("HttpHeader")
      .ReadOnly<&CV::HttpPlatformDN>("HttpPlatformDN")
      .ReadOnly<&CV::HttpPlatformDN_IP>("HttpPlatformDN_IP")
      .ReadOnly<&CV::HttpPlatformUrlApi>("HttpPlatformUrlApi")
      .ReadOnly<&CV::HttpPlatformUrlApi_IP>("HttpPlatformUrlApi_IP")
      .ReadOnly<&CV::HttpPlatformUrlStat>("HttpPlatformUrlStat")
      .ReadOnly<&CV::HttpPlatformUrlM>("HttpPlatformUrlM")
      .ReadOnly<&CV::ApplicationName>("ApplicationName")
      .ReadOnly<&CV::ApplactionDataPath>("ApplactionDataPath")
      .ReadOnly<&CV::AssetBundleLoadPath>("AssetBundleLoadPath")
      .ReadOnly<&CV::PersistentDataPath>("PersistentDataPath")
      .ReadOnly<&CV::_PersistentLogBasePath>("_PersistentLogBasePath")
      .ReadOnly<&CV::PersistentLogPath>("PersistentLogPath")
      .ReadOnly<&CV::PersistentDataLevelPath>("PersistentDataLevelPath")
      .ReadOnly<&CV::PersistentDataTablePath>("PersistentDataTablePath")
      .ReadOnly<&CV::PersistentDataCurvePath>("PersistentDataCurvePath")
      .ReadOnly<&CV::PersistentDataCurvePath_QJV>("PersistentDataCurvePath_QJV")
      .ReadOnly<&CV::PersistentDataLuaPath>("PersistentDataLuaPath")
      .ReadOnly<&CV::Percent>("Percent")
      .EndClass();
}

void RegisterConfig(luabind::Registrar& r) {
  // GetTokeId is registered as a read-only property despite its verb, so a script reads it without
  // calling it, while RequestTokeId is a function and has to be called. Both ClearChildren forms
  // accept nil for their only argument.
  r.BeginStaticClass("Common")
      .Function<&ClearChildrenOfObject, luabind::NilAt<1>>("ClearChildren")
      .Function<&ClearChildrenOfTransform, luabind::NilAt<1>>("ClearChildren")
      .Function<&Common::RequestTokeId>("RequestTokeId")
      .ReadOnly<&Common::GetTokeId>("GetTokeId")
      .ReadOnly<&Common::IsTokeIdInit>("IsTokeIdInit")
      .EndClass();

  // A second, separate class in the same function, which is why the chain above had to be closed
  // first. This one can be constructed by scripts, and its entries are bound without setter
  // functions.
  r.BeginClass<BaseConfig>("BaseConfig")
      .Constructor<BaseConfig>()
      .Variable<&BaseConfig::isFirstLaunch>("isFirstLaunch")
      .Variable<&BaseConfig::dynamicLoad>("dynamicLoad")
      .Variable<&BaseConfig::showDelay>("showDelay")
      .Variable<&BaseConfig::showGizmoz>("showGizmoz")
      .Variable<&BaseConfig::showWebTest>("showWebTest")
      .Variable<&BaseConfig::showMillesimal>("showMillesimal")
      .Variable<&BaseConfig::tableType>("tableType")
      .Variable<&BaseConfig::defaultFont>("defaultFont")
      .Variable<&BaseConfig::debugOutPut>("debugOutPut")
      .Variable<&BaseConfig::is64BitDevice>("is64BitDevice")
      .Variable<&BaseConfig::firstOpenLoginView>("firstOpenLoginView")
      .Variable<&BaseConfig::useHuaFei>("useHuaFei")
      .Variable<&BaseConfig::splitResources>("splitResources")
      .Variable<&BaseConfig::pathBlur>("pathBlur")
      .Variable<&BaseConfig::guidebug>("guidebug")
      .EndClass();
}

void RegisterPrefs(luabind::Registrar& r) {
  using P = CustPlayerPrefs;
  // The volumes appear twice. Assigning music_volume or effect_volume runs the matching set_
  // function, whereas the entries with a leading underscore have no setter named, so a write
  // through them bypasses whatever that function does. The same split separates MemorySize and
  // isLowMemoryDevice from the entries below them.
  r.BeginClass<CustPlayerPrefs>("CustPlayerPrefs")
      .Function<&P::GetGlobalGuidString>("GetGlobalGuidString")
      .Function<&P::GetUserLostAnalysisOpID>("GetUserLostAnalysisOpID")
      .Constructor<CustPlayerPrefs>()
      .Variable<&P::_music_volume>("_music_volume")
      .Variable<&P::_effect_volume>("_effect_volume")
      .Variable<&P::MemorySize>("MemorySize")
      .Variable<&P::isLowMemoryDevice>("isLowMemoryDevice")
      .Variable<&P::isFirstLaunch, &P::set_isFirstLaunch>("isFirstLaunch")
      .Variable<&P::isInstalling, &P::set_isInstalling>("isInstalling")
      .Variable<&P::isFirstLogin, &P::set_isFirstLogin>("isFirstLogin")
      .Variable<&P::LastDownApkVersion, &P::set_LastDownApkVersion>("LastDownApkVersion")
      .Variable<&P::music, &P::set_music>("music")
      .Variable<&P::effect, &P::set_effect>("effect")
      .Variable<&P::music_volume, &P::set_music_volume>("music_volume")
      .Variable<&P::effect_volume, &P::set_effect_volume>("effect_volume")
      .Variable<&P::NoLoginMsg, &P::set_NoLoginMsg>("NoLoginMsg")
      .Variable<&P::PlatformTypeUndealed, &P::set_PlatformTypeUndealed>("PlatformTypeUndealed")
      .EndClass();
}

void RegisterLanguage(luabind::Registrar& r) {
  using L = LanguageManager;
  // No constructor is registered, so Instance is the way this binding offers to reach the object.
  // It is a read-only property backed by LanguageInstance, read as a value and not called. The
  // suffix can be had both as a property and through GetLanguageSuffix, and the type and domain
  // properties pass assignments to their setters.
  r.BeginClass<LanguageManager>("LanguageManager")
      .Function<&L::SetLanguage>("SetLanguage")
      .Function<&L::GetLanguageSuffix>("GetLanguageSuffix")
      .Function<&L::SetLanguageDomain>("SetLanguageDomain")
      .Function<&L::GetLanguageDomain>("GetLanguageDomain")
      .Variable<&L::LanguageType, &L::set_LanguageType>("LanguageType")
      .Variable<&L::LanguageDomain, &L::set_LanguageDomain>("LanguageDomain")
      .ReadOnly<&L::LanguageSuffix>("LanguageSuffix")
      .ReadOnly<&LanguageInstance>("Instance")
      .EndClass();

  using D = eLANGUAGE_DOMAIN;
  // Lists the None value and eight currency codes by name. A script can only name a domain that
  // has a line here, so an addition to the native enum needs one too.
  r.BeginEnum<D>("eLANGUAGE_DOMAIN")
      .EnumValue("None", D::None)
      .EnumValue("INR", D::INR)
      .EnumValue("IDR", D::IDR)
      .EnumValue("KRW", D::KRW)
      .EnumValue("THB", D::THB)
      .EnumValue("USD", D::USD)
      .EnumValue("TWD", D::TWD)
      .EnumValue("HKD", D::HKD)
      .EnumValue("MOP", D::MOP)
      .EndEnum();
}

void RegisterPlatform(luabind::Registrar& r) {
  // Scripts can construct this record themselves. Its three entries are bound without setters, and
  // none is marked as nullable.
  r.BeginClass<Platform>("Platform")
      .Constructor<Platform>()
      .Variable<&Platform::PlatformIp>("PlatformIp")
      .Variable<&Platform::PlatformPort>("PlatformPort")
      .Variable<&Platform::DeviceRecord>("DeviceRecord")
      .EndClass();
}

}  // namespace binder
