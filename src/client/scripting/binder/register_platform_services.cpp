// Platform services as the scripts see them: the SDK facade and its core, result store and numbers, the
// channel configuration, the funnel recorder, the input facade and the in-app web page panel.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/platform/channel/channel_bridge.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/platform/input/ostav_input.h"
#include "client/platform/sdk/sdk_util_center.h"
#include "client/platform/sdk/sdk_util_handler.h"
#include "client/platform/sdk/sdk_util_request_results.h"
#include "client/platform/webview/web_view_ui.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/binder/sdk_result_crossing.h"
#include "luabind/json_value.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

// The platform types by name, each one: a using-directive would reach the sources compiled after this one.
using Varlin::Utils::Sdk::Ostav::PlatformAction;
using Varlin::Utils::Sdk::Ostav::PlatformType;
using Varlin::Utils::Sdk::Ostav::ResponseState;
using Varlin::Utils::Sdk::Ostav::ResultData;
using Varlin::Utils::Sdk::Ostav::SDKUtilCenter;
using Varlin::Utils::Sdk::Ostav::SDKUtilRequestResults;
using Varlin::Utils::Sdk::Ostav::ShareContentType;
using Varlin::Utils::Sdk::Ostav::TalkingAd_CustomeEvent;

// The singletons, held by the scripts without owning them; they live until the process state is reset.
std::shared_ptr<SDKUtilHandler> HandlerInstance() {
  // The aliasing constructor pairs an empty owner with the singleton's address. The result has a
  // non-null get() but a use count of 0 and no deleter, so dropping the script's last reference
  // never destroys the singleton. A plain shared_ptr built from the address would try to delete
  // it.
  return std::shared_ptr<SDKUtilHandler>(std::shared_ptr<void>(), &SDKUtilHandler::Instance());
}
std::shared_ptr<ChannelBridge> ChannelInstance() {
  // Same non-owning alias as HandlerInstance. The pointer does not extend the object's lifetime,
  // so a script value kept beyond a reset of the process state would dangle.
  return std::shared_ptr<ChannelBridge>(std::shared_ptr<void>(), &ChannelBridge::Instance());
}
// Unlike the two accessors above, this passes on the shared_ptr that UserLostAnalysis::Instance()
// returns, with whatever ownership it carries, so no alias is built here.
std::shared_ptr<UserLostAnalysis> FunnelInstance() { return UserLostAnalysis::Instance(); }
// Together with FunnelSetActive this gives the binder a plain getter and setter. The flag is read
// through load() and written through store(), so it cannot be bound as an ordinary bool field the
// way ChannleID is.
bool FunnelIsActive() { return UserLostAnalysis::isActive.load(); }
// The write half of the isActive property. Assigning the property from a script replaces the one
// static flag, so it affects the recorder as a whole and not a single object.
void FunnelSetActive(bool active) { UserLostAnalysis::isActive.store(active); }

// --- Input records as plain tables.
nlohmann::json Vec(engine::Vector2 v) { return {{"x", v.x}, {"y", v.y}}; }
// nlohmann::json treats a brace list as an object when every item is a pair starting with a
// string. A vector (1, 2, 3) therefore becomes {"x":1,"y":2,"z":3} and not a nested array. The
// Vector2 overload works the same way without z, and the argument's type picks between them.
nlohmann::json Vec(engine::Vector3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
// Both the single-event getter and the whole-list getter build their records here, so a script
// sees the same two keys whichever way it asks. A field added here appears in both.
nlohmann::json Sample(const engine::AccelerationEvent& e) {
  return {{"acceleration", Vec(e.acceleration)}, {"deltaTime", e.deltaTime}};
}
// The phase enum is cast to int32_t, so scripts receive its underlying number and must compare
// against numbers. Only these three fields cross over; any other touch data a script needs has to
// be added here, which extends both GetTouch and touches.
nlohmann::json TouchRecord(const engine::Touch& t) {
  return {{"fingerId", t.fingerId}, {"position", Vec(t.position)}, {"phase", static_cast<int32_t>(t.phase)}};
}
// The list starts as an explicit array because a default json value is null. With no events the
// loop does not run, and the script still gets an empty list instead of null. The records are
// copies, so editing them in a script does not touch the engine's events.
nlohmann::json InputAccelerationEvents() {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : OstavInput::accelerationEvents()) list.push_back(Sample(e));
  return list;
}
// The index is passed on as given, in OstavInput's own numbering and with no shift for Lua's habit
// of counting from 1. What an index outside the current events yields is decided by OstavInput.
nlohmann::json InputGetAccelerationEvent(int32_t index) { return Sample(OstavInput::GetAccelerationEvent(index)); }
// Follows the same pattern as InputAccelerationEvents: an explicit empty array first, then one
// TouchRecord per touch in the order OstavInput returns them. With no fingers down the result is
// an empty list, so scripts can loop over it without a null test.
nlohmann::json InputTouches() {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& t : OstavInput::touches()) list.push_back(TouchRecord(t));
  return list;
}
// As with acceleration events, the index goes through unchanged, and the record has the same keys
// as an entry of touches.
nlohmann::json InputGetTouch(int32_t index) { return TouchRecord(OstavInput::GetTouch(index)); }
// The reading is copied into a local first, so all six fields come from one call. Calling
// compass() once per field could mix values from different moments, such as a heading with another
// reading's timestamp.
nlohmann::json InputCompass() {
  const auto c = OstavInput::compass();
  return {{"enabled", c.enabled},         {"magneticHeading", c.magneticHeading}, {"trueHeading", c.trueHeading},
          {"headingAccuracy", c.headingAccuracy}, {"rawVector", Vec(c.rawVector)}, {"timestamp", c.timestamp}};
}
// One copy of the reading supplies every field, as in InputCompass, so rates, gravity and attitude
// belong together. The attitude has four components and no matching Vec overload, so its x, y, z
// and w object is written inline; dropping w would make the rotation unusable.
nlohmann::json InputGyro() {
  const auto g = OstavInput::gyro();
  return {{"enabled", g.enabled},
          {"rotationRate", Vec(g.rotationRate)},
          {"rotationRateUnbiased", Vec(g.rotationRateUnbiased)},
          {"gravity", Vec(g.gravity)},
          {"userAcceleration", Vec(g.userAcceleration)},
          {"attitude", {{"x", g.attitude.x}, {"y", g.attitude.y}, {"z", g.attitude.z}, {"w", g.attitude.w}}},
          {"updateInterval", g.updateInterval}};
}
// The wrapper exists for its return type: nlohmann's implicit conversion turns the returned names
// into json, so no loop is needed and the value crosses to the scripts the same way as the other
// input records.
nlohmann::json InputJoystickNames() { return OstavInput::GetJoystickNames(); }
nlohmann::json InputLocation() { return nullptr; }

using KeyByCode = bool (*)(engine::KeyCode);
using KeyByName = bool (*)(const std::string&);
using ShareOne = void (SDKUtilCenter::*)(int32_t, int32_t, const nlohmann::json&, ShareContentType);
using ShareMany = void (SDKUtilCenter::*)(int32_t, const std::vector<int32_t>&, const nlohmann::json&,
                                          ShareContentType);
using StepByNumber = void (UserLostAnalysis::*)(int32_t);

}  // namespace

// Binds the SDK facade. Its callbacks are registered as events, while SDKUtilCenter exposes
// members with some of the same names, such as purchaseResultHandler, as variables. Script code
// written for one class therefore cannot be assumed to work on the other.
void RegisterSDKUtilHandler(luabind::Registrar& r) {
  using H = SDKUtilHandler;
  // Two routes lead to an object: the constructor makes a new one, while Instance returns the
  // shared singleton through HandlerInstance. Handlers attached to a newly constructed object are
  // not attached to the singleton. The chain must finish with EndClass, since the registrar keeps
  // the class open between BeginClass and that call.
  r.BeginClass<SDKUtilHandler>("SDKUtilHandler")
      .Constructor<SDKUtilHandler>()
      .Function<&H::Start>("Start")
      .Function<&H::_Callback>("_Callback")
      .Function<&H::WrapTointPrefix>("WrapTointPrefix")
      .Function<&H::IsSDKInstalled>("IsSDKInstalled")
      .Function<&H::Authorize>("Authorize")
      .Function<&H::GetUserInfo>("GetUserInfo")
      .Function<&H::Purchase>("Purchase")
      .Function<&H::PurchaseVerified>("PurchaseVerified")
      .Function<&H::ShareContent>("ShareContent")
      .Function<&H::GetChannelID>("GetChannelID")
      .Function<&H::ActionNatively>("ActionNatively")
      .Function<&H::GetStartupParams>("GetStartupParams")
      .Function<&H::GetRequestResult>("GetRequestResult")
      .Function<&H::GetRequestResultAccountID>("GetRequestResultAccountID")
      .Event<&H::authSuccessHandler>("authSuccessHandler")
      .Event<&H::showUserSuccessHandler>("showUserSuccessHandler")
      .Event<&H::purchaseResultHandler>("purchaseResultHandler")
      .Event<&H::shareResultHandler>("shareResultHandler")
      .Event<&H::backToGameEnterHandler>("backToGameEnterHandler")
      .Event<&H::exitErrorHandler>("exitErrorHandler")
      .Event<&H::getuuid>("getuuid")
      .Event<&H::sdkInitCallBack>("sdkInitCallBack")
      .ReadOnly<&HandlerInstance>("Instance")
      .EndClass();
}

// Binds the store that holds SDK answers by key. The key names are exposed beside Get so that
// scripts can write SDKUtilRequestResults.NICKNAME instead of repeating the key text, which keeps
// both sides in step if a key's value changes in C++.
void RegisterSDKUtilRequestResults(luabind::Registrar& r) {
  using R = SDKUtilRequestResults;
  // Every key is read-only, so a script cannot redirect a lookup for other scripts by assigning to
  // it. The last entry is the one whose script name differs from the C++ member:
  // RequestResultsTable appears to scripts as "RequestResults", so searching the C++ code for the
  // script name alone will miss it.
  r.BeginClass<SDKUtilRequestResults>("SDKUtilRequestResults")
      .Constructor<SDKUtilRequestResults>()
      .Function<&R::Get>("Get")
      .ReadOnly<&R::ACCOUNT_ID>("ACCOUNT_ID")
      .ReadOnly<&R::FIGUREURL_1>("FIGUREURL_1")
      .ReadOnly<&R::FIGUREURL_2>("FIGUREURL_2")
      .ReadOnly<&R::NICKNAME>("NICKNAME")
      .ReadOnly<&R::CITY>("CITY")
      .ReadOnly<&R::GENDER>("GENDER")
      .ReadOnly<&R::AUTHORIZED_EXTRA>("AUTHORIZED_EXTRA")
      .ReadOnly<&R::YSDK_OpenKey>("YSDK_OpenKey")
      .ReadOnly<&R::YSDK_Pf>("YSDK_Pf")
      .ReadOnly<&R::YSDK_PfKey>("YSDK_PfKey")
      .ReadOnly<&R::OPPO_Channel>("OPPO_Channel")
      .ReadOnly<&R::OPPO_Adid>("OPPO_Adid")
      .ReadOnly<&R::MASTERKEY_EXDATA>("MASTERKEY_EXDATA")
      .ReadOnly<&R::VIVO_Adid>("VIVO_Adid")
      .ReadOnly<&R::VIVO_orderNo>("VIVO_orderNo")
      .ReadOnly<&R::RequestResultsTable>("RequestResults")
      .EndClass();
}

// Serves as the opener target for "Varlin.Utils.Sdk.Ostav.SDKUtilCenter" in AddPreloads. Before it
// runs, that name can already exist as a plain module holding the callback factory from
// RegisterSdkCenterFactories.
void RegisterSDKUtilCenter(luabind::Registrar& r) {
  using C = SDKUtilCenter;
  // ShareContent is registered twice under one script name, and the casts to ShareOne and
  // ShareMany choose the C++ overloads. They differ only in the second parameter: a call such as
  // ShareContent(1, 22, content, kind) names one platform, while ShareContent(1, {22, 23},
  // content, kind) names a list. The handlers are variables, so assigning one replaces what it
  // held. EventResultListener is registered again inside the class so that the factory is still
  // found once the class has been bound.
  r.BeginClass<SDKUtilCenter>("SDKUtilCenter")
      .Constructor<SDKUtilCenter>()
      .Function<&C::Awake>("Awake")
      .Function<&C::_Callback>("_Callback")
      .Function<&C::OnError>("OnError")
      .Function<&C::OnComplete>("OnComplete")
      .Function<&C::OnCancel>("OnCancel")
      .Function<&C::IsSDKInstalled>("IsSDKInstalled")
      .Function<&C::Authorize>("Authorize")
      .Function<&C::CancelAuthorize>("CancelAuthorize")
      .Function<&C::IsAuthorizedValid>("IsAuthorizedValid")
      .Function<&C::IsClientValid>("IsClientValid")
      .Function<&C::GetUserInfo>("GetUserInfo")
      .Function<static_cast<ShareOne>(&C::ShareContent)>("ShareContent")
      .Function<static_cast<ShareMany>(&C::ShareContent)>("ShareContent")
      .Function<&C::ShowShareMenu>("ShowShareMenu")
      .Function<&C::ShowShareView>("ShowShareView")
      .Function<&C::GetFriendList>("GetFriendList")
      .Function<&C::AddFriend>("AddFriend")
      .Function<&C::GetAuthInfo>("GetAuthInfo")
      .Function<&C::CloseSSOWhenAuthorize>("CloseSSOWhenAuthorize")
      .Function<&C::Purchase>("Purchase")
      .Function<&C::PurchaseVerified>("PurchaseVerified")
      .Function<&C::GetChannelID>("GetChannelID")
      .Function<&C::ActionNatively>("ActionNatively")
      .Function<&C::GetStartupParams>("GetStartupParams")
      .Function<&C::HashTableToDictionary>("HashTableToDictionary")
      .Variable<&C::authHandler>("authHandler")
      .Variable<&C::shareHandler>("shareHandler")
      .Variable<&C::showUserHandler>("showUserHandler")
      .Variable<&C::getFriendsHandler>("getFriendsHandler")
      .Variable<&C::followFriendHandler>("followFriendHandler")
      .Variable<&C::purchaseResultHandler>("purchaseResultHandler")
      .Variable<&C::backToGameEnterHandler>("backToGameEnterHandler")
      .Variable<&C::exitErrorHandler>("exitErrorHandler")
      .Variable<&C::getuuid>("getuuid")
      .Variable<&C::sdkInitHandler>("sdkInitHandler")
      .Variable<&C::Results>("Results")
      .DelegateFactory<void(int32_t, ResponseState, int32_t, ResultData)>("EventResultListener")
      .EndClass();
}

// Gives scripts the platform identifiers by name. AddPreloads ties it to the C++ enum type, so the
// table is built on the first require of its dotted name or when a value of this type is first
// handed to a script.
void RegisterPlatformType(luabind::Registrar& r) {
  using E = PlatformType;
  // Each row takes its value from the enumerator itself and not from its position, so rows can be
  // reordered or inserted without shifting any number. A row's string and enumerator must still be
  // changed as a pair: a wrong string compiles and gives scripts a name that points at another
  // platform. An enumerator added to the C++ enum stays invisible to scripts by name until it gets
  // a row here.
  r.BeginEnum<E>("PlatformType")
      .EnumValue("Unknown", E::Unknown)
      .EnumValue("SinaWeibo", E::SinaWeibo)
      .EnumValue("TencentWeibo", E::TencentWeibo)
      .EnumValue("DouBan", E::DouBan)
      .EnumValue("QZone", E::QZone)
      .EnumValue("Renren", E::Renren)
      .EnumValue("Kaixin", E::Kaixin)
      .EnumValue("Pengyou", E::Pengyou)
      .EnumValue("Facebook", E::Facebook)
      .EnumValue("Twitter", E::Twitter)
      .EnumValue("Evernote", E::Evernote)
      .EnumValue("Foursquare", E::Foursquare)
      .EnumValue("GooglePlus", E::GooglePlus)
      .EnumValue("Instagram", E::Instagram)
      .EnumValue("LinkedIn", E::LinkedIn)
      .EnumValue("Tumblr", E::Tumblr)
      .EnumValue("Mail", E::Mail)
      .EnumValue("SMS", E::SMS)
      .EnumValue("Print", E::Print)
      .EnumValue("Copy", E::Copy)
      .EnumValue("WeChatSession", E::WeChatSession)
      .EnumValue("WeChatTimeline", E::WeChatTimeline)
      .EnumValue("QQ", E::QQ)
      .EnumValue("Instapaper", E::Instapaper)
      .EnumValue("Pocket", E::Pocket)
      .EnumValue("YouDaoNote", E::YouDaoNote)
      .EnumValue("SohuKan", E::SohuKan)
      .EnumValue("Pinterest", E::Pinterest)
      .EnumValue("Flickr", E::Flickr)
      .EnumValue("Dropbox", E::Dropbox)
      .EnumValue("VKontakte", E::VKontakte)
      .EnumValue("WeChatFav", E::WeChatFav)
      .EnumValue("YiXinSession", E::YiXinSession)
      .EnumValue("YiXinTimeline", E::YiXinTimeline)
      .EnumValue("YiXinFav", E::YiXinFav)
      .EnumValue("MingDao", E::MingDao)
      .EnumValue("Line", E::Line)
      .EnumValue("WhatsApp", E::WhatsApp)
      .EnumValue("KakaoTalk", E::KakaoTalk)
      .EnumValue("KakaoStory", E::KakaoStory)
      .EnumValue("FacebookMessenger", E::FacebookMessenger)
      .EnumValue("Bluetooth", E::Bluetooth)
      .EnumValue("Alipay", E::Alipay)
      .EnumValue("QQMSDK", E::QQMSDK)
      .EnumValue("APPStore", E::APPStore)
      .EnumValue("Popgame", E::Popgame)
      .EnumValue("JPush", E::JPush)
      .EnumValue("Amigo", E::Amigo)
      .EnumValue("AnZhi", E::AnZhi)
      .EnumValue("TalkingData", E::TalkingData)
      .EnumValue("XiaoMi", E::XiaoMi)
      .EnumValue("WanDouJia", E::WanDouJia)
      .EnumValue("QiHoo", E::QiHoo)
      .EnumValue("YSDK", E::YSDK)
      .EnumValue("HuaWei", E::HuaWei)
      .EnumValue("UC", E::UC)
      .EnumValue("OPPO", E::OPPO)
      .EnumValue("LENOVO", E::LENOVO)
      .EnumValue("LENOVO_IPAY", E::LENOVO_IPAY)
      .EnumValue("MEIZU", E::MEIZU)
      .EnumValue("AlipayNew", E::AlipayNew)
      .EnumValue("Gotye", E::Gotye)
      .EnumValue("CoolPad", E::CoolPad)
      .EnumValue("YINGYONGHUI", E::YINGYONGHUI)
      .EnumValue("VIVO", E::VIVO)
      .EnumValue("SAMSUNG", E::SAMSUNG)
      .EnumValue("DANGLEWANG", E::DANGLEWANG)
      .EnumValue("XY", E::XY)
      .EnumValue("SwiftPass", E::SwiftPass)
      .EnumValue("HTCJOLO", E::HTCJOLO)
      .EnumValue("SOGOU", E::SOGOU)
      .EnumValue("TB", E::TB)
      .EnumValue("BAIDU", E::BAIDU)
      .EnumValue("PORVEK", E::PORVEK)
      .EnumValue("Drovenhal", E::Drovenhal)
      .EnumValue("Nubia", E::Nubia)
      .EnumValue("QDX", E::QDX)
      .EnumValue("IAPHF", E::IAPHF)
      .EnumValue("Borlep", E::Borlep)
      .EnumValue("Wimset", E::Wimset)
      .EnumValue("Drune", E::Drune)
      .EnumValue("SwiftPassWap", E::SwiftPassWap)
      .EnumValue("MASTERKEY", E::MASTERKEY)
      .EnumValue("HxVOICE", E::HxVOICE)
      .EnumValue("VIVODS", E::VIVODS)
      .EnumValue("LUMBEK", E::LUMBEK)
      .EnumValue("PARVOLT", E::PARVOLT)
      .EnumValue("UCSINGLE", E::UCSINGLE)
      .EnumValue("TOLVIC", E::TOLVIC)
      .EnumValue("VIVOXX", E::VIVOXX)
      .EnumValue("BRELK", E::BRELK)
      .EnumValue("GRENDIM", E::GRENDIM)
      .EnumValue("OPPOAD", E::OPPOAD)
      .EnumValue("Bugly", E::Bugly)
      .EnumValue("Testin", E::Testin)
      .EnumValue("AnySDK", E::AnySDK)
      .EnumValue("EvernoteInternational", E::EvernoteInternational)
      .EnumValue("WechatPlatform", E::WechatPlatform)
      .EnumValue("QQPlatform", E::QQPlatform)
      .EnumValue("Any", E::Any)
      .EndEnum();
}

// Binds the action codes under the same scheme as PlatformType. The two enums have separate
// tables, so an action and a platform that share a number are still told apart by the table a
// script reads them from.
void RegisterPlatformAction(luabind::Registrar& r) {
  using E = PlatformAction;
  // The strings carry the full ACTION_ prefix because the enumerators do, so a script writes
  // PlatformAction.ACTION_SHARE. Spellings such as ACTION_USER_INFOR are part of the script
  // interface and have to be kept for existing scripts to find them.
  r.BeginEnum<E>("PlatformAction")
      .EnumValue("ACTION_NONE", E::ACTION_NONE)
      .EnumValue("ACTION_AUTHORIZING", E::ACTION_AUTHORIZING)
      .EnumValue("ACTION_GETTING_FRIEND_LIST", E::ACTION_GETTING_FRIEND_LIST)
      .EnumValue("ACTION_FOLLOWING_USER", E::ACTION_FOLLOWING_USER)
      .EnumValue("ACTION_USER_INFOR", E::ACTION_USER_INFOR)
      .EnumValue("ACTION_SHARE", E::ACTION_SHARE)
      .EnumValue("ACTION_PURCHASE", E::ACTION_PURCHASE)
      .EnumValue("ACTION_PURCHASE_VERIFIED", E::ACTION_PURCHASE_VERIFIED)
      .EnumValue("ACTION_ENTER_GAME", E::ACTION_ENTER_GAME)
      .EnumValue("ACTION_LEAVE_GAME", E::ACTION_LEAVE_GAME)
      .EnumValue("ACTION_BACKTOGAMEENTER", E::ACTION_BACKTOGAMEENTER)
      .EnumValue("ACTION_LEVELUP_ROLE", E::ACTION_LEVELUP_ROLE)
      .EnumValue("ACTION_ENTERLOADING", E::ACTION_ENTERLOADING)
      .EnumValue("ACTION_CLOSELOADING", E::ACTION_CLOSELOADING)
      .EnumValue("ACTION_EXITERROR", E::ACTION_EXITERROR)
      .EnumValue("ACTION_USESDKEXIT", E::ACTION_USESDKEXIT)
      .EnumValue("ACTION_ONREGISTER", E::ACTION_ONREGISTER)
      .EnumValue("ACTION_ONLOGIN", E::ACTION_ONLOGIN)
      .EnumValue("ACTION_ONPAY", E::ACTION_ONPAY)
      .EnumValue("ACTION_ONTALKAD_CUSTOMEVENT", E::ACTION_ONTALKAD_CUSTOMEVENT)
      .EnumValue("ACTION_GETUUID", E::ACTION_GETUUID)
      .EnumValue("ACTION_SENDUUID", E::ACTION_SENDUUID)
      .EnumValue("ACTION_SDKINIT", E::ACTION_SDKINIT)
      .EndEnum();
}

// Binds the event codes as a third enum table. The type's spelling, CustomeEvent, also appears in
// the preload key and the opener's name constant, so renaming it means changing all of these
// together with the scripts that require it.
void RegisterTalkingAdCustomeEvent(luabind::Registrar& r) {
  using E = TalkingAd_CustomeEvent;
  // The names follow the enumerators one for one. A misspelled enumerator stops the build, but a
  // misspelled string does not: the script would simply find no value under the name it expects.
  r.BeginEnum<E>("TalkingAd_CustomeEvent")
      .EnumValue("EVENT_ONAPP_START", E::EVENT_ONAPP_START)
      .EnumValue("EVENT_ONOSTAV_AWAKE", E::EVENT_ONOSTAV_AWAKE)
      .EnumValue("EVENT_ONHTTPREQUEST_OK", E::EVENT_ONHTTPREQUEST_OK)
      .EnumValue("EVENT_UPDATERES_BEGIN", E::EVENT_UPDATERES_BEGIN)
      .EnumValue("EVENT_UPDATERES_OK", E::EVENT_UPDATERES_OK)
      .EnumValue("EVENT_ENTERLOGIN", E::EVENT_ENTERLOGIN)
      .EnumValue("EVENT_ENTERHALL", E::EVENT_ENTERHALL)
      .EnumValue("EVENT_CLICKVIP", E::EVENT_CLICKVIP)
      .EndEnum();
}

// Binds the channel configuration. Apart from the constructor and three methods, everything is
// read-only, so scripts can branch on settings such as PayType or IsMain but cannot change them
// through this class.
void RegisterChannelBridge(luabind::Registrar& r) {
  using B = ChannelBridge;
  // Instance is the non-owning alias from ChannelInstance, while the constructor yields a separate
  // object, so scripts that want the process-wide configuration have to go through Instance.
  // GetPayType and PayType are two distinct members bound side by side, one called as a method and
  // one read as a property. The Bugly property belongs to this class and is unrelated to the
  // PlatformType value of the same name.
  r.BeginClass<ChannelBridge>("ChannelBridge")
      .Constructor<ChannelBridge>()
      .Function<&B::GetDataFromNative>("GetDataFromNative")
      .Function<&B::GetPayType>("GetPayType")
      .Function<&B::DoAction>("DoAction")
      .ReadOnly<&ChannelInstance>("Instance")
      .ReadOnly<&B::Data>("Data")
      .ReadOnly<&B::ProductName>("ProductName")
      .ReadOnly<&B::ChannelName>("ChannelName")
      .ReadOnly<&B::PublishedVersion>("PublishedVersion")
      .ReadOnly<&B::ChannelID>("ChannelID")
      .ReadOnly<&B::ChannelType>("ChannelType")
      .ReadOnly<&B::NeedChannelAccountAutoLogin>("NeedChannelAccountAutoLogin")
      .ReadOnly<&B::ChannelPlatformType>("ChannelPlatformType")
      .ReadOnly<&B::NeedBindSDKAfterPurchase>("NeedBindSDKAfterPurchase")
      .ReadOnly<&B::ChannelAccountIDPrefix>("ChannelAccountIDPrefix")
      .ReadOnly<&B::PayType>("PayType")
      .ReadOnly<&B::IsMain>("IsMain")
      .ReadOnly<&B::NeedUseChannelQuit>("NeedUseChannelQuit")
      .ReadOnly<&B::NoQRBLabel>("NoQRBLabel")
      .ReadOnly<&B::LoadDetail>("LoadDetail")
      .ReadOnly<&B::NeedChannelAutoLogin>("NeedChannelAutoLogin")
      .ReadOnly<&B::Bugly>("Bugly")
      .EndClass();
}

// Binds the funnel recorder with engine::WenkBehaviour as its base, which links the script class
// to the engine's component type. No constructor is registered, so scripts do not create a
// recorder through this binding and reach the existing one through Instance.
void RegisterUserLostAnalysis(luabind::Registrar& r) {
  using U = UserLostAnalysis;
  // The StepByNumber cast picks the TriggerStep form taking a single int32_t, so no other form is
  // offered under that name. The variables are bound in two ways: machine_id_md5_raw and ChannleID
  // name one member each, while isActive and CurrentStep name a getter and a setter. Writing
  // CurrentStep from a script therefore calls set_CurrentStep and whatever work it does, where
  // writing ChannleID is a plain assignment.
  r.BeginClass<UserLostAnalysis, engine::WenkBehaviour>("UserLostAnalysis")
      .Function<static_cast<StepByNumber>(&U::TriggerStep)>("TriggerStep")
      .Function<&U::JavaTriggerStep>("JavaTriggerStep")
      .Function<&U::TriggerStepSyn>("TriggerStepSyn")
      .Variable<&FunnelIsActive, &FunnelSetActive>("isActive")
      .Variable<&U::machine_id_md5_raw>("machine_id_md5_raw")
      .Variable<&U::ChannleID>("ChannleID")
      .Variable<&U::CurrentStep, &U::set_CurrentStep>("CurrentStep")
      .ReadOnly<&FunnelInstance>("Instance")
      .EndClass();
}

// Binds the input facade as a static class: there is no object to create, and all members are used
// on the class table itself. Members that return engine records go through the Input wrappers
// above, which turn them into tables, while the rest are bound directly to OstavInput.
void RegisterOstavInput(luabind::Registrar& r) {
  using I = OstavInput;
  // GetKey, GetKeyDown and GetKeyUp each appear twice, once for a KeyCode and once for a string,
  // so a script may pass either kind of argument. The casts are required because the bare name of
  // an overloaded function does not identify a single address. The list properties build a whole
  // new table when their getter runs, so a script that loops over touches should read it once into
  // a local; reading it again for each element repeats the work and may see a different set.
  r.BeginStaticClass("OstavInput")
      .Function<&InputGetAccelerationEvent>("GetAccelerationEvent")
      .Function<&I::GetAxis>("GetAxis")
      .Function<&I::GetAxisRaw>("GetAxisRaw")
      .Function<&I::GetButton>("GetButton")
      .Function<&I::GetButtonDown>("GetButtonDown")
      .Function<&I::GetButtonUp>("GetButtonUp")
      .Function<&InputJoystickNames>("GetJoystickNames")
      .Function<static_cast<KeyByCode>(&I::GetKey)>("GetKey")
      .Function<static_cast<KeyByName>(&I::GetKey)>("GetKey")
      .Function<static_cast<KeyByCode>(&I::GetKeyDown)>("GetKeyDown")
      .Function<static_cast<KeyByName>(&I::GetKeyDown)>("GetKeyDown")
      .Function<static_cast<KeyByCode>(&I::GetKeyUp)>("GetKeyUp")
      .Function<static_cast<KeyByName>(&I::GetKeyUp)>("GetKeyUp")
      .Function<&I::GetMouseButton>("GetMouseButton")
      .Function<&I::GetMouseButtonDown>("GetMouseButtonDown")
      .Function<&I::GetMouseButtonUp>("GetMouseButtonUp")
      .Function<&InputGetTouch>("GetTouch")
      .Function<&I::IsJoystickPreconfigured>("IsJoystickPreconfigured")
      .Function<&I::ResetInputAxes>("ResetInputAxes")
      .Variable<&I::backButtonLeavesApp, &I::set_backButtonLeavesApp>("backButtonLeavesApp")
      .Variable<&I::compensateSensors, &I::set_compensateSensors>("compensateSensors")
      .Variable<&I::compositionCursorPos, &I::set_compositionCursorPos>("compositionCursorPos")
      .Variable<&I::imeCompositionMode, &I::set_imeCompositionMode>("imeCompositionMode")
      .Variable<&I::multiTouchEnabled, &I::set_multiTouchEnabled>("multiTouchEnabled")
      .Variable<&I::simulateMouseWithTouches, &I::set_simulateMouseWithTouches>("simulateMouseWithTouches")
      .ReadOnly<&I::acceleration>("acceleration")
      .ReadOnly<&I::accelerationEventCount>("accelerationEventCount")
      .ReadOnly<&InputAccelerationEvents>("accelerationEvents")
      .ReadOnly<&I::anyKey>("anyKey")
      .ReadOnly<&I::anyKeyDown>("anyKeyDown")
      .ReadOnly<&InputCompass>("compass")
      .ReadOnly<&I::compositionString>("compositionString")
      .ReadOnly<&I::deviceOrientation>("deviceOrientation")
      .ReadOnly<&InputGyro>("gyro")
      .ReadOnly<&I::imeIsSelected>("imeIsSelected")
      .ReadOnly<&I::inputString>("inputString")
      .ReadOnly<&InputLocation>("location")
      .ReadOnly<&I::mousePosition>("mousePosition")
      .ReadOnly<&I::mousePresent>("mousePresent")
      .ReadOnly<&I::mouseScrollDelta>("mouseScrollDelta")
      .ReadOnly<&I::stylusTouchSupported>("stylusTouchSupported")
      .ReadOnly<&I::touchCount>("touchCount")
      .ReadOnly<&InputTouches>("touches")
      .ReadOnly<&I::touchPressureSupported>("touchPressureSupported")
      .ReadOnly<&I::touchSupported>("touchSupported")
      .EndClass();
}

// Binds the web page panel, another WenkBehaviour type without a registered constructor, so
// scripts work with a panel handed to them. AddPreloads opens it as "CS.WebViewUi".
void RegisterWebViewUi(luabind::Registrar& r) {
  using W = CS::WebViewUi;
  // The four write-only names go to set_ functions, so assigning ShowWeb is really a call that can
  // trigger work, and no getter is bound for reading it back. WebBackground is bound as nullable,
  // unlike the other variables, so its empty state is part of the contract and scripts should test
  // for it. The C++ member WebView is exposed as "WebViewObject"; the differing names must be kept
  // in mind when tracing a script's access.
  r.BeginClass<CS::WebViewUi, engine::WenkBehaviour>("WebViewUi")
      .Function<&W::StartMoveEnd>("StartMoveEnd")
      .Function<&W::LoadURL>("LoadURL")
      .Function<&W::SetActive>("SetActive")
      .NullableVariable<&W::WebBackground>("WebBackground")
      .Variable<&W::URLString>("URLString")
      .Variable<&W::unEnableShareTime>("unEnableShareTime")
      .Variable<&W::delayShowTime>("delayShowTime")
      .Variable<&W::OnJsCallBack>("OnJsCallBack")
      .ReadOnly<&W::WebView>("WebViewObject")
      .WriteOnly<&W::set_DelayLoadTime>("DelayLoadTime")
      .WriteOnly<&W::set_ShowWeb>("ShowWeb")
      .WriteOnly<&W::set_LoadLoadingView>("LoadLoadingView")
      .WriteOnly<&W::set_DelayShowWebTimes>("DelayShowWebTimes")
      .EndClass();
}

}  // namespace binder
