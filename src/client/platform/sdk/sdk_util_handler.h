#pragma once
// The script-facing SDK facade: numbers requests, owns the core (SDKUtilCenter) once Start has bound it to
// the scene object that receives the native module's answers, and raises eight result events. The
// scripts' result forwarder subscribes to them when the scripts start. Main thread only.
//
// For the entry component:
//   SDKUtilHandler::Instance().Start(entryObject);             // once, at the login hand-over
//   SDKUtilHandler::Instance()._Callback(text);                // each "_Callback" message on that object
// A listener that throws ends the handling of that answer and the failure reaches the caller of
// _Callback (the message dispatch logs it).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/core/events/event.h"
#include "client/platform/sdk/sdk_types.h"
#include "client/platform/sdk/sdk_util_center.h"
#include "engine/core/scene_object.h"

class SDKUtilHandler {
 public:
  using ResponseState = Varlin::Utils::Sdk::Ostav::ResponseState;
  using ResultData = Varlin::Utils::Sdk::Ostav::ResultData;
  using ResultEvent = hx::Event<void(int32_t, ResponseState, int32_t, ResultData)>;

  // Made on first use, without a lock; lives until the process state is reset.
  static SDKUtilHandler& Instance();
  static void ResetStatics();

  std::shared_ptr<Varlin::Utils::Sdk::Ostav::SDKUtilCenter> center;
  ResultEvent authSuccessHandler;
  ResultEvent showUserSuccessHandler;
  ResultEvent purchaseResultHandler;
  ResultEvent shareResultHandler;
  ResultEvent backToGameEnterHandler;
  ResultEvent exitErrorHandler;
  ResultEvent getuuid;
  ResultEvent sdkInitCallBack;
  // Only grows: the first request of a run carries 0.
  int32_t reqId = 0;

  // The first call makes the core, fills its listener slots and binds it to `go`; later calls do nothing.
  void Start(const std::shared_ptr<engine::SceneObject>& go);
  // One answer of the native module; ignored before Start.
  void _Callback(const std::optional<std::string>& data);

  // Requests: each takes the current counter as its request number, then counts on.
  void Authorize(int32_t platform, const nlohmann::json& arrParams);
  void GetUserInfo(int32_t platform);
  void Purchase(int32_t platform, const nlohmann::json& arrParams);
  void PurchaseVerified(int32_t platform);
  void ShareContent(int32_t platform, const nlohmann::json& content, int32_t shareType);
  void ActionNatively(int32_t platform, const nlohmann::json& arrParams);
  std::string GetChannelID(int32_t platform);
  std::string GetStartupParams();

  bool IsSDKInstalled(int32_t type);
  // The stored last success of platform `type` and `action`; none before any.
  ResultData GetRequestResult(int32_t type, int32_t action);
  // "accountId" of the platform's stored authorisation success; "" without one.
  std::string GetRequestResultAccountID(int32_t type);
  // "57" and "abc" give "57_abc".
  static std::string WrapTointPrefix(int32_t type, const std::string& value);

  // The core's ten listeners: forward to the events with the facade's own counter as request number.
  void AuthResultHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data);
  void GetUserInfoResultHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data);
  void ShareResultHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data);
  void PurchaseResultHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data);
  void BackToGameEnterHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data);
  void ExitErrorHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data);
  void GetUuid(int32_t reqID, ResponseState state, int32_t type, ResultData data);
  void SDKInitCallBack(int32_t reqID, ResponseState state, int32_t type, ResultData data);
  // Friend lists and follows are not carried to the scripts: both throw NotImplementedError.
  void GetFriendsResultHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data);
  void FollowFriendResultHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data);

 private:
  int32_t NextRequest() { return reqId++; }
  // Forwards when the event has a subscriber, then counts on; the counter stays when nobody listens.
  void ForwardAndCount(const ResultEvent& event, ResponseState state, int32_t type, const ResultData& data);
};
