-- Command ids and bodies of the demo's conversation with its servers. Bodies are JSON texts; a received
-- message arrives as a byte array in message.buffer.

Protocol = {
  Login = { Main = 1, Request = 1, Answer = 2 },
  Game = { Main = 2, Enter = 1, EnterAnswer = 2, SceneFish = 3, Fire = 4, Catch = 5 },
  Chat = { Main = 3, Join = 1, Message = 2 },
}

-- The key the framework hands to LuaNetWork.Recv: main id in the high 16 bits, sub id in the low ones.
function Protocol.Key(main, sub)
  return main * 65536 + sub
end

local cjson = require "cjson"

function Protocol.Encode(body)
  return cjson.encode(body)
end

-- The body of a received message as a table, or nil when it is not JSON.
function Protocol.Decode(message)
  local ok, body = pcall(cjson.decode, tostring(message.buffer))
  if ok then return body end
  return nil
end
