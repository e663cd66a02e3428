-- The test package's entry script: records every call the host makes into HostLog.
HostLog = {}
function Note(text) HostLog[#HostLog + 1] = text end
Note("require Main")

function PreRequire() Note("PreRequire") end
function Main() Note("Main") end
function OnApplicationPause(paused, time) Note(string.format("pause %s %.2f", tostring(paused), time)) end
function OnApplicationFocus(focused) Note("focus " .. tostring(focused)) end
function OnApplicationQuit() Note("quit") end
