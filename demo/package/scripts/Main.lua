-- The demo game's entry script. The framework requires it first, then calls PreRequire and Main; the
-- game's own modules are required from here.

require "Demo"
require "HxGameLua"
require "HxGameEntryLua"
require "OstavCallBack"
require "LoginView"

function PreRequire()
  Demo.Log("PreRequire")
end

function Main()
  Demo.Log("Main")
end

function OnApplicationPause(paused, time)
  Demo.Log("pause " .. tostring(paused) .. " at " .. string.format("%.2f", time))
end

function OnApplicationFocus(focused)
  Demo.Log("focus " .. tostring(focused))
end

function OnApplicationQuit()
  Demo.Log("quit")
end
