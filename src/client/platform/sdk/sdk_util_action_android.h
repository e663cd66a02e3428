#pragma once
// The native SDK module on the Android host: each operation is one call on an object of the host's Java
// class "varlin.utils.sdk.engine.ostav3d.OstavSDKUtilAction", made once with the name of the scene object
// that receives the answers and the message name "_Callback". When the object cannot be made, `ssdk`
// stays absent and every operation returns its default. Java failures reach the caller.

#include <memory>

#include "client/platform/sdk/i_sdk_util_action.h"
#include "engine/core/scene_object.h"
#include "engine/java/java_object.h"

namespace Varlin::Utils::Sdk::Ostav {

class SDKUtilActionAndroid final : public ISDKUtilAction {
 public:
  static constexpr const char* kJavaClass = "varlin.utils.sdk.engine.ostav3d.OstavSDKUtilAction";
  static constexpr const char* kCallbackMessage = "_Callback";

  explicit SDKUtilActionAndroid(const std::shared_ptr<engine::SceneObject>& go);

  std::shared_ptr<engine::java::JavaObject> ssdk;

  void RigisterAppAndSetPlatformConfig(const std::string& configs) override;
  bool IsSDKInstalled(int32_t type) override;
  void Authorize(int32_t reqID, int32_t platform, const std::string& arrParams) override;
  void CancelAuthorize(int32_t platform) override;
  bool IsAuthorizedValid(int32_t platform) override;
  bool IsClientValid(int32_t platform) override;
  void GetUserInfo(int32_t reqID, int32_t platform) override;
  void ShareContent(int32_t reqID, int32_t platform, const nlohmann::json& content,
                    ShareContentType shareType) override;
  void ShareContent(int32_t reqID, const std::vector<int32_t>& platforms, const nlohmann::json& content,
                    ShareContentType shareType) override;
  void ShowShareMenu(int32_t reqID, const std::vector<int32_t>& platforms, const nlohmann::json& content, int32_t x,
                     int32_t y) override;
  void ShowShareView(int32_t reqID, int32_t platform, const nlohmann::json& content) override;
  void GetFriendList(int32_t reqID, int32_t platform, int32_t count, int32_t page) override;
  void AddFriend(int32_t reqID, int32_t platform, const std::string& account) override;
  ResultData GetAuthInfo(int32_t platform) override;
  void CloseSSOWhenAuthorize(bool open) override;
  void Purchase(int32_t reqID, int32_t platform, const std::string& arrParams) override;
  // The Android module has no such operation: throws NotImplementedError without calling anything.
  void PurchaseVerified(int32_t reqID, int32_t platform) override;
  std::string GetChannelID(int32_t reqID, int32_t platform) override;
  void ActionNatively(int32_t reqID, int32_t platform, const std::string& arrParams) override;
  std::string GetStartupParams(int32_t reqID) override;
};

}  // namespace Varlin::Utils::Sdk::Ostav
