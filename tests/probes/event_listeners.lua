-- The SDK result events take listener objects made by the registered factory as well as functions.
local probe = require("probe_util")

local handler = SDKUtilHandler.Instance
local listener = Varlin.Utils.Sdk.Ostav.SDKUtilCenter.EventResultListener(function(id, state, kind, data) end)
for _, name in ipairs({"authSuccessHandler", "showUserSuccessHandler", "purchaseResultHandler", "shareResultHandler",
                       "backToGameEnterHandler", "exitErrorHandler", "getuuid", "sdkInitCallBack"}) do
  probe.equal(probe.error_of(function() handler[name]:Add(listener) end), nil, name .. ":Add(listener)")
  probe.equal(probe.error_of(function() handler[name]:Remove(listener) end), nil, name .. ":Remove(listener)")
  probe.equal(probe.error_of(function() handler[name]:Add(function() end) end), nil, name .. ":Add(function)")
  probe.equal(probe.error_of(function() handler[name] = listener end), nil, name .. " assigned")
  probe.equal(probe.error_of(function() handler[name] = nil end), nil, name .. " emptied")
end
probe.raises(function() handler.authSuccessHandler:Add(42) end,
             "bad argument #1 to 'authSuccessHandler.Add' (function expected, got number)", "an error names the function")
probe.raises(function() handler.authSuccessHandler:Add(Net.OnMsgProcess(function() end)) end,
             "bad argument #1 to 'authSuccessHandler.Add' (function expected, got userdata)",
             "a listener of another call-back type")
probe.finish()
