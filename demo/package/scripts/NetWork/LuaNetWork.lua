-- Receives every server message from the framework and sends through the game and chat networks.

LuaNetWork = { handlers = {} }

function LuaNetWork.Init()
  LuaNetWork.handlers = {}
  Demo.Log("LuaNetWork.Init")
end

function LuaNetWork.On(main, sub, handler)
  LuaNetWork.handlers[Protocol.Key(main, sub)] = handler
end

function LuaNetWork.Recv(key, message)
  local handler = LuaNetWork.handlers[key]
  if handler == nil then
    Demo.Log(string.format("no handler for message %d.%d", math.floor(key / 65536), key % 65536))
    return
  end
  handler(Protocol.Decode(message))
end

function LuaNetWork.SendGame(main, sub, body)
  Varlin.Q9.GGameNetwork.GetInstance():sendMessage(main, sub, Protocol.Encode(body))
end

function LuaNetWork.SendChat(main, sub, body)
  Varlin.Q9.CChatServerNetwork.GetInstance():sendMessage(main, sub, Protocol.Encode(body))
end
