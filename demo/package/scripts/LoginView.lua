-- The login view. The framework calls the global OpenLoginView once every start-up action is done; the
-- view puts its screen (the "LoginView" template: the login panel with the account and a button, a
-- rolling gold counter, a countdown, a chat line with an inline coin and a swimming fish) over the
-- login background, asks the entry to start the network, logs in to the login server and plays the
-- demo's conversation: enter the game server, whose game scene (GameView) then takes the login screen's
-- place, and join the chat. When the scene's shot is answered and the chat has spoken the demo ends.

require "DemoRevision"
require "GameView"

LoginView = { account = "Angler" }

local GREETING_TEXT = 90001
local LOGIN_VIEW_RES = "GUI/UIPrefabs/LoginView"
local LOGIN_VIEW_ACTION = 1001
local state = {}

-- A text of the local text table of the current language, read as the scripts read their tables: the
-- file from the data folder (or the package), one "id,text" row per line; a phone's build holds it
-- scrambled (".et"). nil when it is not there.
local function LocalText(id)
  local suffix = LanguageManager.Instance.LanguageSuffix
  local extension = CommonVariable.CSVExtension(false)
  local bytes = TemplatePlugins.Utility.OstavEngineHelperFunc.GetFile(
    "loadresources/table/pkwz_localtext" .. suffix .. extension, extension == ".et", false)
  if bytes == nil then return nil end
  for line in string.gmatch(tostring(bytes), "[^\r\n]+") do
    local key, text = string.match(line, "^(%d+),(.*)$")
    if key and tonumber(key) == id then return text end
  end
  return nil
end

local function Game()
  return Varlin.Q9.HxGame._globalInstance
end

-- The text of the label at `path` in the login screen, nil before the screen is up.
local function ViewText(path)
  local node = state.view and state.view:FindChild(path)
  local label = node and node:GetComponent("GlivLabel")
  return label and label.text
end

-- The demo ends a little after the conversation, so the screen is seen moving: the coins roll and the fish
-- swim. The login screen stays as long before the game scene takes its place: its gold rolls, its
-- countdown counts and its fish swims.
local LINGER_SECONDS = 1.2

local function Finish(outcome)
  if state.finished then return end
  state.finished = true
  Demo.Log("conversation " .. outcome)
  local ended = Time.time
  local function quitLater()
    if Time.time - ended < LINGER_SECONDS then return end
    UpdateBeat:Remove(quitLater)
    GameView.Report()
    OstavEngine.Application.Quit()
  end
  UpdateBeat:Add(quitLater)
end

-- The login screen from its bundle template, a copy through the object pool, under the background;
-- `shown` runs once it is up.
local function ShowLoginScreen(background, shown)
  OstavCallBack.pending[LOGIN_VIEW_ACTION] = function(view)
    state.view = view
    if background ~= nil then
      TemplatePlugins.Utility.OstavEngineHelperFunc.AddChild(background.transform, view.transform)
    end
    view:FindChild("Account"):GetComponent("GlivLabel").text = "Account: " .. LoginView.account
    Demo.Log("login screen shown")
    state.shownAt = Time.time
    shown()
  end
  LuaUtilityFunction.GetGOPoolGameObject(LOGIN_VIEW_RES, "", LOGIN_VIEW_ACTION, 0)
end

local function FinishWhenDone()
  if state.gameDone and state.chatDone then Finish("done") end
end

local function OnLoginAnswer(body)
  if body == nil or body.code ~= 0 then
    Finish("refused by the login server")
    return
  end
  state.userId = body.userId
  local gameHost, gamePort = Demo.SplitAddress(body.gameServer)
  local chatHost, chatPort = Demo.SplitAddress(body.chatServer)
  if not gameHost or not chatHost then
    Finish("without a game or chat server")
    return
  end
  -- The login server has done its part; the game network moves to the game connection.
  local game = Game()
  game._loginConnection:forceDisconnect()
  Varlin.Q9.GGameNetwork.GetInstance():setConnection(game._gameConnection)
  game._gameConnection:connect(gameHost, gamePort)
  game._chatConnection:connect(chatHost, chatPort)
end

local function OnSceneFish(body)
  local fish = body and body.fish and body.fish[1]
  if fish == nil then
    Finish("without fish to catch")
    return
  end
  -- The game scene takes the login screen's place once that has been up for the linger.
  local function openLater()
    if Time.time - state.shownAt < LINGER_SECONDS then return end
    UpdateBeat:Remove(openLater)
    Demo.Log(string.format("login screen: coins '%s', countdown '%s'", tostring(ViewText("Coins")),
      tostring(ViewText("Countdown"))))
    GameView.Open(state.background, state.view, state.enter or {}, body)
  end
  UpdateBeat:Add(openLater)
end

local function OnCatch(body)
  Demo.Log(string.format("caught %s, gold %s", tostring(body and body.caught), tostring(body and body.gold)))
  GameView.OnCatch(body)
  state.gameDone = true
  FinishWhenDone()
end

local function OnChatMessage(body)
  Demo.Log(string.format("chat from %s: %s", tostring(body and body.from), tostring(body and body.text)))
  state.chatDone = true
  FinishWhenDone()
end

function LoginView.OnLoginConnected()
  LuaNetWork.SendGame(Protocol.Login.Main, Protocol.Login.Request, {
    account = LoginView.account,
    version = Commons.version,
    revision = DemoRevision,
    greeting = LocalText(GREETING_TEXT),
  })
end

function LoginView.OnGameConnected()
  LuaNetWork.SendGame(Protocol.Game.Main, Protocol.Game.Enter, { userId = state.userId })
end

function LoginView.OnChatConnected()
  LuaNetWork.SendChat(Protocol.Chat.Main, Protocol.Chat.Join, { userId = state.userId })
end

function LoginView.OnConnectionError(server, code)
  Finish("stopped by a " .. server .. " connection error " .. code)
end

function OpenLoginView(background)
  state = { background = background }
  -- The packaged files are in the data folder now: later starts keep it instead of copying again.
  CustPlayerPrefs.isFirstLaunch = false
  Demo.Log("OpenLoginView, script revision " .. tostring(DemoRevision))
  LuaNetWork.On(Protocol.Login.Main, Protocol.Login.Answer, OnLoginAnswer)
  LuaNetWork.On(Protocol.Game.Main, Protocol.Game.SceneFish, OnSceneFish)
  LuaNetWork.On(Protocol.Game.Main, Protocol.Game.EnterAnswer, function(body) state.enter = body end)
  LuaNetWork.On(Protocol.Game.Main, Protocol.Game.Catch, OnCatch)
  LuaNetWork.On(Protocol.Chat.Main, Protocol.Chat.Message, OnChatMessage)
  -- With the screen up, the entry picks the login server from the configuration reply and attaches the
  -- connections.
  ShowLoginScreen(background, function()
    HxGameEntry.MyHxGameEntry:StartNetWork()
    Game()._loginConnection:connect(Platform.PlatformIp, Platform.PlatformPort)
  end)
end
