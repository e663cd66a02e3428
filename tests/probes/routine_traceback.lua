-- A script error that the system logs carries its traceback (checked in the tool's log output).
local function deeper() error("probe routine failure") end
coroutine.start(function() deeper() end)
hxlua.step(1)
