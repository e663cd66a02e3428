/*
 * Relays result events from the native SDK facade to Lua functions. Init loads the script module,
 * stores a handle for each of its functions and then subscribes to the facade. From there an event
 * runs through a subscribed lambda into the matching member method, which picks the stored handle
 * and leaves the call to Forward. Init has to run before events can reach the scripts, since a
 * fresh instance holds no handles.
 */
#include "client/scripting/sdk/lua_sdk_util_handler.h"

#include "luabind/json_value.h"
#include "luabind/stack.h"

namespace {
std::unique_ptr<LuaSDKUtilHandler> g_luaSdkUtilHandler;
}

// Builds the instance on first use without a lock. After ResetStatics the next call makes a new
// one, which needs its own Init.
LuaSDKUtilHandler& LuaSDKUtilHandler::Instance() {
  if (!g_luaSdkUtilHandler) g_luaSdkUtilHandler = std::make_unique<LuaSDKUtilHandler>();
  return *g_luaSdkUtilHandler;
}

void LuaSDKUtilHandler::ResetStatics() { g_luaSdkUtilHandler.reset(); }

void LuaSDKUtilHandler::Init(luabind::LuaState& state) {
  // The module has to be loaded before the lookups below, which find its functions by dotted name.
  state.Require("SDKUtilHandler/SDKUtilHandlerLua");
  authHandler = state.GetFunction("SDKUtilHandlerLua.AuthHandler");
  shareHandler = state.GetFunction("SDKUtilHandlerLua.ShareHandler");
  showUserHandler = state.GetFunction("SDKUtilHandlerLua.ShowUserHandler");
  getFriendsHandler = state.GetFunction("SDKUtilHandlerLua.GetFriendsHandler");
  followFriendHandler = state.GetFunction("SDKUtilHandlerLua.FollowFriendHandler");
  purchaseResultHandler = state.GetFunction("SDKUtilHandlerLua.PurchaseResultHandler");
  backToGameEnterHandler = state.GetFunction("SDKUtilHandlerLua.BackToGameEnterHandler");
  exitErrorHandler = state.GetFunction("SDKUtilHandlerLua.ExitErrorHandler");
  getUUIDHandler = state.GetFunction("SDKUtilHandlerLua.GetUUIDHandler");
  sdkInitHandler = state.GetFunction("SDKUtilHandlerLua.SDKInitHandler");

  // Subscribing comes after the lookups, so an event raised right after Add already finds its
  // handle filled.
  auto& sdk = SDKUtilHandler::Instance();
  // Adapts a member method to the facade's callback shape. The lambda keeps a bare this pointer,
  // so this instance has to exist for as long as the facade may raise events. For example, a
  // purchase result with reqID 12 enters the lambda, goes to PurchaseResultHandler and reaches the
  // script function with 12 as its first argument.
  auto bind = [this](void (LuaSDKUtilHandler::*forward)(int32_t, ResponseState, int32_t, ResultData) const) {
    return [this, forward](int32_t reqID, ResponseState s, int32_t type, ResultData data) {
      (this->*forward)(reqID, s, type, std::move(data));
    };
  };
  sdk.authSuccessHandler.Add(bind(&LuaSDKUtilHandler::AuthHandler));
  sdk.shareResultHandler.Add(bind(&LuaSDKUtilHandler::ShareHandler));
  sdk.showUserSuccessHandler.Add(bind(&LuaSDKUtilHandler::ShowUserHandler));
  sdk.purchaseResultHandler.Add(bind(&LuaSDKUtilHandler::PurchaseResultHandler));
  sdk.backToGameEnterHandler.Add(bind(&LuaSDKUtilHandler::BackToGameEnterHandler));
  sdk.exitErrorHandler.Add(bind(&LuaSDKUtilHandler::ExitErrorHandler));
  sdk.getuuid.Add(bind(&LuaSDKUtilHandler::GetUUIDHandler));
  sdk.sdkInitCallBack.Add(bind(&LuaSDKUtilHandler::SDKInitHandler));
}

// The shared last step of the ten methods below: the script receives request id, state as a plain
// integer, type and the data wrapped as a JsonValue, in that order.
void LuaSDKUtilHandler::Forward(const luabind::LuaFunction& handler, int32_t reqID, ResponseState state, int32_t type,
                                const ResultData& data) {
  // With an empty handle the event is dropped without an error.
  if (!handler) return;
  handler.Call(reqID, static_cast<int32_t>(state), type, luabind::JsonValue{data});
}

void LuaSDKUtilHandler::AuthHandler(int32_t r, ResponseState s, int32_t t, ResultData d) const { Forward(authHandler, r, s, t, d); }
void LuaSDKUtilHandler::ShareHandler(int32_t r, ResponseState s, int32_t t, ResultData d) const { Forward(shareHandler, r, s, t, d); }
void LuaSDKUtilHandler::ShowUserHandler(int32_t r, ResponseState s, int32_t t, ResultData d) const {
  Forward(showUserHandler, r, s, t, d);
}
void LuaSDKUtilHandler::GetFriendsHandler(int32_t r, ResponseState s, int32_t t, ResultData d) const {
  Forward(getFriendsHandler, r, s, t, d);
}
void LuaSDKUtilHandler::FollowFriendHandler(int32_t r, ResponseState s, int32_t t, ResultData d) const {
  Forward(followFriendHandler, r, s, t, d);
}
void LuaSDKUtilHandler::PurchaseResultHandler(int32_t r, ResponseState s, int32_t t, ResultData d) const {
  Forward(purchaseResultHandler, r, s, t, d);
}
void LuaSDKUtilHandler::BackToGameEnterHandler(int32_t r, ResponseState s, int32_t t, ResultData d) const {
  Forward(backToGameEnterHandler, r, s, t, d);
}
void LuaSDKUtilHandler::ExitErrorHandler(int32_t r, ResponseState s, int32_t t, ResultData d) const {
  Forward(exitErrorHandler, r, s, t, d);
}
void LuaSDKUtilHandler::GetUUIDHandler(int32_t r, ResponseState s, int32_t t, ResultData d) const {
  Forward(getUUIDHandler, r, s, t, d);
}
void LuaSDKUtilHandler::SDKInitHandler(int32_t r, ResponseState s, int32_t t, ResultData d) const {
  Forward(sdkInitHandler, r, s, t, d);
}
