#pragma once
// What the SDK bridge can ask of the native SDK module, one operation per slot, in slot order. Parameter
// texts arrive already JSON-encoded; content tables are encoded by the implementation. Asynchronous
// requests are answered later by a "_Callback" message; the synchronous ones return their result here.
// Implementations may throw: the bridge lets those failures reach its caller (IsSDKInstalled excepted).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/platform/sdk/sdk_types.h"

namespace Varlin::Utils::Sdk::Ostav {

class ISDKUtilAction {
 public:
  virtual ~ISDKUtilAction() = default;

  virtual void RigisterAppAndSetPlatformConfig(const std::string& configs) = 0;                            // 0
  virtual bool IsSDKInstalled(int32_t type) = 0;                                                           // 1
  virtual void Authorize(int32_t reqID, int32_t platform, const std::string& arrParams) = 0;               // 2
  virtual void CancelAuthorize(int32_t platform) = 0;                                                      // 3
  virtual bool IsAuthorizedValid(int32_t platform) = 0;                                                    // 4
  virtual bool IsClientValid(int32_t platform) = 0;                                                        // 5
  virtual void GetUserInfo(int32_t reqID, int32_t platform) = 0;                                           // 6
  virtual void ShareContent(int32_t reqID, int32_t platform, const nlohmann::json& content,
                            ShareContentType shareType) = 0;                                               // 7
  virtual void ShareContent(int32_t reqID, const std::vector<int32_t>& platforms, const nlohmann::json& content,
                            ShareContentType shareType) = 0;                                               // 8
  virtual void ShowShareMenu(int32_t reqID, const std::vector<int32_t>& platforms, const nlohmann::json& content,
                             int32_t x, int32_t y) = 0;                                                    // 9
  virtual void ShowShareView(int32_t reqID, int32_t platform, const nlohmann::json& content) = 0;          // 10
  virtual void GetFriendList(int32_t reqID, int32_t platform, int32_t count, int32_t page) = 0;            // 11
  virtual void AddFriend(int32_t reqID, int32_t platform, const std::string& account) = 0;                 // 12
  // None: no table.
  virtual ResultData GetAuthInfo(int32_t platform) = 0;                                                    // 13
  virtual void CloseSSOWhenAuthorize(bool open) = 0;                                                       // 14
  virtual void Purchase(int32_t reqID, int32_t platform, const std::string& arrParams) = 0;                // 15
  virtual void PurchaseVerified(int32_t reqID, int32_t platform) = 0;                                      // 16
  virtual std::string GetChannelID(int32_t reqID, int32_t platform) = 0;                                   // 17
  virtual void ActionNatively(int32_t reqID, int32_t platform, const std::string& arrParams) = 0;          // 18
  virtual std::string GetStartupParams(int32_t reqID) = 0;                                                 // 19
};

// An operation the native module does not offer.
class NotImplementedError : public std::logic_error {
 public:
  NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

}  // namespace Varlin::Utils::Sdk::Ostav
