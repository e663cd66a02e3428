/*
 * Gives scripts one process-wide entry to the SDK: requests take a number and go down to the core,
 * and the core's results come back up as events. Start joins the two directions by putting a
 * handler into each of the core's ten slots. The counter reqId is shared by both: requests advance
 * it, events carry its value at the moment they are raised, and the results that pass through
 * ForwardAndCount advance it too.
 */
#include "client/platform/sdk/sdk_util_handler.h"

#include "client/core/scheduler/commons_task_hosts.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "engine/tasks/task.h"

// The platform types by name, each one: a using-directive would reach the sources compiled after this one.
using Varlin::Utils::Sdk::Ostav::NotImplementedError;
using Varlin::Utils::Sdk::Ostav::PlatformAction;
using Varlin::Utils::Sdk::Ostav::ResponseState;
using Varlin::Utils::Sdk::Ostav::ResultData;
using Varlin::Utils::Sdk::Ostav::SDKUtilCenter;
using Varlin::Utils::Sdk::Ostav::SDKUtilRequestResults;
using Varlin::Utils::Sdk::Ostav::ShareContentType;

namespace {

// Sole owner of the facade. After ResetStatics the next Instance call makes a new one with counter
// 0, no core and no subscribers, and references taken earlier dangle.
std::unique_ptr<SDKUtilHandler> g_sdkUtilHandler;

// An authorisation result that found nobody listening gets one more chance half a second later.
engine::Task RetryAuthorisation(ResponseState state, int32_t type, ResultData data) {
  // The arguments are taken by value so that they live in the coroutine across this wait.
  co_await engine::WaitForSeconds{0.5f};
  // Looked up after the wait and not captured before it, since the facade may have been replaced
  // in the meantime.
  SDKUtilHandler& handler = SDKUtilHandler::Instance();
  // The event carries the counter as it stands now, including requests made during the wait. If
  // there is still no subscriber, no further attempt follows; a success can still be read through
  // GetRequestResult.
  if (!handler.authSuccessHandler.empty()) handler.authSuccessHandler.Raise(handler.reqId, state, type, data);
}

}  // namespace

SDKUtilHandler& SDKUtilHandler::Instance() {
  if (!g_sdkUtilHandler) g_sdkUtilHandler = std::make_unique<SDKUtilHandler>();
  return *g_sdkUtilHandler;
}

void SDKUtilHandler::ResetStatics() { g_sdkUtilHandler.reset(); }

void SDKUtilHandler::Start(const std::shared_ptr<engine::SceneObject>& go) {
  if (center) return;
  center = std::make_shared<SDKUtilCenter>();
  // Wraps a member function as a core listener. The lambda holds a bare this, so the core must not
  // deliver answers after this facade is gone.
  auto bind = [this](void (SDKUtilHandler::*handler)(int32_t, ResponseState, int32_t, ResultData)) {
    return [this, handler](int32_t reqID, ResponseState state, int32_t type, ResultData data) {
      (this->*handler)(reqID, state, type, std::move(data));
    };
  };
  center->authHandler = bind(&SDKUtilHandler::AuthResultHandler);
  center->shareHandler = bind(&SDKUtilHandler::ShareResultHandler);
  center->showUserHandler = bind(&SDKUtilHandler::GetUserInfoResultHandler);
  center->getFriendsHandler = bind(&SDKUtilHandler::GetFriendsResultHandler);
  center->followFriendHandler = bind(&SDKUtilHandler::FollowFriendResultHandler);
  center->purchaseResultHandler = bind(&SDKUtilHandler::PurchaseResultHandler);
  center->backToGameEnterHandler = bind(&SDKUtilHandler::BackToGameEnterHandler);
  center->exitErrorHandler = bind(&SDKUtilHandler::ExitErrorHandler);
  center->getuuid = bind(&SDKUtilHandler::GetUuid);
  center->sdkInitHandler = bind(&SDKUtilHandler::SDKInitCallBack);
  // Comes after the slots are filled because it contacts the native module; an answer that met an
  // empty slot would reach nobody. A null go still leaves a core in place, whose operations then
  // return defaults.
  center->Awake(go);
}

void SDKUtilHandler::_Callback(const std::optional<std::string>& data) {
  if (center) center->_Callback(data);
}

void SDKUtilHandler::Authorize(int32_t platform, const nlohmann::json& arrParams) {
  // The number is taken even without a core: two requests before Start use up 0 and 1, and the
  // first one after it carries 2.
  const int32_t req = NextRequest();
  if (center) center->Authorize(req, platform, arrParams);
}

void SDKUtilHandler::GetUserInfo(int32_t platform) {
  const int32_t req = NextRequest();
  if (center) center->GetUserInfo(req, platform);
}

void SDKUtilHandler::Purchase(int32_t platform, const nlohmann::json& arrParams) {
  const int32_t req = NextRequest();
  if (center) center->Purchase(req, platform, arrParams);
}

void SDKUtilHandler::PurchaseVerified(int32_t platform) {
  const int32_t req = NextRequest();
  // After Start the Android action throws NotImplementedError from here, with the number already
  // used.
  if (center) center->PurchaseVerified(req, platform);
}

void SDKUtilHandler::ShareContent(int32_t platform, const nlohmann::json& content, int32_t shareType) {
  const int32_t req = NextRequest();
  // The script's number is cast without a range test, so a value outside the enum travels on
  // unchanged.
  if (center) center->ShareContent(req, platform, content, static_cast<ShareContentType>(shareType));
}

void SDKUtilHandler::ActionNatively(int32_t platform, const nlohmann::json& arrParams) {
  const int32_t req = NextRequest();
  if (center) center->ActionNatively(req, platform, arrParams);
}

std::string SDKUtilHandler::GetChannelID(int32_t platform) {
  const int32_t req = NextRequest();
  // The answer is returned directly, yet the call uses up a request number like the others.
  return center ? center->GetChannelID(req, platform) : std::string();
}

std::string SDKUtilHandler::GetStartupParams() {
  const int32_t req = NextRequest();
  return center ? center->GetStartupParams(req) : std::string();
}

bool SDKUtilHandler::IsSDKInstalled(int32_t type) { return center ? center->IsSDKInstalled(type) : false; }

ResultData SDKUtilHandler::GetRequestResult(int32_t type, int32_t action) {
  if (!center || !center->Results) return nullptr;
  return center->Results->Get(type, static_cast<PlatformAction>(action));
}

std::string SDKUtilHandler::GetRequestResultAccountID(int32_t type) {
  // Only successes are stored, so a later failed or cancelled authorisation leaves the previous
  // account readable here.
  const ResultData auth = GetRequestResult(type, static_cast<int32_t>(PlatformAction::ACTION_AUTHORIZING));
  if (!auth || !auth->is_object()) return std::string();
  const auto account = auth->find(SDKUtilRequestResults::ACCOUNT_ID);
  if (account == auth->end() || account->is_null()) return std::string();
  // An id sent as a number is given as its JSON text, 12345 as "12345"; get<std::string> would
  // throw on it.
  return account->is_string() ? account->get<std::string>() : account->dump();
}

std::string SDKUtilHandler::WrapTointPrefix(int32_t type, const std::string& value) {
  return std::to_string(type) + "_" + value;
}

// --- The core's listeners. The answer's own request number is not passed on: the scripts get the
// facade's counter, as they always have.

void SDKUtilHandler::AuthResultHandler(int32_t, ResponseState state, int32_t type, ResultData data) {
  // Recorded for success, failure and cancellation alike, and before the subscriber test. The
  // retry raises the event itself without coming back here, so one answer counts as one step.
  UserLostAnalysis::Instance()->TriggerStep(E_USERLOST_STEP::SDKAuthResult);
  if (authSuccessHandler.empty()) {
    CommonsTaskHosts::StartCoroutine(RetryAuthorisation(state, type, std::move(data)));
    return;
  }
  // NextRequest has already counted on: if Authorize went out as 7 and nothing else has counted
  // since, the event carries 8.
  authSuccessHandler.Raise(reqId, state, type, data);
}

void SDKUtilHandler::GetUserInfoResultHandler(int32_t, ResponseState state, int32_t type, ResultData data) {
  UserLostAnalysis::Instance()->TriggerStep(E_USERLOST_STEP::SDKGetUserInfoResult);
  // Unlike an authorisation, a result without a subscriber is dropped at once and not tried again.
  if (!showUserSuccessHandler.empty()) showUserSuccessHandler.Raise(reqId, state, type, data);
}

void SDKUtilHandler::ShareResultHandler(int32_t, ResponseState state, int32_t type, ResultData data) {
  if (!shareResultHandler.empty()) shareResultHandler.Raise(reqId, state, type, data);
}

void SDKUtilHandler::PurchaseResultHandler(int32_t, ResponseState state, int32_t type, ResultData data) {
  if (!purchaseResultHandler.empty()) purchaseResultHandler.Raise(reqId, state, type, data);
}

void SDKUtilHandler::ForwardAndCount(const ResultEvent& event, ResponseState state, int32_t type,
                                     const ResultData& data) {
  if (event.empty()) return;
  // The count moves only after the subscribers return: with the counter at 4 they receive 4 and it
  // then becomes 5. If one throws, it stays at 4.
  event.Raise(reqId, state, type, data);
  ++reqId;
}

void SDKUtilHandler::BackToGameEnterHandler(int32_t, ResponseState state, int32_t type, ResultData data) {
  ForwardAndCount(backToGameEnterHandler, state, type, data);
}

void SDKUtilHandler::ExitErrorHandler(int32_t, ResponseState state, int32_t type, ResultData data) {
  ForwardAndCount(exitErrorHandler, state, type, data);
}

void SDKUtilHandler::GetUuid(int32_t, ResponseState state, int32_t type, ResultData data) {
  // The core routes only successes of this action, and likewise of the exit error, so failures and
  // cancellations do not move the counter.
  ForwardAndCount(getuuid, state, type, data);
}

void SDKUtilHandler::SDKInitCallBack(int32_t, ResponseState state, int32_t type, ResultData data) {
  ForwardAndCount(sdkInitCallBack, state, type, data);
}

void SDKUtilHandler::GetFriendsResultHandler(int32_t, ResponseState, int32_t, ResultData) {
  // Reached for success, failure and cancellation, since the slot is filled. On success the core
  // has already stored the friend list, so GetRequestResult can still return it.
  throw NotImplementedError();
}

void SDKUtilHandler::FollowFriendResultHandler(int32_t, ResponseState, int32_t, ResultData) {
  throw NotImplementedError();
}
