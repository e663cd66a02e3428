Note("require SDKUtilHandler/SDKUtilHandlerLua")
SDKUtilHandlerLua = {}
function SDKUtilHandlerLua.PurchaseResultHandler(reqID, state, platform, data)
  Note(string.format("purchase %d %d %d %s", reqID, state, platform, data and data.orderId or "nil"))
end
function SDKUtilHandlerLua.GetFriendsHandler() Note("friends") end
