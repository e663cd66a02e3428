/*
 * Carries requests out to the native action and brings its answers back in. An answer is parsed,
 * checked and split by status into success, failure or cancellation, and RouteOf and Slot then
 * decide whether a listener hears of it and which one. Successes also go into Results, which
 * outlasts the listener call. Awake sets up both Results and action; while action is empty,
 * requests do nothing and queries return a default. Listeners should be in their slots before
 * Awake, since answers may follow from then on.
 */
#include "client/platform/sdk/sdk_util_center.h"

#include <limits>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/text/json_numbers.h"
#include "client/platform/sdk/sdk_log_redaction.h"
#include "client/platform/sdk/sdk_util_action_android.h"
#include "engine/log/engine_log.h"
#include "engine/text/bounded_json.h"

namespace Varlin::Utils::Sdk::Ostav {

namespace {

using TemplatePlugins::Log::LogManager;

// A member read as a 32-bit integer: missing or null is 0; none when it cannot be one (the answer drops).
std::optional<int32_t> ReadInt32(const nlohmann::json& answer, const char* key) {
  const auto member = answer.find(key);
  // An absent number counts as 0 rather than as an error, so an answer without "reqID" is still
  // delivered, as request 0.
  if (member == answer.end() || member->is_null()) return 0;
  const auto value = hx::JsonRoundedInteger(*member);
  // The range is tested before the cast, which would otherwise change the value: 3000000000 is
  // above 2147483647, so it gives none.
  if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(*value);
}

void DebugInfo(std::string_view text) {
  // The text goes in as an argument and not as the format, so braces in JSON are not taken for
  // placeholders.
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("{0}", std::string(text));
}

// Which answers of an action reach its listener.
struct Route {
  bool success, failure, cancel;
};

// Narrows delivery per action; it has no say in what is stored. An ACTION_GETUUID failure, for
// example, has a slot but stops here, while its success passes.
Route RouteOf(PlatformAction act) {
  switch (act) {
    case PlatformAction::ACTION_EXITERROR:
    case PlatformAction::ACTION_GETUUID: return {true, false, false};
    case PlatformAction::ACTION_SDKINIT: return {true, true, false};
    default: return {true, true, true};
  }
}

}  // namespace

// Returns a pointer into this object, so it is valid only as long as the center is. A non-null
// result says that the action has a slot, not that a listener is set; callers test that
// separately. A new action needs a case here to be heard at all.
EventResultListener* SDKUtilCenter::Slot(PlatformAction act) {
  switch (act) {
    case PlatformAction::ACTION_AUTHORIZING: return &authHandler;
    case PlatformAction::ACTION_GETTING_FRIEND_LIST: return &getFriendsHandler;
    case PlatformAction::ACTION_FOLLOWING_USER: return &followFriendHandler;
    case PlatformAction::ACTION_USER_INFOR: return &showUserHandler;
    case PlatformAction::ACTION_SHARE: return &shareHandler;
    case PlatformAction::ACTION_PURCHASE: return &purchaseResultHandler;
    case PlatformAction::ACTION_BACKTOGAMEENTER: return &backToGameEnterHandler;
    case PlatformAction::ACTION_EXITERROR: return &exitErrorHandler;
    case PlatformAction::ACTION_GETUUID: return &getuuid;
    case PlatformAction::ACTION_SDKINIT: return &sdkInitHandler;
    default: return nullptr;
  }
}

void SDKUtilCenter::Awake(const std::shared_ptr<engine::SceneObject>& gameObject) {
  // A fresh store on each call: successes kept from an earlier Awake are no longer reachable
  // through Results.
  Results = std::make_shared<SDKUtilRequestResults>();
  const nlohmann::json init = {{"url_api", CommonVariable::HttpPlatformUrlApi() + "index"},
                               {"url_ip", CommonVariable::HttpPlatformUrlApi_IP() + "index"}};
  // The action exists even when its Java object could not be made, so the tests of action
  // elsewhere show only that it was set, not that the native module works.
  action = std::make_shared<SDKUtilActionAndroid>(gameObject);
  const std::string params = init.dump();
  if (BaseConfig::debugOutPut) engine::EngineLog::Warning("RigisterAppAndSetPlatformConfig - params: " + params);
  action->RigisterAppAndSetPlatformConfig(params);
}

void SDKUtilCenter::_Callback(const std::optional<std::string>& data) {
  if (!data) return;
  // Tested here as well as in DebugInfo so that the redacted copy is built only when it will be
  // logged.
  if (BaseConfig::debugOutPut) DebugInfo("_Callback -- (" + RedactedAnswerText(*data) + ")");
  std::optional<nlohmann::json> parsed = engine::TryParseJson(*data);
  // Text that does not parse becomes JSON null, so the one test below turns away bad text, null,
  // arrays and {} alike.
  nlohmann::json answer = parsed ? std::move(*parsed) : nlohmann::json();
  if (!answer.is_object() || answer.empty()) {
    DebugInfo("_Callback -- res == null || res.Count <= 0");
    return;
  }
  const auto status = ReadInt32(answer, "status");
  const auto reqID = ReadInt32(answer, "reqID");
  const auto platform = ReadInt32(answer, "platform");
  const auto act = ReadInt32(answer, "action");
  // One unusable number drops the whole answer: with "platform" at 3000000000 no listener is
  // called, however good the other three are.
  if (!status || !reqID || !platform || !act) return;

  const auto state = static_cast<ResponseState>(*status);
  // Handled before "res" is looked at, because a cancellation needs no result data.
  if (state == ResponseState::Cancel) {
    OnCancel(*reqID, *platform, static_cast<PlatformAction>(*act));
    return;
  }
  if (state != ResponseState::Success && state != ResponseState::Fail) return;
  const auto res = answer.find("res");
  // A success or failure without an object under "res" ends here, neither stored nor reported to a
  // listener.
  if (res == answer.end() || !res->is_object()) return;
  // Moved out of the local answer, which is not read again, and made const so that the store and
  // the listeners can share one copy.
  auto map = std::make_shared<const nlohmann::json>(std::move(*res));
  if (state == ResponseState::Fail) OnError(*reqID, *platform, static_cast<PlatformAction>(*act), std::move(map));
  else OnComplete(*reqID, *platform, static_cast<PlatformAction>(*act), std::move(map));
}

void SDKUtilCenter::OnComplete(int32_t reqID, int32_t platform, PlatformAction act, ResultData res) {
  if (!Results) Results = std::make_shared<SDKUtilRequestResults>();
  // Stored before any listener test, so a success is kept even for an action without a slot. The
  // listener gets what Set returns, not the value passed in.
  res = Results->Set(platform, act, std::move(res));
  EventResultListener* slot = Slot(act);
  if (slot != nullptr && RouteOf(act).success && *slot) (*slot)(reqID, ResponseState::Success, platform, res);
}

// Failures are not stored, so an earlier success of the same platform and action stays in Results.
void SDKUtilCenter::OnError(int32_t reqID, int32_t platform, PlatformAction act, ResultData res) {
  EventResultListener* slot = Slot(act);
  if (slot != nullptr && RouteOf(act).failure && *slot) (*slot)(reqID, ResponseState::Fail, platform, res);
}

void SDKUtilCenter::OnCancel(int32_t reqID, int32_t platform, PlatformAction act) {
  EventResultListener* slot = Slot(act);
  // Cancellations carry null data, so a listener has to test the pointer before reading it.
  if (slot != nullptr && RouteOf(act).cancel && *slot) (*slot)(reqID, ResponseState::Cancel, platform, nullptr);
}

bool SDKUtilCenter::IsSDKInstalled(int32_t type) {
  if (!action) return false;
  // The catch takes exceptions of any type, and a failed query then reads the same as a platform
  // that is not installed.
  try {
    return action->IsSDKInstalled(type);
  } catch (...) {
    return false;
  }
}

void SDKUtilCenter::Authorize(int32_t reqID, int32_t platform, const nlohmann::json& arrParams) {
  if (!action) return;
  const std::string json = arrParams.dump();
  // Only the log gets the redacted copy; the native module receives the full parameters encoded
  // above.
  if (BaseConfig::debugOutPut) engine::EngineLog::Log("授权的平台是：" + RedactSdkSecrets(arrParams).dump());
  action->Authorize(reqID, platform, json);
}

void SDKUtilCenter::Purchase(int32_t reqID, int32_t platform, const nlohmann::json& arrParams) {
  if (action) action->Purchase(reqID, platform, arrParams.dump());
}

void SDKUtilCenter::ActionNatively(int32_t reqID, int32_t platform, const nlohmann::json& arrParams) {
  if (action) action->ActionNatively(reqID, platform, arrParams.dump());
}

void SDKUtilCenter::GetUserInfo(int32_t reqID, int32_t platform) {
  if (action) action->GetUserInfo(reqID, platform);
}

void SDKUtilCenter::PurchaseVerified(int32_t reqID, int32_t platform) {
  // With the Android action in place this throws NotImplementedError; before Awake it does
  // nothing.
  if (action) action->PurchaseVerified(reqID, platform);
}

void SDKUtilCenter::ShareContent(int32_t reqID, int32_t platform, const nlohmann::json& content,
                                 ShareContentType shareType) {
  // Content is passed on as a JSON value, not as text: the action does the encoding, whereas
  // Authorize and Purchase encode here.
  if (action) action->ShareContent(reqID, platform, content, shareType);
}

void SDKUtilCenter::ShareContent(int32_t reqID, const std::vector<int32_t>& platforms, const nlohmann::json& content,
                                 ShareContentType shareType) {
  if (action) action->ShareContent(reqID, platforms, content, shareType);
}

void SDKUtilCenter::ShowShareMenu(int32_t reqID, const std::vector<int32_t>& platforms, const nlohmann::json& content,
                                  int32_t x, int32_t y) {
  if (action) action->ShowShareMenu(reqID, platforms, content, x, y);
}

void SDKUtilCenter::ShowShareView(int32_t reqID, int32_t platform, const nlohmann::json& content) {
  if (action) action->ShowShareView(reqID, platform, content);
}

void SDKUtilCenter::GetFriendList(int32_t reqID, int32_t platform, int32_t count, int32_t page) {
  if (action) action->GetFriendList(reqID, platform, count, page);
}

void SDKUtilCenter::AddFriend(int32_t reqID, int32_t platform, const std::string& account) {
  if (action) action->AddFriend(reqID, platform, account);
}

void SDKUtilCenter::CancelAuthorize(int32_t platform) {
  if (action) action->CancelAuthorize(platform);
}

bool SDKUtilCenter::IsAuthorizedValid(int32_t platform) { return action ? action->IsAuthorizedValid(platform) : false; }

bool SDKUtilCenter::IsClientValid(int32_t platform) { return action ? action->IsClientValid(platform) : false; }

// Null here can mean that Awake has not run, while an action without its Java object gives an
// empty object instead.
ResultData SDKUtilCenter::GetAuthInfo(int32_t platform) { return action ? action->GetAuthInfo(platform) : nullptr; }

void SDKUtilCenter::CloseSSOWhenAuthorize(bool open) {
  if (action) action->CloseSSOWhenAuthorize(open);
}

std::string SDKUtilCenter::GetChannelID(int32_t reqID, int32_t platform) {
  return action ? action->GetChannelID(reqID, platform) : std::string();
}

std::string SDKUtilCenter::GetStartupParams(int32_t reqID) {
  return action ? action->GetStartupParams(reqID) : std::string();
}

ResultData SDKUtilCenter::HashTableToDictionary(const nlohmann::json& table) {
  nlohmann::json map = nlohmann::json::object();
  if (table.is_object()) {
    map = table;
  } else if (table.is_array()) {
    // ["a", "b"] becomes {"1": "a", "2": "b"}. The keys are text, so iteration follows text order,
    // with "10" before "2". A table that is neither object nor array skips this and yields an
    // empty map, not null.
    for (size_t i = 0; i < table.size(); ++i) map[std::to_string(i + 1)] = table[i];
  }
  return std::make_shared<const nlohmann::json>(std::move(map));
}

}  // namespace Varlin::Utils::Sdk::Ostav
