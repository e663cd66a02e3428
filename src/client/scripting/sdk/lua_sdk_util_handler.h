#pragma once
// Carries the SDK facade's result events to the functions of the script module
// "SDKUtilHandler/SDKUtilHandlerLua". Wired once by the script host, right after "Main".

#include <cstdint>
#include <memory>

#include "client/platform/sdk/sdk_util_handler.h"
#include "luabind/function_handle.h"
#include "luabind/lua_state.h"

class LuaSDKUtilHandler {
 public:
  using ResponseState = Varlin::Utils::Sdk::Ostav::ResponseState;
  using ResultData = Varlin::Utils::Sdk::Ostav::ResultData;

  static LuaSDKUtilHandler& Instance();
  static void ResetStatics();

  // Requires the module, looks up the ten handlers and subscribes to the facade's eight events.
  void Init(luabind::LuaState& state);

  void AuthHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data) const;
  void ShareHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data) const;
  void ShowUserHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data) const;
  void GetFriendsHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data) const;
  void FollowFriendHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data) const;
  void PurchaseResultHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data) const;
  void BackToGameEnterHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data) const;
  void ExitErrorHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data) const;
  void GetUUIDHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data) const;
  void SDKInitHandler(int32_t reqID, ResponseState state, int32_t type, ResultData data) const;

  luabind::LuaFunction authHandler, shareHandler, showUserHandler, getFriendsHandler, followFriendHandler,
      purchaseResultHandler, backToGameEnterHandler, exitErrorHandler, getUUIDHandler, sdkInitHandler;

 private:
  static void Forward(const luabind::LuaFunction& handler, int32_t reqID, ResponseState state, int32_t type,
                      const ResultData& data);
};
