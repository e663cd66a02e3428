-- The SDK results the framework forwards to the scripts. The demo logs in without an outside platform,
-- so each handler only notes what arrived.

SDKUtilHandlerLua = {}

local function Note(name)
  return function(requestId, state, platform)
    Demo.Log(string.format("%s request %s state %s platform %s", name, tostring(requestId), tostring(state),
      tostring(platform)))
  end
end

SDKUtilHandlerLua.AuthHandler = Note("AuthHandler")
SDKUtilHandlerLua.ShareHandler = Note("ShareHandler")
SDKUtilHandlerLua.ShowUserHandler = Note("ShowUserHandler")
SDKUtilHandlerLua.GetFriendsHandler = Note("GetFriendsHandler")
SDKUtilHandlerLua.FollowFriendHandler = Note("FollowFriendHandler")
SDKUtilHandlerLua.PurchaseResultHandler = Note("PurchaseResultHandler")
SDKUtilHandlerLua.BackToGameEnterHandler = Note("BackToGameEnterHandler")
SDKUtilHandlerLua.ExitErrorHandler = Note("ExitErrorHandler")
SDKUtilHandlerLua.GetUUIDHandler = Note("GetUUIDHandler")
SDKUtilHandlerLua.SDKInitHandler = Note("SDKInitHandler")
