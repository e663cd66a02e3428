Note("require NetWork/LuaNetWork")
LuaNetWork = {}
function LuaNetWork.Init() Note("LuaNetWork.Init") end
function LuaNetWork.Recv(key, message)
  if key == 666 then error("bad message", 0) end
  Note(string.format("recv %d %d", key, message and #message.buffer or -1))
end
