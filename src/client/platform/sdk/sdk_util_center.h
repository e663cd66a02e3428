#pragma once
// The core of the SDK bridge: owns the native action object, JSON-encodes parameter tables, parses the
// native module's answers, keeps the last success per platform and action, and routes each result by its
// action to one of ten single listeners. Main thread.
//
// Only IsSDKInstalled catches native failures; every other operation lets them reach its caller. A
// listener that throws ends the handling of that answer (a success is stored first).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/platform/sdk/i_sdk_util_action.h"
#include "client/platform/sdk/sdk_types.h"
#include "client/platform/sdk/sdk_util_request_results.h"
#include "engine/core/scene_object.h"

namespace Varlin::Utils::Sdk::Ostav {

class SDKUtilCenter {
 public:
  using EventResultListener = Ostav::EventResultListener;

  std::shared_ptr<ISDKUtilAction> action;
  EventResultListener authHandler;
  EventResultListener shareHandler;
  EventResultListener showUserHandler;
  EventResultListener getFriendsHandler;
  EventResultListener followFriendHandler;
  EventResultListener purchaseResultHandler;
  EventResultListener backToGameEnterHandler;
  EventResultListener exitErrorHandler;
  EventResultListener getuuid;
  EventResultListener sdkInitHandler;
  std::shared_ptr<SDKUtilRequestResults> Results;

  // Makes the result store and the Android action bound to `gameObject` (its answers arrive there as
  // "_Callback"), and sends the initialisation message with the platform API addresses.
  void Awake(const std::shared_ptr<engine::SceneObject>& gameObject);

  // One answer text of the native module.
  void _Callback(const std::optional<std::string>& data);
  void OnComplete(int32_t reqID, int32_t platform, PlatformAction act, ResultData res);
  void OnError(int32_t reqID, int32_t platform, PlatformAction act, ResultData res);
  void OnCancel(int32_t reqID, int32_t platform, PlatformAction act);

  bool IsSDKInstalled(int32_t type);
  void Authorize(int32_t reqID, int32_t platform, const nlohmann::json& arrParams);
  void Purchase(int32_t reqID, int32_t platform, const nlohmann::json& arrParams);
  void ActionNatively(int32_t reqID, int32_t platform, const nlohmann::json& arrParams);
  void GetUserInfo(int32_t reqID, int32_t platform);
  void PurchaseVerified(int32_t reqID, int32_t platform);
  void ShareContent(int32_t reqID, int32_t platform, const nlohmann::json& content, ShareContentType shareType);
  void ShareContent(int32_t reqID, const std::vector<int32_t>& platforms, const nlohmann::json& content,
                    ShareContentType shareType);
  void ShowShareMenu(int32_t reqID, const std::vector<int32_t>& platforms, const nlohmann::json& content, int32_t x,
                     int32_t y);
  void ShowShareView(int32_t reqID, int32_t platform, const nlohmann::json& content);
  void GetFriendList(int32_t reqID, int32_t platform, int32_t count, int32_t page);
  void AddFriend(int32_t reqID, int32_t platform, const std::string& account);
  void CancelAuthorize(int32_t platform);
  bool IsAuthorizedValid(int32_t platform);
  bool IsClientValid(int32_t platform);
  ResultData GetAuthInfo(int32_t platform);
  void CloseSSOWhenAuthorize(bool open);
  std::string GetChannelID(int32_t reqID, int32_t platform);
  std::string GetStartupParams(int32_t reqID);

  // A text-keyed map with the table's members (an array's members under "1", "2", ...).
  static ResultData HashTableToDictionary(const nlohmann::json& table);

 private:
  // The listener slot of an action, or null for an action no listener takes.
  EventResultListener* Slot(PlatformAction act);
};

}  // namespace Varlin::Utils::Sdk::Ostav
