// "TemplatePlugins.Utility": the cipher class and the helper library of the scripts.

#include <cmath>
#include <string>
#include <vector>

#include "client/resources/fetch/coroutine_asset_bundle_request.h"
#include "client/resources/fetch/coroutine_param_bytes.h"
#include "client/scripting/binder/date_time_crossing.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/core/ciphers/des_helper.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "engine/assets/texture.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/tasks/routine.h"
#include "engine/render/camera.h"
#include "widgets/core/widget.h"
#include "widgets/sprites/sprite.h"
#include "widgets/text/label.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

using TemplatePlugins::Utility::DESHelper;
using H = TemplatePlugins::Utility::OstavEngineHelperFunc;

// The file operations with the tag delivered with the build; the explicit-format forms stay native.
using TwoPaths = void (*)(const std::string&, const std::string&, const std::string&);
using Stream = std::vector<uint8_t> (*)(const std::string&, const std::string&);

// A script number is one kind: whole numbers group their digits, others print as the double form does.
std::string Millesimal(double number) {
  // The order of the tests matters, because casting a NaN, an infinity or an out-of-range double
  // to int64_t is undefined. The limit of 9.2e18 sits just under the largest int64_t, about
  // 9.223e18. So 1234567.0 takes the integer form, 1234.5 fails the trunc test, and 1e19 is whole
  // but too large, so the last two fall through to the double form.
  if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.2e18) {
    // The cast is what selects the int64_t overload; without it this call would resolve to the
    // same double overload as the one below.
    return H::Millesimal(static_cast<int64_t>(number));
  }
  // Reached by fractions, by NaN and the infinities, and by whole numbers of magnitude 9.2e18 or
  // more.
  return H::Millesimal(number);
}

// The direct form, which returns the bundle itself. It shares the script name "GetAssetBundle"
// with GetAssetBundleTask and is told apart by taking one argument instead of two. Giving it a
// second parameter would make the two forms compete.
std::shared_ptr<engine::AssetBundle> GetAssetBundle(const std::string& file) { return H::GetAssetBundle(file); }
// The three-argument form returns the bytes at once, while the two-argument GetFileTask, bound
// under the same script name, returns a routine. Both flags are therefore required from the
// script: leaving one out changes the argument count to that of the other form.
ByteBuffer GetFile(const std::string& file, bool bEncrypt, bool makeAssets) {
  return H::GetFile(file, bEncrypt, makeAssets);
}
// The task forms: routines the scripts start through Commons.
std::shared_ptr<engine::Routine> GetAssetBundleTask(const std::string& file,
                                                    std::shared_ptr<CoroutineAssetBundleRequest> param) {
  // The check comes before the helper is called and before a routine exists, so a missing record
  // fails in the script's own call and not later, while the routine is running.
  if (!param) throw std::invalid_argument("GetAssetBundle: no request record");
  // The record is moved into the helper, so param is empty after this line and must not be read
  // again. Routine::Of wraps what the two-argument overload returns into the object the script
  // receives.
  return engine::Routine::Of(H::GetAssetBundle(file, std::move(param)));
}
// Same shape as GetAssetBundleTask, with a byte record in place of the request record. The script
// keeps its own reference to the record, because param is a shared pointer taken by value.
std::shared_ptr<engine::Routine> GetFileTask(const std::string& file, std::shared_ptr<CoroutineParamBytes> param) {
  // The message names GetFile, the name the script called, and not this wrapper, which the script
  // never sees.
  if (!param) throw std::invalid_argument("GetFile: no byte record");
  // The second argument's type selects the routine overload of H::GetFile; the direct form above
  // passes two flags instead.
  return engine::Routine::Of(H::GetFile(file, std::move(param)));
}

using TimeWindow = void (*)(const std::string&, const std::string&, hx::TickDateTime, bool, hx::TickDateTime&,
                            hx::TickDateTime&);

// The scene, geometry and widget family: overloads told apart by their argument counts.
using TransformPtr = H::TransformPtr;
using GameObjectPtr = H::GameObjectPtr;
using engine::Vector3;
using DestroyNow = void (*)(const GameObjectPtr&);
using DestroyLater = void (*)(const GameObjectPtr&, float);
using RotateAxis = Vector3 (*)(float);
using RotateVector = Vector3 (*)(Vector3, float);
using DestroyAll = bool (*)(const TransformPtr&);
using DestroyAllBut = void (*)(const TransformPtr&, const TransformPtr&);
using ChangeSprite2 = void (*)(const std::shared_ptr<widgets::Sprite>&, const std::string&);
using ChangeSprite3 = void (*)(const std::shared_ptr<widgets::Sprite>&, const std::string&, bool);

}  // namespace

// The casts choose one overload each: TwoPaths fits the forms that take three strings and return
// nothing, Stream the form that takes two strings and returns bytes. Both are plain function
// pointer types, so the five functions cast to them are static members. The entries without a cast
// rely on the member having a single form; adding an overload to EncodeString, for instance, would
// make its address ambiguous and call for a cast here too.
void RegisterDESHelper(luabind::Registrar& r) {
  // No base class is named, and the constructor is registered as well, so scripts can also create
  // a DESHelper object.
  r.BeginClass<DESHelper>("DESHelper")
      .Function<static_cast<TwoPaths>(&DESHelper::EncryptFile)>("EncryptFile")
      .Function<static_cast<TwoPaths>(&DESHelper::DecryptFile2File)>("DecryptFile2File")
      .Function<static_cast<Stream>(&DESHelper::DecryptFile2Stream)>("DecryptFile2Stream")
      .Function<static_cast<TwoPaths>(&DESHelper::EncryptFiles)>("EncryptFiles")
      .Function<static_cast<TwoPaths>(&DESHelper::DecryptFiles)>("DecryptFiles")
      .Function<&DESHelper::EncodeString>("EncodeString")
      .Function<&DESHelper::DecodeString>("DecodeString")
      .Function<&DESHelper::EncodeBytes>("EncodeBytes")
      .Function<&DESHelper::DecodeBytes>("DecodeBytes")
      .Constructor<DESHelper>()
      .EndClass();
}

// Binds the whole library under one static class. Repeating a script name adds another overload,
// and a cast on each entry says which C++ form is meant. Most such pairs differ in argument count,
// as GetTimeStamp does: no argument gives a string, one time gives an int64_t. The two GetMD5
// forms both take one argument, so only its kind can separate them: bytes give a string, a string
// gives bytes. Check a new overload against the forms already bound under its name.
void RegisterHelperFunc(luabind::Registrar& r) {
  // NilAt names argument positions counted from one: DestroyChildren has two parameters and its
  // NilAt<2> marks the second, the child to spare. Inserting a parameter in front of a marked one
  // means renumbering the mark. Millesimal, GetAssetBundle and GetFile are bound through the
  // wrappers above, hence the missing H:: on those entries. The quoted names are the keys scripts
  // look up, so their exact spelling is part of the interface.
  r.BeginStaticClass("OstavEngineHelperFunc")
      .Function<&H::GetColorByPercent>("GetColorByPercent")
      .Function<static_cast<std::string (*)(const std::vector<uint8_t>&)>(&H::GetMD5)>("GetMD5")
      .Function<static_cast<std::vector<uint8_t> (*)(const std::string&)>(&H::GetMD5)>("GetMD5")
      .Function<&H::GetMD5Raw>("GetMD5Raw")
      .Function<&H::GetMD5Unicode>("GetMD5Unicode")
      .Function<&H::GetMD5UnicodeRaw>("GetMD5UnicodeRaw")
      .Function<&H::IsMobilePhone>("IsMobilePhone")
      .Function<&H::IsGTMobilePhone>("IsGTMobilePhone")
      .Function<&H::IsEmail>("IsEmail")
      .Function<&H::IsAllDigit>("IsAllDigit")
      .Function<&H::IsBirthday>("IsBirthday")
      .Function<&H::CheckPassword>("CheckPassword")
      .Function<&H::EncryptDES>("EncryptDES")
      .Function<&H::FilterEmoji>("FilterEmoji")
      .Function<&H::IsIncludeEmoji>("IsIncludeEmoji")
      .Function<&H::GetVersionToUInt>("GetVersionToUInt")
      .Function<&H::GetRankFlowerSprite>("GetRankFlowerSprite")
      .Function<&H::DeCompressCSV>("DeCompressCSV")
      .Function<&H::CompressWithZip>("CompressWithZip")
      .Function<&H::CompressWithZips>("CompressWithZips")
      .Function<&H::ExtractStreamWithZip>("ExtractStreamWithZip")
      .Function<&H::GetPayConfirmBtnContent>("GetPayConfirmBtnContent")
      .Function<static_cast<TimeWindow>(&H::ConvetTimeStr)>("ConvetTimeStr")
      .Function<&H::GetUnixDateTime>("GetUnixDateTime")
      .Function<&H::ConvertTimeStamp>("ConvertTimeStamp")
      .Function<static_cast<std::string (*)()>(&H::GetTimeStamp)>("GetTimeStamp")
      .Function<static_cast<int64_t (*)(hx::TickDateTime)>(&H::GetTimeStamp)>("GetTimeStamp")
      .Function<&H::GetOfflineTimeStr>("GetOfflineTimeStr")
      .Function<&H::GetCRSkillEffectLevel>("GetCRSkillEffectLevel")
      .Function<&Millesimal>("Millesimal")
      .Function<&H::UseTelephoneCharge>("UseTelephoneCharge")
      .Function<&H::GetLotteryTxt>("GetLotteryTxt")
      .Function<&H::ValidateIDCard>("ValidateIDCard")
      .Function<&H::ValidateCN>("ValidateCN")
      .Function<&H::ValidateInput>("ValidateInput")
      .Function<&H::IsHex>("IsHex")
      .Function<&H::GetTime>("GetTime")
      .Function<&H::GetTimeFormat>("GetTimeFormat")
      .Function<&H::Switch10Thd>("Switch10Thd")
      .Function<&H::X2NumberAddBit>("X2NumberAddBit")
      .Function<&H::GetAndValue>("GetAndValue")
      .Function<&H::NameInputChange>("NameInputChange")
      .Function<&H::GetTimeStampInNum>("GetTimeStampInNum")
      .Function<&H::GetTimeStampTotalMilliseconds>("GetTimeStampTotalMilliseconds")
      .Function<&H::GetTimeTicks>("GetTimeTicks")
      .Function<&H::GetCurrentTime>("GetCurrentTime")
      .Function<&H::GetRandomSequence>("GetRandomSequence")
      .Function<&H::IsNumeric>("IsNumeric")
      .Function<&GetAssetBundle>("GetAssetBundle")
      .Function<&GetAssetBundleTask>("GetAssetBundle")
      .Function<&GetFile>("GetFile")
      .Function<&GetFileTask>("GetFile")
      .Function<&H::AddChild, luabind::NilAt<1, 2>>("AddChild")
      .Function<&H::AddChildNoChangeScale, luabind::NilAt<1, 2>>("AddChildNoChangeScale")
      .Function<static_cast<DestroyNow>(&H::Destroy), luabind::NilAt<1>>("Destroy")
      .Function<static_cast<DestroyLater>(&H::Destroy), luabind::NilAt<1>>("Destroy")
      .Function<&H::SetActive, luabind::NilAt<1>>("SetActive")
      .Function<&H::InitTransform>("InitTransform")
      .Function<static_cast<RotateAxis>(&H::VectorRotateY)>("VectorRotateY")
      .Function<static_cast<RotateVector>(&H::VectorRotateY)>("VectorRotateY")
      .Function<static_cast<RotateAxis>(&H::VectorRotateZ)>("VectorRotateZ")
      .Function<static_cast<RotateVector>(&H::VectorRotateZ)>("VectorRotateZ")
      .Function<&H::NormalizeAngle>("NormalizeAngle")
      .Function<&H::RotateAngleAxis>("RotateAngleAxis")
      .Function<&H::EvaluatePointToLine>("EvaluatePointToLine")
      .Function<static_cast<DestroyAll>(&H::DestroyChildren)>("DestroyChildren")
      .Function<static_cast<DestroyAllBut>(&H::DestroyChildren), luabind::NilAt<2>>("DestroyChildren")
      .Function<&H::WorldToGlivPoint>("WorldToGlivPoint")
      .Function<&H::SynchLayer2Child>("SynchLayer2Child")
      .Function<&H::SynchLayer2ChildInActive>("SynchLayer2ChildInActive")
      .Function<&H::IsInScreen, luabind::NilAt<2>>("IsInScreen")
      .Function<&H::ScreenShot>("ScreenShot")
      .Function<&H::CaptureScreenTexture>("CaptureScreenTexture")
      .Function<static_cast<ChangeSprite2>(&H::ChangeSprite), luabind::NilAt<1>>("ChangeSprite")
      .Function<static_cast<ChangeSprite3>(&H::ChangeSprite), luabind::NilAt<1>>("ChangeSprite")
      .Function<&H::ChangeBackSprite, luabind::NilAt<1>>("ChangeBackSprite")
      .Function<&H::SetDefaltSprite>("SetDefaltSprite")
      .Function<&H::LineCrossRect>("LineCrossRect")
      .Function<&H::CheckCross>("CheckCross")
      .Function<&H::CrossProduct>("CrossProduct")
      .Function<&H::IsContain>("IsContain")
      .Function<&H::Multiply>("Multiply")
      .Function<&H::GetFinalName>("GetFinalName")
      .Function<&H::CombineTextures>("CombineTextures")
      .Function<&H::GetHierarchyDir, luabind::NilAt<1>>("GetHierarchyDir")
      .Function<&H::StopCommonsCoroutine>("StopCommonsCoroutine")
      .Function<&H::Sixteen2RGB, luabind::NilAt<1>>("Sixteen2RGB")
      .Function<&H::RollCard>("RollCard")
      .Function<&H::LimitPaoRotation>("LimitPaoRotation")
      .Function<&H::isIphoneX>("isIphoneX")
      .Function<&H::GetStackTrace>("GetStackTrace")
      .Function<&H::LoadWebTexture>("LoadWebTexture")
      .Function<&H::doGetForumUrl>("doGetForumUrl")
      .Variable<&H::angleLimit>("angleLimit")
      .EndClass();
}

}  // namespace binder
