#pragma once
// The numbers that travel between the scripts, the SDK bridge and the native SDK module, the response
// states and the result callback. The bridge never interprets a platform number: it passes it through
// and keys its result store with it.

#include <cstdint>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

namespace Varlin::Utils::Sdk::Ostav {

enum class ResponseState : int32_t { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

// The result members as the native module sent them (a JSON object); null for a cancel.
using ResultData = std::shared_ptr<const nlohmann::json>;

using EventResultListener = std::function<void(int32_t reqID, ResponseState state, int32_t type, ResultData data)>;

enum class PlatformAction : int32_t {
  ACTION_NONE = 0,
  ACTION_AUTHORIZING = 1,
  ACTION_GETTING_FRIEND_LIST = 2,
  ACTION_FOLLOWING_USER = 6,
  ACTION_USER_INFOR = 8,
  ACTION_SHARE = 9,
  ACTION_PURCHASE = 10,
  ACTION_PURCHASE_VERIFIED = 11,
  ACTION_ENTER_GAME = 12,
  ACTION_LEAVE_GAME = 13,
  ACTION_BACKTOGAMEENTER = 14,
  ACTION_LEVELUP_ROLE = 15,
  ACTION_ENTERLOADING = 16,
  ACTION_CLOSELOADING = 17,
  ACTION_EXITERROR = 18,
  ACTION_USESDKEXIT = 19,
  ACTION_ONREGISTER = 20,
  ACTION_ONLOGIN = 21,
  ACTION_ONPAY = 22,
  ACTION_ONTALKAD_CUSTOMEVENT = 23,
  ACTION_GETUUID = 24,
  ACTION_SENDUUID = 25,
  ACTION_SDKINIT = 26,
};

// The share type passed with a share request.
enum class ShareContentType : int32_t { Webpage = 256, WebpageSession = 257, Image = 512, ImageSession = 513 };

// Ad-tracking custom events, offered to the scripts.
enum class TalkingAd_CustomeEvent : int32_t {
  EVENT_ONAPP_START = 1,
  EVENT_ONOSTAV_AWAKE = 2,
  EVENT_ONHTTPREQUEST_OK = 3,
  EVENT_UPDATERES_BEGIN = 4,
  EVENT_UPDATERES_OK = 5,
  EVENT_ENTERLOGIN = 6,
  EVENT_ENTERHALL = 7,
  EVENT_CLICKVIP = 8,
};

// The outside social, payment, store and channel platforms the native module knows, by number.
enum class PlatformType : int32_t {
  Unknown = 0, SinaWeibo = 1, TencentWeibo = 2, DouBan = 5, QZone = 6, Renren = 7, Kaixin = 8, Pengyou = 9,
  Facebook = 10, Twitter = 11, Evernote = 12, Foursquare = 13, GooglePlus = 14, Instagram = 15, LinkedIn = 16,
  Tumblr = 17, Mail = 18, SMS = 19, Print = 20, Copy = 21, WeChatSession = 22, WeChatTimeline = 23, QQ = 24,
  Instapaper = 25, Pocket = 26, YouDaoNote = 27, SohuKan = 28, Pinterest = 30, Flickr = 34, Dropbox = 35,
  VKontakte = 36, WeChatFav = 37, YiXinSession = 38, YiXinTimeline = 39, YiXinFav = 40, MingDao = 41, Line = 42,
  WhatsApp = 43, KakaoTalk = 44, KakaoStory = 45, FacebookMessenger = 46, Bluetooth = 48, Alipay = 50,
  QQMSDK = 51, APPStore = 52, Popgame = 53, JPush = 54, Amigo = 55, AnZhi = 56, TalkingData = 57, XiaoMi = 58,
  WanDouJia = 59, QiHoo = 60, YSDK = 61, HuaWei = 62, UC = 63, OPPO = 64, LENOVO = 65, LENOVO_IPAY = 66,
  MEIZU = 67, AlipayNew = 68, Gotye = 69, CoolPad = 70, YINGYONGHUI = 75, VIVO = 77, SAMSUNG = 78,
  DANGLEWANG = 79, XY = 80, SwiftPass = 81, HTCJOLO = 82, SOGOU = 83, TB = 84, BAIDU = 85, PORVEK = 90,
  Drovenhal = 91, Nubia = 92, QDX = 93, IAPHF = 94, Borlep = 95, Wimset = 96, Drune = 97, SwiftPassWap = 100,
  MASTERKEY = 101, HxVOICE = 102, VIVODS = 103, LUMBEK = 104, PARVOLT = 105, UCSINGLE = 106, TOLVIC = 356,
  VIVOXX = 380, BRELK = 384, GRENDIM = 385, OPPOAD = 641, Bugly = 993, Testin = 994, AnySDK = 995,
  EvernoteInternational = 996, WechatPlatform = 997, QQPlatform = 998, Any = 999,
};

}  // namespace Varlin::Utils::Sdk::Ostav
