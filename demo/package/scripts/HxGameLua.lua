-- The game object's calls into the scripts: the back key, connection hints and connection errors. The
-- codes are read from the game object's lists while the call runs.

HxGameLua = {}

local HINT_LOGIN, HINT_GAME, HINT_CHAT = 0, 1, 2
local ERROR_NAMES = { [0] = "CONNECT_FAIL", "SERVER_DISCONNECT", "SEND_ERROR", "RECV_ERROR", "SERVER_CON_REFUSE" }

local function Game()
  return Varlin.Q9.HxGame._globalInstance
end

function HxGameLua.OnESCClicked()
  Demo.Log("back key")
end

function HxGameLua.UpdateHintCode()
  Demo.Each(Game()._hintGameServerCodes, function(code)
    if code == HINT_LOGIN then LoginView.OnLoginConnected()
    elseif code == HINT_GAME then LoginView.OnGameConnected()
    elseif code == HINT_CHAT then LoginView.OnChatConnected()
    end
  end)
end

local function ReportErrors(server, list)
  Demo.Each(list, function(code)
    LoginView.OnConnectionError(server, ERROR_NAMES[code] or tostring(code))
  end)
end

function HxGameLua.UpdateGameErrorCode()
  ReportErrors("game", Game()._errorGameServerCodes)
end

function HxGameLua.UpdateLoginErrorCode()
  ReportErrors("login", Game()._errorLoginServerCodes)
end

function HxGameLua.UpdateChatErrorCode()
  ReportErrors("chat", Game()._errorChatServerCodes)
end
